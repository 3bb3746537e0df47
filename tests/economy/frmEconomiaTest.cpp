// The income and expense windows on a farm from the template, their grid
// driven as the keys drive it: the rows each mode lists, a row typed,
// refused, written through its owner and deleted, and the closing question.

#include "support/FincaPrueba.h"

#include "core/DialogService.h"
#include "core/grid/DataGrid.h"
#include "economy/frmEconomia.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace MovimientosEconomia;

// The base class is given 31 March 2024, 09:00, as its time, and the dates in the tests are chosen
// around that day: it is the "today" that separates accepted rows from refused ones and from which
// the last month is counted.
class VentanaEconomia : public fincaprueba::FincaTest {
public:
    VentanaEconomia() : FincaTest({QDateTime(QDate(2024, 3, 31), QTime(9, 0)), {}}) {}

protected:
    void SetUp() override
    {
        // The base goes first because the inserts below need its `finca`; TearDown undoes the two
        // steps in the opposite order.
        FincaTest::SetUp();
        Dialogos::instalar(&dialogos);
        finca->ejecutar(QStringLiteral("INSERT INTO ListaActividades (IDActividad, Descripcion) VALUES (501, 'Ovinos'), (502, 'Caprinos')"));
        // Concepts 601 and 603 have IDTipo 1 and 602 has IDTipo 2. Activity 501 therefore has one
        // concept of each type, which lets a test see that the income window leaves 602 out.
        finca->ejecutar(QStringLiteral("INSERT INTO ListaRubros (IDRubro, IDActividad, IDTipo, Descripcion) VALUES"
                                       " (601, 501, 1, 'Venta de corderos'), (602, 501, 2, 'Concentrado'),"
                                       " (603, 502, 1, 'Venta de leche')"));
        // Six income rows. 28 and 29 February lie on either side of the last month's lower limit,
        // and the Marches of 2022, 2023 and 2024 separate the month filter from the year filter.
        for (const char* dia : {"2024-02-28", "2024-02-29", "2024-03-15", "2024-03-31", "2023-03-10", "2022-03-05"})
            finca->ejecutar(QStringLiteral("INSERT INTO Economia (Fecha, IDActividad, IDRubro, Valor, Ingreso) VALUES (?, 501, 601, 10, -1)"),
                            {QString::fromLatin1(dia)});
        // Two expense rows, which bring the table to the 8 rows that later counts rely on. 2021
        // occurs in no income row.
        for (const char* dia : {"2024-03-20", "2021-07-01"})
            finca->ejecutar(QStringLiteral("INSERT INTO Economia (Fecha, IDActividad, IDRubro, Valor, Ingreso) VALUES (?, 501, 602, 7, 0)"),
                            {QString::fromLatin1(dia)});
    }
    void TearDown() override
    {
        Dialogos::instalar(nullptr);
        FincaTest::TearDown();
    }
    // Returns the listed dates as ISO text, whose alphabetical order is also date order. Because
    // it sorts them itself, a comparison checks which rows are listed but says nothing of the
    // order the grid shows them in.
    QStringList fechas(DataGrid& g)
    {
        QStringList r;
        for (int i = 0; i < g.ApproxCount(); ++i)
            r << g.cellValue(i, kFecha).toDate().toString(Qt::ISODate);
        std::sort(r.begin(), r.end());
        return r;
    }
    // The drop-down position of the entry shown as `texto`.
    int posicion(DataGrid& g, int col, const QString& texto)
    {
        const GridValueItems& items = g.Columns()[col].ValueItems();
        const auto orden = items.presentedOrder();
        for (int i = 0; i < int(orden.size()); ++i)
            if (items.Item(orden[i]).DisplayValue == texto)
                return i;
        return -1;
    }
    // Moves by Down keys, as a user would, so `veces` counts steps from the combo's current entry
    // and is not an index.
    void elegir(QComboBox* combo, int veces)
    {
        combo->setFocus();
        for (int i = 0; i < veces; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
    }

    Dialogos::ScriptedDialogService dialogos;
};

TEST_F(VentanaEconomia, CadaModoListaSusFilas)
{
    frmEconomiaIngresos w;
    w.PonerTab(QStringLiteral("Ingresos"));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto& g = *w.grdEconomia;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ingresos Economia"));
    // Opened on 31 March: from the last day of February.
    EXPECT_EQ(fechas(g), (QStringList{"2024-02-29", "2024-03-15", "2024-03-31"}));
    // The month box belongs to the mode that lists all movements, so it stays hidden until that
    // mode is chosen.
    EXPECT_FALSE(w.cboMes->isVisible());
    // The years of either kind, newest first.
    ASSERT_EQ(w.cboAnno->count(), 4);
    // 2021 comes from an expense row alone, so finding it in the income window shows that the
    // years are not limited to the window's own kind.
    EXPECT_EQ(w.cboAnno->itemText(3), QStringLiteral("2021"));

    QTest::mouseClick(w.optAllMovement, Qt::LeftButton);
    EXPECT_TRUE(w.cboMes->isVisible());
    // All six income rows, with the two expenses still left out.
    EXPECT_EQ(fechas(g).size(), 6);
    elegir(w.cboMes, 3);
    EXPECT_EQ(w.cboMes->currentText(), QStringLiteral("Mar"));
    // With a month and no year, March of every year is listed: one row each of 2022 and 2023 and
    // two of 2024. Both February rows drop out.
    EXPECT_EQ(fechas(g), (QStringList{"2022-03-05", "2023-03-10", "2024-03-15", "2024-03-31"}));
    // The box holds just four years, 2024 first, so reaching 2023 in two steps means that it
    // started with none selected: the first Down takes 2024, the second 2023.
    elegir(w.cboAnno, 2);
    EXPECT_EQ(fechas(g), (QStringList{"2023-03-10"}));
    // Adding: rows after today only, and none of March 2023.
    QTest::mouseClick(w.optLastMonth, Qt::LeftButton);
    EXPECT_FALSE(w.cboMes->isVisible());
    EXPECT_TRUE(fechas(g).isEmpty());
    // A heading sorts the last month's rows while adding.
    g.clickHeader(kFecha);
    EXPECT_EQ(fechas(g), (QStringList{"2024-02-29", "2024-03-15", "2024-03-31"}));
    // Row 0 is read directly because fechas() sorts for itself and would hide an unsorted grid.
    EXPECT_EQ(g.cellValue(0, kFecha).toDate(), QDate(2024, 2, 29));
}

// Follows one row through its whole life: typed, refused for its date, corrected and stored,
// changed to another activity and cancelled, then deleted. Each stage starts from the state the
// one before left in the grid.
TEST_F(VentanaEconomia, UnaFilaSeRevisaSeGuardaPorSuDuenoYSeBorraConSuLapida)
{
    frmEconomiaIngresos w;
    w.PonerTab(QStringLiteral("Ingresos"));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto& g = *w.grdEconomia;
    // This mode lists only rows later than today, and none of the stored rows is, so the grid
    // starts empty and the new row stands alone.
    QTest::mouseClick(w.optLastMonth, Qt::LeftButton);
    ASSERT_EQ(g.ApproxCount(), 0);

    ASSERT_TRUE(g.addNew());
    const int r = g.Row();
    // Dates are typed day first: this is 1 April, one day after the fixture's today.
    ASSERT_TRUE(g.typeText(r, kFecha, QStringLiteral("01/04/2024")));
    // Leaving the cell accepts the future date; the row as a whole is judged by Update().
    ASSERT_TRUE(g.leaveCell());
    ASSERT_TRUE(g.pickFromList(r, kActividad, posicion(g, kActividad, QStringLiteral("Ovinos"))));
    // The concepts depend on the activity, so the activity has to be chosen before the cursor
    // moves to this column.
    ASSERT_TRUE(g.moveTo(r, kConcepto));
    // The income window offers the activity's income items only.
    ASSERT_EQ(g.Columns()[kConcepto].ValueItems().Count(), 1);
    ASSERT_TRUE(g.pickFromList(r, kConcepto, 0));
    ASSERT_TRUE(g.leaveCell());
    // Picking a concept by its text also sets the id column, which is what the stored row refers
    // to.
    EXPECT_EQ(g.cellValue(r, kIDRubro).toInt(), 601);
    // Typed with a decimal comma; the query further down finds it stored as the number 120.5.
    ASSERT_TRUE(g.typeText(r, kValor, QStringLiteral("120,5")));
    ASSERT_TRUE(g.leaveCell());

    // Tomorrow is refused, on the date.
    EXPECT_FALSE(g.Update());
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes()[0].texto, QStringLiteral("La fecha que intenta registrar es posterior a la actual."));
    EXPECT_EQ(dialogos.mensajes()[0].titulo, QStringLiteral("Economía"));
    // The value was the last cell edited, so the cursor has been moved back to the cell at fault.
    EXPECT_EQ(g.Col(), kFecha);
    // Still the 6 income and 2 expense rows of SetUp: the refused row was not written.
    EXPECT_EQ(finca->contar(QStringLiteral("Economia")), 8);

    // The refusal is cleared from the log so that the check for no messages after the next
    // Update() covers that call alone.
    dialogos.limpiar();
    // The refused row is still being edited with its other cells intact, so the date is all that
    // is typed again. Today itself is accepted; the limit is inclusive.
    ASSERT_TRUE(g.typeText(r, kFecha, QStringLiteral("31/03/2024")));
    ASSERT_TRUE(g.leaveCell());
    ASSERT_TRUE(g.Update()) << dialogos.textosMostrados().join(u'|').toStdString();
    EXPECT_TRUE(dialogos.mensajes().empty());
    // The test typed neither Ingreso, nor the braced GUID, nor the two timestamps; the window or
    // the writer behind it must have supplied them.
    EXPECT_EQ(finca->contar(QStringLiteral("Economia"),
                            QStringLiteral("Valor = 120.5 AND Ingreso = -1 AND IDActividad = 501 AND IDRubro = 601 "
                                           "AND GuidEconomia LIKE '{%}' AND Creado IS NOT NULL AND Modificado IS NOT NULL")),
              1);

    // Another activity asks for the concept again.
    ASSERT_TRUE(g.pickFromList(r, kActividad, posicion(g, kActividad, QStringLiteral("Caprinos"))));
    // Concept 601 belongs to Ovinos. Keeping it after the change to Caprinos would pair activity
    // 502 with a concept of 501, so both the text and the id must be emptied.
    EXPECT_TRUE(g.cellText(r, kConcepto).isEmpty());
    EXPECT_TRUE(g.cellValue(r, kIDRubro).isNull());
    EXPECT_FALSE(g.Update());
    EXPECT_EQ(dialogos.textosMostrados().value(0), QStringLiteral("Debe relacionar el asiento con un concepto"));
    // Drops the change of activity, so that the deletion below acts on the row as it was stored.
    g.cancelEdit();

    // Read before the deletion, because afterwards the row is gone and its GUID is the only link
    // to the record in RegistroEliminado.
    const QString guid = finca->escalar(QStringLiteral("SELECT GuidEconomia FROM Economia WHERE Valor = 120.5")).toString();
    ASSERT_TRUE(g.deleteRow(r));
    // Nine rows with the new one, eight again without it.
    EXPECT_EQ(finca->contar(QStringLiteral("Economia")), 8);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado"), QStringLiteral("GuidRegistro = ?"), {guid}), 1);
}

// An activity is shown by its name as stored: one named by a tab offers its
// concepts and its row is written.
TEST_F(VentanaEconomia, UnaActividadDeNombreTabuladorTieneSusConceptos)
{
    // The tab is bound as a parameter, so it reaches the table unchanged.
    finca->ejecutar(QStringLiteral("INSERT INTO ListaActividades (IDActividad, Descripcion) VALUES (503, ?)"), {QStringLiteral("\t")});
    finca->ejecutar(QStringLiteral("INSERT INTO ListaRubros (IDRubro, IDActividad, IDTipo, Descripcion) VALUES (604, 503, 1, 'Lana')"));
    frmEconomiaIngresos w;
    w.PonerTab(QStringLiteral("Ingresos"));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto& g = *w.grdEconomia;
    QTest::mouseClick(w.optLastMonth, Qt::LeftButton);
    ASSERT_TRUE(g.addNew());
    const int r = g.Row();
    ASSERT_TRUE(g.typeText(r, kFecha, QStringLiteral("30/03/2024")));
    ASSERT_TRUE(g.leaveCell());
    // posicion() compares the whole text, so a list that trimmed the name would give -1 here and
    // the pick would not find its entry.
    ASSERT_TRUE(g.pickFromList(r, kActividad, posicion(g, kActividad, QStringLiteral("\t"))));
    ASSERT_TRUE(g.moveTo(r, kConcepto));
    // The one concept is 604, of type 1; an empty list would mean that the activity had not been
    // recognised by its name.
    ASSERT_EQ(g.Columns()[kConcepto].ValueItems().Count(), 1);
    ASSERT_TRUE(g.pickFromList(r, kConcepto, 0));
    ASSERT_TRUE(g.leaveCell());
    ASSERT_TRUE(g.typeText(r, kValor, QStringLiteral("15")));
    ASSERT_TRUE(g.leaveCell());
    ASSERT_TRUE(g.Update()) << dialogos.textosMostrados().join(u'|').toStdString();
    EXPECT_EQ(finca->contar(QStringLiteral("Economia"), QStringLiteral("IDActividad = 503 AND IDRubro = 604 AND Valor = 15")), 1);
}

TEST_F(VentanaEconomia, CerrarConUnaFilaPendientePregunta)
{
    frmEconomiaEgresos w;
    w.PonerTab(QStringLiteral("Egresos"));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto& g = *w.grdEconomia;
    // The expense of July 2021 is outside the last month, so row 0 is certain to be the one of 20
    // March.
    EXPECT_EQ(fechas(g), (QStringList{"2024-03-20"}));
    ASSERT_TRUE(g.typeText(0, kDetalle, QStringLiteral("Bultos")));
    ASSERT_TRUE(g.leaveCell());
    // No comes first because it must leave the window open with the edit still pending; the second
    // close then asks again, and Yes lets it go.
    for (const int respuesta : {Dialogos::vbNo, Dialogos::vbYes}) {
        SCOPED_TRACE(respuesta);
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        w.close();
        EXPECT_EQ(dialogos.textosMostrados(), QStringList{QStringLiteral("Quiere perder el registro que está modificando?")});
        EXPECT_EQ(w.isVisible(), respuesta == Dialogos::vbNo);
    }
    // Yes discards the edit and does not save it, so the text never reaches the table.
    EXPECT_EQ(finca->contar(QStringLiteral("Economia"), QStringLiteral("Detalle = 'Bultos'")), 0);
}

// A list or the rows that cannot be read go to the central handler under the
// procedure that reads them, with no box of the window's own.
TEST_F(VentanaEconomia, UnaLecturaQueFallaVaAlManejador)
{
    // Each case names a table to take away and the procedures that must report it. Economia is
    // read twice, for the year list and for the rows, so two records are expected;
    // ListaActividades is read for its combo alone.
    const struct {
        const char* tabla;
        std::vector<const char*> procedimientos;
    } casos[] = {{"Economia", {"cargarCboAnno", "Form_Load"}}, {"ListaActividades", {"CargarComboActividad"}}};
    for (const auto& caso : casos) {
        const QString tabla = QString::fromLatin1(caso.tabla);
        // A renamed table makes each query on it fail. The name is put back at the end of the
        // pass, so that each case runs with one table missing.
        finca->ejecutar(QStringLiteral("ALTER TABLE %1 RENAME TO Apartada").arg(tabla));
        // The answers are queued before the window exists, since the errors arise while it is
        // built and shown, when the test cannot step in. There are more of them than errors
        // expected.
        for (int i = 0; i < 4; ++i)
            dialogos.encolarRespuesta(Dialogos::vbAbort);
        {
            // The inner block destroys the window before the records are counted and the table is
            // renamed back.
            frmEconomiaEgresos w;
            w.PonerTab(QStringLiteral("Egresos"));
            w.show();
        }
        // Exactly one record each: a failure must be neither lost nor reported twice.
        for (const char* procedimiento : caso.procedimientos)
            EXPECT_EQ(finca->escalar(QStringLiteral("SELECT count(*) FROM RegistroErrores WHERE Procedimiento = ? "
                                                    "AND Objeto = 'frmEconomia'"),
                                     {QString::fromLatin1(procedimiento)})
                          .toInt(),
                      1)
                << procedimiento;
        for (const auto& m : dialogos.mensajes())
            EXPECT_FALSE(m.texto.startsWith(QStringLiteral("No se pudieron leer"))) << m.texto.toStdString();
        finca->ejecutar(QStringLiteral("ALTER TABLE Apartada RENAME TO %1").arg(tabla));
    }
}

}  // namespace
