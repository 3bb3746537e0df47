// The paddock sheet's grids offscreen: each row typed, changed and deleted
// goes through its table's owner, and a row lacking a column stays in edit.

#include "support/FincaPrueba.h"

#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "paddocks/frmDetallePotrero.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A cell typed, or an entry picked from its list by position.
struct Celda {
    int col;
    const char* texto;
    // With -1 the text is typed; from 0 up it is the position in the cell's list and texto is
    // ignored, as in {2, "", 0}.
    int lista = -1;
};

// One grid of the sheet with the cells to enter and the results to expect. The strings hold table,
// column and SQL text that is pasted into queries, so they must be literals that fit the schema.
struct CasoRejilla {
    const char* nombre;
    int pestana;
    std::function<DataGrid*(frmDetallePotrero&)> rejilla;
    const char* tabla;
    const char* guid;
    std::vector<Celda> fila;
    Celda cambio;
    // A single SQL expression, since scalar() reads one value: columns are joined with '|' and
    // numbers cast to integer, so that 7 reads "7" however it is stored.
    const char* guardada;  // SQL of the changed row, and what it reads
    const char* esperado;
    std::vector<Celda> incompleta;  // a row the sheet asks about, and its last question
    const char* pregunta;
};

// GoogleTest finds this by argument type and prints the case by name in its messages instead of
// dumping the struct's bytes.
void PrintTo(const CasoRejilla& k, std::ostream* os)
{
    *os << k.nombre;
}

// Serves both the parameterized test and the plain TEST_F ones. SetUp and the helpers must
// therefore not call GetParam(), which has no value in a TEST_F.
class RejillasPotrero : public ::testing::TestWithParam<CasoRejilla> {
protected:
    void SetUp() override
    {
        // Fixed before anything is written, so the tests run at the same date and time on each
        // run.
        Reloj::Fijar(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        fincaprueba::abrirComoFinca(fincaprueba::copiarPlantilla());
        c().execute(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, IDPotreroPadre, Activo) VALUES (1234, 'Alto', 0, -1)"));
        // Chapia becomes the only labour, so entry 0 of the list is IDLabor 50, the number the
        // Labores case reads back.
        c().execute(QStringLiteral("DELETE FROM ListaLabores"));
        c().execute(QStringLiteral("INSERT INTO ListaLabores (IDLabor, Descripcion) VALUES (50, 'Chapia')"));
        // Built only after the paddock and the labour are stored, so the sheet can find both when
        // it loads.
        ficha = std::make_unique<frmDetallePotrero>(1234, QStringLiteral("Alto"));
        ficha->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The sheet goes first, while the finca it was opened on is still there; the rest is
        // undone in the reverse order of SetUp.
        ficha.reset();
        fincaprueba::cerrarFinca();
        Reloj::Liberar();
    }
    static db::Connection& c() { return fincaprueba::conexion(); }
    // Table and condition are pasted into the SQL and only the values in p are bound. The default
    // condition "1" is true for every row, so it counts the whole table.
    qint64 contar(const QString& tabla, const QString& donde = QStringLiteral("1"), const QVariantList& p = {})
    {
        return c().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabla, donde), p).toLongLong();
    }
    // Fills the grid's current row cell by cell and stops at the first one refused; an empty list
    // gives true. The && binds tighter than the ?:, so leaveCell() follows typed text only, not a
    // pick from the list.
    bool llenar(DataGrid* g, const std::vector<Celda>& celdas)
    {
        for (const Celda& k : celdas)
            if (!(k.lista >= 0 ? g->pickFromList(g->Row(), k.col, k.lista)
                               : g->typeText(g->Row(), k.col, QString::fromUtf8(k.texto)) && g->leaveCell()))
                return false;
        return true;
    }
    // Added to failed assertions, so that the message shows which dialogs came up when the grid
    // refused a step.
    QString vistos() const { return dialogos.textosMostrados().join(u'|'); }

    // Must stay declared before instalado, which takes its address: members are destroyed in
    // reverse order, so the service outlives its installation.
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
    std::unique_ptr<frmDetallePotrero> ficha;
};

// Insert, change and delete leave the paddock's row with its stamps and
// tombstone; a row without a column it needs is kept in edit after the
// question, and nothing is written.
TEST_P(RejillasPotrero, LaFilaPasaPorElDuenoDeSuTabla)
{
    const CasoRejilla& k = GetParam();
    // The tab is brought to the front and pending events are run before the grid is touched.
    ficha->tabPotrero()->setCurrentIndex(k.pestana);
    QApplication::processEvents();
    DataGrid* g = k.rejilla(*ficha);
    const QString tabla = QString::fromLatin1(k.tabla), guidCol = QString::fromLatin1(k.guid);

    ASSERT_TRUE(g->addNew());
    ASSERT_TRUE(llenar(g, k.fila)) << vistos().toStdString();
    ASSERT_TRUE(g->Update()) << vistos().toStdString();
    // Counted without a condition, so the table must start out empty. The queries below also have
    // no WHERE and rely on this being the single row.
    ASSERT_EQ(contar(tabla), 1);
    const int fila = g->Row();
    // None of the typed cells holds the paddock, the stamps or the GUID, so they can only have
    // been filled in on saving.
    EXPECT_EQ(contar(tabla, QStringLiteral("IDPotrero = 1234 AND Modificado IS NOT NULL AND Creado IS NOT NULL AND %1 IS NOT NULL")
                                .arg(guidCol)),
              1);

    // Cleared behind the grid's back: a stamp found after the next Update() must come from that
    // save and not from the insert.
    c().execute(QStringLiteral("UPDATE %1 SET Modificado = NULL").arg(tabla));
    ASSERT_TRUE(g->typeText(fila, k.cambio.col, QString::fromUtf8(k.cambio.texto)));
    ASSERT_TRUE(g->Update()) << vistos().toStdString();
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT %1 FROM %2").arg(QString::fromLatin1(k.guardada), tabla)).toString(),
              QString::fromUtf8(k.esperado));
    EXPECT_EQ(contar(tabla, QStringLiteral("Modificado IS NOT NULL")), 1);

    // Read before the delete, as the tombstone can only be looked up by the GUID of a row that
    // will be gone.
    const QString guid = c().scalar(QStringLiteral("SELECT %1 FROM %2").arg(guidCol, tabla)).toString();
    ASSERT_TRUE(g->deleteRow(fila)) << vistos().toStdString();
    EXPECT_EQ(contar(tabla), 0);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("GuidRegistro = ?"), {guid}), 1);

    // Answers are queued ahead because the questions come up inside Update(). "No" to losing the
    // record is what keeps the row in edit.
    dialogos.encolarRespuesta(Dialogos::vbNo);
    dialogos.encolarRespuesta(Dialogos::vbNo);
    ASSERT_TRUE(g->addNew());
    ASSERT_TRUE(llenar(g, k.incompleta));
    EXPECT_FALSE(g->Update());
    // Only the last text is compared, since other questions may have come before it.
    EXPECT_EQ(dialogos.textosMostrados().last(), QString::fromUtf8(k.pregunta));
    EXPECT_TRUE(g->DataChanged());
    EXPECT_EQ(contar(tabla), 0);
}

// The area box shows the stored number whole, as a number reads as text:
// up to fifteen digits, no exponent; no area, an empty box.
TEST_F(RejillasPotrero, ElAreaSeMuestraComoSeGuardo)
{
    // The area is pasted in as an SQL expression, not bound as text. Thus 0.1 + 0.2 is stored as
    // the double 0.30000000000000004, which at fifteen digits reads "0.3".
    const struct {
        const char* area;  // SQL of the stored value
        const char* caja;
    } casos[] = {{"1234567.25", "1234567.25"}, {"12.3456789", "12.3456789"}, {"0.1 + 0.2", "0.3"}, {"NULL", ""}};
    for (const auto& k : casos) {
        // The sheet from SetUp or the previous case is dropped and a new one opened after the
        // update, so the box is loaded from the stored value.
        ficha.reset();
        c().execute(QStringLiteral("UPDATE Potreros SET Area = %1 WHERE IDPotrero = 1234").arg(QString::fromLatin1(k.area)));
        ficha = std::make_unique<frmDetallePotrero>(1234, QStringLiteral("Alto"));
        ficha->show();
        QApplication::processEvents();
        EXPECT_EQ(ficha->findChild<QLineEdit*>(QStringLiteral("txtArea"))->text().toStdString(), k.caja) << k.area;
    }
}

// Both grids list the paddock's rows as the table holds them, not by date.
TEST_F(RejillasPotrero, LasFilasSeListanComoEstanGuardadas)
{
    // The later date goes in first, so sorting by date would give 2, 1 instead of 1, 2. The third
    // row belongs to paddock 1 and must not be listed.
    c().execute(QStringLiteral("INSERT INTO Labores (IDPotrero, Fecha, Detalle, Cantidad) VALUES "
                               "(1234, '2024-03-15', 50, 1), (1234, '2024-03-02', 50, 2), (1, '2024-03-01', 50, 3)"));
    c().execute(QStringLiteral("INSERT INTO Aforos (IDPotrero, Fecha, Aforo) VALUES "
                               "(1234, '2024-03-15', 300), (1234, '2024-03-02', 200)"));
    const struct {
        int pestana;
        DataGrid* (frmDetallePotrero::*rejilla)() const;
        int columna;
        QStringList esperado;
    } casos[] = {{2, &frmDetallePotrero::grdLabores, 4, {QStringLiteral("1"), QStringLiteral("2")}},
                 {3, &frmDetallePotrero::grdAforos, 2, {QStringLiteral("300"), QStringLiteral("200")}}};
    for (const auto& k : casos) {
        ficha->tabPotrero()->setCurrentIndex(k.pestana);
        QApplication::processEvents();
        // The outer parentheses are needed: a call binds tighter than .*, so the member pointer
        // has to be applied to the sheet first.
        DataGrid* g = ((*ficha).*k.rejilla)();
        QStringList vistas;
        for (int i = 0; i < g->ApproxCount(); ++i)
            vistas << g->cellText(i, k.columna);
        EXPECT_EQ(vistas, k.esperado) << k.pestana;
    }
}

// Labores: 10 March, list entry 0 and quantity 5, then 7, read back as "50|7". Its incomplete row
// has only a date, so the last question names Cantidad. Aforos: 350,5 is typed with a decimal
// comma, then 400, giving "2024-03-12|400"; its incomplete row lacks Fecha. The last argument
// names each test after its case, so nombre must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Ficha, RejillasPotrero,
    ::testing::Values(
        CasoRejilla{"Labores", 2, [](frmDetallePotrero& f) { return f.grdLabores(); }, "Labores", "GuidLaborRealizada",
                    {{1, "10/03/2024"}, {2, "", 0}, {4, "5"}}, {4, "7"}, "Detalle || '|' || CAST(Cantidad AS INTEGER)", "50|7",
                    {{1, "11/03/2024"}},
                    "Falta información columna Cantidad. Quiere perder el registro que está modificando?"},
        CasoRejilla{"Aforos", 3, [](frmDetallePotrero& f) { return f.grdAforos(); }, "Aforos", "GuidAforo",
                    {{1, "12/03/2024"}, {2, "350,5"}}, {2, "400"}, "substr(Fecha, 1, 10) || '|' || CAST(Aforo AS INTEGER)",
                    "2024-03-12|400", {{2, "10"}},
                    "Falta información columna Fecha. Quiere perder el registro que está modificando?"}),
    [](const ::testing::TestParamInfo<CasoRejilla>& i) { return std::string(i.param.nombre); });

}  // namespace
