// "Datos Grados de Pureza" offscreen: the breed lists, the fourth secondary
// breed refused, what Aceptar refuses and stores, and Cancelar storing
// nothing.

#include "../FincaInformes.h"

#include "core/DialogService.h"
#include "support/LecturaRechazada.h"
#include "support/TrampaEscuchada.h"
#include "reports/frmGenetica.h"

#include <QCheckBox>
#include <QComboBox>
#include "core/ui/CajaFecha.h"
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Fills frmGenetica through its widgets, presses Aceptar or Cancelar and compares the messages,
// bResponse and the report parameters in estado(). The dialog gets that state by reference and
// fills its breed lists while it is constructed, so breeds, seed values and message listeners must
// be in place before a dialog is built. SetUp adds five breeds behind the template's own, and the
// tests address them by row. Expected breed ids are read from the list, so no test depends on the
// numbers the database hands out.
class frmGeneticaTest : public informes::FincaInformes {
protected:
    // The order of the names matters: the tests find them at rows 1 to 5 in this order, Manchega
    // first, behind the template's breed at row 0.
    void SetUp() override
    {
        FincaInformes::SetUp();
        for (const char* r : {"Manchega", "Lacaune", "Assaf", "Churra", "Latxa"})
            sql(QStringLiteral("INSERT INTO Razas (Nombre) VALUES (?)"), {QString::fromUtf8(r)});
    }
    // The breed id travels as user data on the list item. The row must exist, because item()
    // returns null past the end and the result is dereferenced.
    static qint32 id(QListWidget* l, int fila) { return l->item(fila)->data(Qt::UserRole).toInt(); }
    // Clicks as a user would, so the list's own selection handling runs. An item view takes its
    // mouse events on the viewport, and visualItemRect gives coordinates of that same viewport.
    static void clic(QListWidget* l, int fila)
    {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(fila)).center());
    }
};

TEST_F(frmGeneticaTest, UnaCuartaRazaSecundariaSeRehusa)
{
    Dialogos::ScriptedDialogService dialogos;
    // Declared after the service it points to, so it is destroyed first and never outlives it.
    Dialogos::ServicioInstalado instalado(&dialogos);
    frmGenetica d(estado(), *finca->conexion());
    d.show();
    // An ASSERT, because the lines below reach into rows up to 5 without checking them.
    ASSERT_EQ(d.lstRazaSec->count(), 6);  // "Desconocido" of the template, then ours
    EXPECT_EQ(d.cboRazaPrincipal->itemText(1), QStringLiteral("Manchega"));
    EXPECT_EQ(d.txtNumCol->text(), QStringLiteral("10"));
    // The default start is the day after the same day one year back: with 1 May 2024 as the
    // current date it is 2 May 2023.
    EXPECT_EQ(d.DPInicial->date(), QDate(2023, 5, 2));
    for (int fila : {2, 3, 4})
        clic(d.lstRazaSec, fila);
    EXPECT_TRUE(dialogos.textosMostrados().isEmpty());
    // Row 5 is the fourth selection. The dialog must show one message and take the click back,
    // leaving the earlier three selected.
    clic(d.lstRazaSec, 5);
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{frmGenetica::kAvisoSecundarias});
    EXPECT_FALSE(d.lstRazaSec->item(5)->isSelected());
    EXPECT_EQ(d.lstRazaSec->selectedItems().size(), 3);

    d.cboRazaPrincipal->setCurrentIndex(1);
    d.txtNumCol->setText(QStringLiteral("4"));
    d.DPProyeccion->setDate(QDate(2024, 4, 30));
    d.DPInicial->setDate(QDate(2023, 5, 1));
    // Drops the message about the fourth breed, so that the next check sees only what Aceptar
    // shows.
    dialogos.limpiar();
    d.cmdAceptar->click();
    EXPECT_TRUE(dialogos.textosMostrados().isEmpty());
    EXPECT_TRUE(d.bResponse);
    const ParametrosInforme& e = estado();
    EXPECT_EQ(e.NumeroPeriodos, 4);
    // Box and list show the breeds in the same order, so row 1 of the list gives the id expected
    // for row 1 of the box.
    EXPECT_EQ(e.IDRazaPrincipal, id(d.lstRazaSec, 1));
    // A comma and a blank precede each id, the first included: ids 3, 4 and 5 would read ", 3, 4,
    // 5".
    EXPECT_EQ(e.ListaRazasSecundarias,
              QStringLiteral(", %1, %2, %3").arg(id(d.lstRazaSec, 2)).arg(id(d.lstRazaSec, 3)).arg(id(d.lstRazaSec, 4)));
    // One bracketed condition is expected for each of the three selected breeds.
    EXPECT_EQ(e.CondicionRazasSecundarias.count(QStringLiteral(" AND (")), 3);
    EXPECT_EQ(e.FechaFinalInforme, QDate(2024, 4, 30));
    EXPECT_EQ(e.FechaInicialInforme, QDate(2023, 5, 1));
    EXPECT_EQ(e.Periodicidad, 1);
    EXPECT_EQ(e.UnidadPeriodo, QStringLiteral("m"));
    EXPECT_FALSE(e.VerFiltro);
}

// The main-breed box and the secondary list are read apart: a read of the
// breeds that fails for the box goes to the handler under its own loader,
// and the list is still filled.
TEST_F(frmGeneticaTest, CadaListaDeRazasSeCargaConSuPropiaLectura)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    // Set up before the dialog, since the loaders run in its constructor. Only one read is
    // refused: the box stays empty, while the list, read afterwards, gets its six rows.
    fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("Razas"));
    frmGenetica d(estado(), *finca->conexion());
    EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmGenetica.cargarCboRazas")});
    EXPECT_EQ(d.cboRazaPrincipal->count(), 0);
    EXPECT_EQ(d.lstRazaSec->count(), 6);
}

TEST_F(frmGeneticaTest, AceptarRefusaLoQueNoVale)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    const QString intervalos = QStringLiteral("- Debe ingresar un valor numérico no mayor a 11 en Nº de Intervalos\r\n");
    // Above 11, no number or nothing: the line of the 11, and the box
    // reads 11.
    const struct {
        const char *texto, *queda;
        // A reference to the string above, which outlives the array.
        const QString& linea;
    } casos[] = {{"12", "11", intervalos}, {"x", "11", intervalos}, {"", "11", intervalos}};
    for (const auto& c : casos) {
        // A new dialog for each case, so that the 11 left in the box by one refusal cannot serve
        // the next.
        frmGenetica d(estado(), *finca->conexion());
        d.cboRazaPrincipal->setCurrentIndex(1);
        d.txtNumCol->setText(QString::fromUtf8(c.texto));
        dialogos.limpiar();
        d.cmdAceptar->click();
        EXPECT_EQ(dialogos.textosMostrados(), QStringList{QStringLiteral("Errores en los siguientes campos:\r\n") + c.linea})
            << c.texto;
        EXPECT_EQ(d.txtNumCol->text(), QString::fromUtf8(c.queda)) << c.texto;
        EXPECT_FALSE(d.bResponse);
    }
    // Two date faults in one box; 11 intervals pass.
    frmGenetica d(estado(), *finca->conexion());
    d.cboRazaPrincipal->setCurrentIndex(1);
    d.txtNumCol->setText(QStringLiteral("11"));
    // The current date is 1 May 2024 here. Both dates lie beyond it, yet that line is expected
    // once; the start of 3 May is also later than the projection of 2 May, which gives the second
    // line.
    d.DPProyeccion->setDate(QDate(2024, 5, 2));
    d.DPInicial->setDate(QDate(2024, 5, 3));
    dialogos.limpiar();
    d.cmdAceptar->click();
    EXPECT_EQ(dialogos.textosMostrados(),
              QStringList{QStringLiteral("Errores en los siguientes campos:\r\n"
                                         "- Las fechas no pueden ser superiores a la fecha actual\r\n"
                                         "- Las fechas inicial no puede ser superior a la de proyección\r\n")});
    // The same dialog accepts after a refusal. Both limits are inclusive: the projection may be
    // the current date, and the start may equal the projection.
    d.DPProyeccion->setDate(QDate(2024, 5, 1));
    d.DPInicial->setDate(QDate(2024, 5, 1));
    dialogos.limpiar();
    d.cmdAceptar->click();
    EXPECT_TRUE(dialogos.textosMostrados().isEmpty());
    EXPECT_EQ(estado().NumeroPeriodos, 11);
}

// The 11 is an upper limit only: 0 and -2 raise no message and are stored as typed.
TEST_F(frmGeneticaTest, CeroYNegativosPasanLaValidacion)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    for (const auto& [texto, n] : {std::pair{"0", 0}, std::pair{"-2", -2}}) {
        frmGenetica d(estado(), *finca->conexion());
        d.cboRazaPrincipal->setCurrentIndex(1);
        d.txtNumCol->setText(QString::fromUtf8(texto));
        dialogos.limpiar();
        d.cmdAceptar->click();
        EXPECT_TRUE(dialogos.textosMostrados().isEmpty()) << texto;
        EXPECT_TRUE(d.bResponse) << texto;
        EXPECT_EQ(estado().NumeroPeriodos, n) << texto;
    }
}

// The count is a 16-bit whole number: one beyond it overflows for the
// handler under Aceptar's trap. Left there, the dialog stays open; gone on
// past it, the count keeps its earlier value and the rest is stored.
TEST_F(frmGeneticaTest, UnNumeroDeIntervalosFueraDeDieciseisBitsVaAlManejador)
{
    for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
        TrampaEscuchada trampa({respuesta}, true);
        // The seeds 3 and 9 differ from what acceptance would store, so an untouched field can be
        // told from a rewritten one.
        estado().NumeroPeriodos = 3;
        estado().IDRazaPrincipal = 9;
        frmGenetica d(estado(), *finca->conexion());
        d.cboRazaPrincipal->setCurrentIndex(1);
        // A negative number gets past the limit of 11 and so reaches the 16-bit conversion, whose
        // lowest value is -32768. A positive number of this size would already be above 11.
        d.txtNumCol->setText(QStringLiteral("-40000"));
        d.cmdAceptar->click();
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("6 frmGenetica.cmdAceptar_Click")}) << respuesta;
        EXPECT_EQ(estado().NumeroPeriodos, 3) << respuesta;
        // Only Ignore goes on past the failing statement: the main breed is then stored and the
        // dialog accepts. After Abort the breed keeps its 9.
        const bool siguio = respuesta == Dialogos::vbIgnore;
        EXPECT_EQ(d.bResponse, siguio) << respuesta;
        EXPECT_EQ(estado().IDRazaPrincipal, siguio ? id(d.lstRazaSec, 1) : 9) << respuesta;
    }
    // The lowest 16-bit number is one.
    TrampaEscuchada trampa;
    frmGenetica d(estado(), *finca->conexion());
    d.cboRazaPrincipal->setCurrentIndex(1);
    d.txtNumCol->setText(QStringLiteral("-32768"));
    d.cmdAceptar->click();
    EXPECT_TRUE(trampa.atrapados.isEmpty());
    EXPECT_TRUE(d.bResponse);
    EXPECT_EQ(estado().NumeroPeriodos, -32768);
}

TEST_F(frmGeneticaTest, CancelarNoCambiaNada)
{
    estado().NumeroPeriodos = 3;
    estado().IDRazaPrincipal = 9;
    estado().ListaRazasSecundarias = QStringLiteral(", 4");
    frmGenetica d(estado(), *finca->conexion());
    // Breed, count and filter are all changed from the seeded state, so a value stored by mistake
    // would show below.
    d.cboRazaPrincipal->setCurrentIndex(2);
    d.txtNumCol->setText(QStringLiteral("5"));
    d.chkFiltro->setChecked(true);
    // Shown because the checks on Esc and Cancelar rest on isVisible().
    d.show();
    // Cancelar is no cancel button: Esc leaves the dialog as it stands.
    QTest::keyClick(d.txtNumCol, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.txtNumCol->text(), QStringLiteral("5"));
    QTest::mouseClick(d.cmdCancelar, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.bResponse);
    EXPECT_EQ(estado().NumeroPeriodos, 3);
    EXPECT_EQ(estado().IDRazaPrincipal, 9);
    EXPECT_EQ(estado().ListaRazasSecundarias, QStringLiteral(", 4"));
    EXPECT_FALSE(estado().VerFiltro);
}

}  // namespace
