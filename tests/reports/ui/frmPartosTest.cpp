// "Datos Partos" offscreen: typing into the number boxes, what Aceptar
// refuses and stores, and Filtro emptied on opening and left so by Cancelar.

#include "../FincaInformes.h"

#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "reports/frmPartos.h"
#include "support/LugaresTwips.h"

#include <QCheckBox>
#include "core/ui/CajaFecha.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Checks the three calving-number boxes of frmPartos, where index 0 means greater than, 1 less
// than and 2 equal to. Aceptar turns them into a first calving (PartoDesde) and a number of
// columns (NumeroPeriodos) in estado(), and adds one row to the table Filtro, which filas() reads
// back. Building the dialog empties that table, so rows meant as leftovers must be inserted before
// it and rows expected afterwards can only come from the dialog. Several tests loop over cases on
// one shared state and therefore seed it anew each round.
class frmPartosTest : public informes::FincaInformes {
protected:
    // Gives each criterion as one text, such as "NumeroParto/2/=3", in order of rowid, so a
    // comparison covers both content and order. An empty table gives an empty list.
    QStringList filas()
    {
        QStringList r;
        db::Statement st = finca->conexion()->prepare(QStringLiteral("SELECT Item, Tipo, Valor FROM Filtro ORDER BY rowid"));
        while (st.next())
            r << st.value(0).toString() + u'/' + st.value(1).toString() + u'/' + st.value(2).toString();
        return r;
    }
    // Sends real key events, which setText would not, so the handling of typed input runs. The
    // keys add to what the box holds: "x" after "2" makes "2x". An empty text sends no key and
    // leaves the boxes alone.
    static void teclear(QLineEdit* caja, const QString& texto)
    {
        caja->setFocus();
        QTest::keyClicks(caja, texto);
    }
};

TEST_F(frmPartosTest, LasCajasSeExcluyenYLasLetrasLasVacian)
{
    frmPartos d(estado(), *finca->conexion());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Datos Partos"));
    // At 96 dpi a pixel is 15 twips, which makes this 421 by 229 pixels.
    EsperarTamanoFijoTwips(&d, 6315, 3435);
    EXPECT_EQ(d.DPProyeccion->date(), QDate(2024, 5, 1));
    EXPECT_EQ(d.DPInicial->date(), QDate(2023, 5, 2));
    teclear(d.txtNumeroParto[0], QStringLiteral("1"));
    teclear(d.txtNumeroParto[1], QStringLiteral("5"));
    // Typing into the equal-to box empties both range boxes. The exclusion works the other way
    // too, as typing into box 0 below empties box 2.
    teclear(d.txtNumeroParto[2], QStringLiteral("3"));
    EXPECT_TRUE(d.txtNumeroParto[0]->text().isEmpty());
    EXPECT_TRUE(d.txtNumeroParto[1]->text().isEmpty());
    EXPECT_EQ(d.txtNumeroParto[2]->text(), QStringLiteral("3"));
    teclear(d.txtNumeroParto[0], QStringLiteral("2"));
    EXPECT_TRUE(d.txtNumeroParto[2]->text().isEmpty());
    teclear(d.txtNumeroParto[0], QStringLiteral("x"));  // "2x" is no number
    EXPECT_TRUE(d.txtNumeroParto[0]->text().isEmpty());
}

TEST_F(frmPartosTest, AceptarRefusaOGuardaElRangoYElCriterio)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    const QString encabezado = QStringLiteral("Errores en los siguientes campos:\r\n");
    // The first three members are the texts for boxes 0, 1 and 2. In refused cases desde and
    // columnas are not read and stay 0.
    struct Caso {
        const char *mayor, *menor, *igual;
        const char* linea;  // nullptr: accepted
        int desde, columnas;
    };
    // Both limits are exclusive and columns are last - first + 1. Greater than 1 and less than 5
    // gives 2 to 4, so 3 columns. Less than 13 gives 1 to 12, the full 12, and less than 14 gives
    // 13 and is refused. With no upper limit the last calving is 10, so greater than 12 gives 13
    // to 10, which is -2.
    const Caso casos[] = {
        {"", "", "", "- Debe ingresar un valor numérico en por lo menos uno de los parámetros de partos", 0, 0},
        {"", "0", "", "- Debe ingresar valores superiores a 0 para parto menor a y parto igual a", 0, 0},
        {"12", "", "", nullptr, 13, -2},  // a range of no calving number passes
        {"", "13", "", nullptr, 1, 12},
        {"", "14", "", "- Los números de parto no pueden abarcar más de 12 partos", 0, 0},
        {"1", "5", "", nullptr, 2, 3},
        {"", "", "3", nullptr, 3, 1},
    };
    for (const Caso& c : casos) {
        criterio(QStringLiteral("Poblacion"), QStringLiteral("Sexo"), QStringLiteral("Machos"));  // an earlier run's
        // No accepted case yields 7, so finding it after a refusal shows that nothing was stored.
        estado().NumeroPeriodos = 7;
        estado().PartoDesde = 0;
        frmPartos d(estado(), *finca->conexion());
        // The leftover row is gone as soon as the dialog exists, before a button is pressed.
        EXPECT_TRUE(filas().isEmpty());
        d.DPInicial->setDate(QDate(2024, 1, 1));
        d.DPProyeccion->setDate(QDate(2024, 4, 30));
        d.txtNumeroParto[0]->setText(QString::fromUtf8(c.mayor));
        d.txtNumeroParto[1]->setText(QString::fromUtf8(c.menor));
        d.txtNumeroParto[2]->setText(QString::fromUtf8(c.igual));
        d.chkFiltro->setChecked(true);
        dialogos.limpiar();
        d.cmdAceptar->click();
        if (c.linea) {
            EXPECT_EQ(dialogos.textosMostrados(), QStringList{encabezado + QString::fromUtf8(c.linea) + QStringLiteral("\r\n")});
            EXPECT_FALSE(d.bResponse);
            EXPECT_EQ(estado().NumeroPeriodos, 7);
            EXPECT_TRUE(filas().isEmpty());
        } else {
            EXPECT_TRUE(dialogos.textosMostrados().isEmpty());
            EXPECT_TRUE(d.bResponse);
            EXPECT_EQ(estado().PartoDesde, c.desde);
            EXPECT_EQ(estado().NumeroPeriodos, c.columnas);
            EXPECT_EQ(estado().Periodicidad, 1);
            EXPECT_EQ(estado().UnidadPeriodo, QStringLiteral("m"));
            EXPECT_EQ(estado().FechaInicialInforme, QDate(2024, 1, 1));
            EXPECT_EQ(estado().FechaFinalInforme, QDate(2024, 4, 30));
            EXPECT_TRUE(estado().VerFiltro);
            // The criterion names only the first calving of the range: for 2 to 4 the row reads
            // "=2".
            EXPECT_EQ(filas(), QStringList{QStringLiteral("NumeroParto/2/=%1").arg(c.desde)});
        }
    }
}

// A criterion the table refuses goes to the handler under the criterion's
// own routine; whatever the answer, acceptance stores the range and closes.
TEST_F(frmPartosTest, UnCriterioRechazadoVaAlManejadorYAceptarSigue)
{
    for (const int respuesta : {Dialogos::vbAbort, Dialogos::vbIgnore}) {
        informes::ManejadorEscuchado manejador;
        manejador.responder(respuesta);
        estado().PartoDesde = 0;
        frmPartos d(estado(), *finca->conexion());
        // Created after the dialog, so that opening it is not affected. It makes SQLite abort each
        // insert into Filtro, while deletes still work.
        sql(QStringLiteral("CREATE TRIGGER NoFiltro BEFORE INSERT ON Filtro BEGIN SELECT RAISE(ABORT, 'no'); END"));
        d.txtNumeroParto[2]->setText(QStringLiteral("3"));
        d.cmdAceptar->setFocus();
        QTest::keyClick(d.cmdAceptar, Qt::Key_Space);
        // An ASSERT, since first() on an empty list is not allowed.
        ASSERT_EQ(manejador.avisos.size(), 1) << respuesta;
        EXPECT_TRUE(manejador.avisos.first().endsWith(QStringLiteral(" AgregarCriterio"))) << respuesta;
        // The queued answer has been used up, so the handler did ask.
        EXPECT_TRUE(manejador.dialogos.colasVacias());
        EXPECT_TRUE(d.bResponse);
        EXPECT_EQ(estado().PartoDesde, 3);
        EXPECT_EQ(estado().NumeroPeriodos, 1);
        EXPECT_TRUE(filas().isEmpty());
        // The next round creates a trigger of the same name, which would fail if this one were
        // still there.
        sql(QStringLiteral("DROP TRIGGER NoFiltro"));
    }
}

// A calving number past 16 bits overflows in acceptance for its handler,
// under the step the checks left: left, the dialog stays open and no range
// is stored; gone on past, that number keeps what it held (0) and acceptance
// goes on with it.
TEST_F(frmPartosTest, UnNumeroDeMasDeDieciseisBitsDesbordaAlAceptar)
{
    const struct {
        const char *mayor, *igual;
        int respuesta;
        int desde, columnas;  // stored when gone on past
    } casos[] = {
        {"32767", "", Dialogos::vbAbort, 0, 0},
        {"", "40000", Dialogos::vbAbort, 0, 0},
        {"32767", "", Dialogos::vbIgnore, 0, 11},  // 0 to the default last calving, 10
        {"", "40000", Dialogos::vbIgnore, 0, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.mayor) + '|' + c.igual + '|' + std::to_string(c.respuesta));
        // Only this round's error may be in the log, because the query below takes the first row
        // it finds.
        sql(QStringLiteral("DELETE FROM RegistroErrores"));
        // Neither 7 nor the 4 below is a result of any case, so they mark a range that was not
        // stored.
        estado().NumeroPeriodos = 7;
        estado().PartoDesde = 4;
        informes::ManejadorEscuchado manejador;
        manejador.responder(c.respuesta);
        frmPartos d(estado(), *finca->conexion());
        d.show();
        // 32767 still fits in 16 bits, but the range begins one higher, at 32768, and that
        // overflows. In the other cases 40000 is itself too large.
        teclear(d.txtNumeroParto[0], QString::fromUtf8(c.mayor));
        teclear(d.txtNumeroParto[2], QString::fromUtf8(c.igual));
        QTest::mouseClick(d.cmdAceptar, Qt::LeftButton);
        EXPECT_EQ(manejador.avisos, QStringList{QStringLiteral("6 cmdAceptar_Click")});
        // Both kinds of overflow are logged under the same object and step.
        EXPECT_EQ(finca->conexion()->scalar(QStringLiteral("SELECT Objeto || '/' || Paso FROM RegistroErrores")).toString(),
                  QStringLiteral("frmPartos/5"));
        const bool sigue = c.respuesta == Dialogos::vbIgnore;
        EXPECT_EQ(d.isVisible(), !sigue);
        EXPECT_EQ(d.bResponse, sigue);
        // Gone on past, the first calving is 0 in both kinds of case: 0 to 10 makes 11 columns,
        // and 0 to 0 makes 1. Left, the seeds 4 and 7 remain.
        EXPECT_EQ(estado().PartoDesde, sigue ? c.desde : 4);
        EXPECT_EQ(estado().NumeroPeriodos, sigue ? c.columnas : 7);
        // Going on also writes the criterion, with the 0 that the failed step left behind.
        EXPECT_EQ(filas(), sigue ? QStringList{QStringLiteral("NumeroParto/2/=0")} : QStringList{});
    }
}

TEST_F(frmPartosTest, CancelarDejaFiltroVacioYElEstadoComoEstaba)
{
    criterio(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"), QStringLiteral("<3"), 2);
    estado().PartoDesde = 4;
    frmPartos d(estado(), *finca->conexion());
    d.txtNumeroParto[2]->setText(QStringLiteral("2"));
    // Esc acts as Cancelar in this dialog. The leftover criterion is not restored, since opening
    // had already removed it.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.bResponse);
    EXPECT_TRUE(filas().isEmpty());
    EXPECT_EQ(estado().PartoDesde, 4);

    // The column operations: an equal row is not added twice; every
    // calving-number row goes, whatever its sign.
    criterio(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"), QStringLiteral(">1"), 2);
    // Called on the class, so no dialog is needed. The second, equal call also returns true: a row
    // already present counts as success.
    ASSERT_TRUE(frmPartos::AgregarCriterioParto(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"),
                                                QStringLiteral("=2"), 2));
    ASSERT_TRUE(frmPartos::AgregarCriterioParto(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"),
                                                QStringLiteral("=2"), 2));
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("NumeroParto/2/>1"), QStringLiteral("NumeroParto/2/=2")}));
    // The value "=2" does not narrow the removal for calving numbers: the row ">1" goes as well.
    ASSERT_TRUE(frmPartos::EliminarCriterio(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"),
                                            QStringLiteral("=2"), 2));
    EXPECT_TRUE(filas().isEmpty());
}

}  // namespace
