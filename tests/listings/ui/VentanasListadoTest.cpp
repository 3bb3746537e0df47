// The period dialog, the listing window and the options dialog driven
// offscreen, with keys and clicks on their own widgets.
#include "../FincaListados.h"

#include "support/LecturaRechazada.h"
#include "support/LugaresTwips.h"
#include "support/TrampaEscuchada.h"

#include "core/AppPaths.h"
#include "core/basFuncionesDatos.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "listings/VentanasListado.h"
#include "listings/custom/ListadosGuardados.h"
#include "core/ui/basFuncionesVentanas.h"
#include "listings/frmGruposLista.h"
#include "listings/frmIncluidos.h"
#include "listings/frmListado.h"
#include "listings/frmOpciones.h"
#include "listings/frmParametrosMuestreo.h"
#include "listings/frmPeriodoProyeccion.h"
#include "listings/frmPropListados.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/GruposListado.h"
#include "listings/pipeline/OpcionesListado.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QListWidget>
#include "core/ui/CajaFecha.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace basListados;
using namespace basFunciones;

namespace {

// Drives the listing dialogs and the listing window directly, with keys and clicks, and checks
// what they store, report and leave open. The tests share the fixture's farm database, the state
// in estadoListado() and a scripted service that records message boxes in place of showing them. A
// modal dialog blocks its caller, so its steps are queued on a timer before it opens and run
// inside its event loop. For the period dialog, each test starts from stored dates of 1 January
// 2000, so a refused or cancelled entry is recognised by finding them unchanged.
class PeriodoProyeccion : public FincaListadosTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the dates below are stored in the farm it prepares.
        FincaListadosTest::SetUp();
        GuardarFechasListados(QDate(2000, 1, 1), QDate(2000, 1, 1), QDate(2000, 1, 1));
    }
    // The code is set before the dialog is built, since the constructor already picks the mode,
    // the dates and the visible boxes from it. Tests can therefore check these without showing the
    // dialog.
    std::unique_ptr<frmPeriodoProyeccion> dialogo(int codigo)
    {
        estadoListado().iCodigoListado = codigo;
        return std::make_unique<frmPeriodoProyeccion>(estadoListado());
    }
    // Shows the dialog modally and lets `paso` press its buttons.
    void mostrar(frmPeriodoProyeccion& d, std::function<void()> paso)
    {
        // exec() blocks, so the steps are queued beforehand and run once its event loop turns.
        // Having the dialog as context drops the call if the dialog is destroyed first.
        QTimer::singleShot(0, &d, [&d, paso] {
            (void)QTest::qWaitForWindowActive(&d);
            paso();
            // Ends exec() when the steps leave the dialog open, or the test would hang. After
            // mostrar the dialog is therefore closed in any case, and a test that wants to know
            // whether it stayed open must look inside the steps.
            if (d.isVisible())
                d.reject();
        });
        d.exec();
    }
    // Asks for the explicit hidden flag, because isVisible() would be false for every widget of a
    // dialog that has not been shown.
    static bool visible(QWidget* w) { return !w->isHidden(); }
};

TEST_F(PeriodoProyeccion, ModosYFechasPorCodigo)
{
    // The proposed dates start from 15 June 2024. Codes 7 and 40 are both intervals but run
    // opposite ways: 7 goes a month forward to 15 July, 40 starts a month back on 15 May and ends
    // on 15 June.
    const struct {
        int codigo;
        ModoPeriodo modo;
        QDate inicio, fin;
    } casos[] = {
        {7, ModoPeriodo::Intervalo, QDate(2024, 6, 15), QDate(2024, 7, 15)},
        {40, ModoPeriodo::Intervalo, QDate(2024, 5, 15), QDate(2024, 6, 15)},
        {1, ModoPeriodo::Proyeccion, QDate(2024, 6, 15), QDate(2024, 7, 15)},
        {69, ModoPeriodo::Proyeccion, QDate(2024, 6, 15), QDate(2024, 7, 15)},
        {105, ModoPeriodo::Completo, QDate(2024, 6, 15), QDate(2024, 7, 15)},
    };
    for (const auto& c : casos) {
        auto d = dialogo(c.codigo);
        EXPECT_EQ(d->modo(), c.modo) << c.codigo;
        EXPECT_EQ(d->Fecha1->date(), c.inicio) << c.codigo;
        EXPECT_EQ(d->Fecha2->date(), c.fin) << c.codigo;
        EXPECT_EQ(d->Fecha3->date(), QDate(2024, 6, 15)) << c.codigo;
        // The interval boxes and the projection box exclude each other except in the complete
        // mode: code 7 shows Fecha1 without Fecha3, code 1 the reverse, and code 105 both,
        // together with the button that chooses the interval.
        EXPECT_EQ(visible(d->Fecha1), c.modo != ModoPeriodo::Proyeccion) << c.codigo;
        EXPECT_EQ(visible(d->Fecha3), c.modo != ModoPeriodo::Intervalo) << c.codigo;
        EXPECT_EQ(visible(d->cmdIntervalo), c.modo == ModoPeriodo::Completo) << c.codigo;
        EXPECT_TRUE(visible(d->chkFiltro));
        EXPECT_FALSE(visible(d->chkExcel));
    }
    // Only projection mode says whether the ANOVA wizard follows.
    dialogo(69);
    // The order of the three dialogs matters: 69 sets the flag, 7 is an interval and leaves it as
    // it found it, and 2 clears it. Had it been false before 7, the middle check would not show
    // that 7 leaves it alone.
    EXPECT_TRUE(estadoListado().bListadoAnova);
    dialogo(7);
    EXPECT_TRUE(estadoListado().bListadoAnova);
    dialogo(2);
    EXPECT_FALSE(estadoListado().bListadoAnova);
}

TEST_F(PeriodoProyeccion, IntervaloGuardaSuFinComoProyeccion)
{
    auto d = dialogo(7);
    mostrar(*d, [&] { QTest::mouseClick(d->cmdAceptar, Qt::LeftButton); });
    const FechasListados f = ObtenerFechasListados();
    EXPECT_EQ(f.Inicial, QDate(2024, 6, 15));
    EXPECT_EQ(f.Final, QDate(2024, 7, 15));
    // The projection box is hidden in this mode and holds 15 June; what is stored is the
    // interval's end, 15 July.
    EXPECT_EQ(f.Proyeccion, QDate(2024, 7, 15));
    EXPECT_FALSE(estadoListado().bListadoCancelado);
}

// Aceptar pressed with its key (Alt+A) while the cursor is still in a date
// box: an interval end emptied there is refused in the critical "Fechas
// Inconsistentes" box, a text that is no date in the date box's own
// refusal; nothing is stored and the dialog stays open.
TEST_F(PeriodoProyeccion, UnaFechaVaciaOMalEscritaNoSeGuardaConAltA)
{
    const QString vacia = QStringLiteral("Ingrese fechas válidas para los\r\nlímites del intervalo de proyección");
    // One entry per case: the listing code, the object name of the date box, the text typed into
    // it, and which of the two refusals is expected.
    struct Caso {
        int codigo;
        const char* caja;
        const char* tecleado;
        bool fechasInconsistentes;
    };
    for (const Caso& c : {Caso{7, "Fecha1", "", true}, Caso{7, "Fecha2", "", true}, Caso{7, "Fecha2", "31/02/2024", false},
                          Caso{1, "Fecha3", "45/13/2024", false}}) {
        SCOPED_TRACE(std::string(c.caja) + " \"" + c.tecleado + "\"");
        // The recorded messages outlast each pass, so they are cleared for the count of one below
        // to belong to this case alone.
        dialogos.limpiar();
        auto d = dialogo(c.codigo);
        bool abierto = false;
        std::vector<Dialogos::Mensaje> vistos;
        mostrar(*d, [&] {
            auto* caja = d->findChild<CajaFecha*>(QString::fromLatin1(c.caja));
            ASSERT_NE(caja, nullptr);
            // Setting the focus and sending an access key both need the dialog to be the active
            // window.
            QApplication::setActiveWindow(d.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
            caja->setFocus();
            caja->selectAll();
            QTest::keyClick(caja, Qt::Key_Backspace);
            QTest::keyClicks(caja, QString::fromUtf8(c.tecleado));
            // The key is sent to the date box itself, so the cursor has not left the box when
            // Aceptar is asked for. That is the path on which a half-typed text could slip past a
            // check made on losing the focus.
            QTest::keyClick(caja, Qt::Key_A, Qt::AltModifier);
            // The access key presses the button and lets it go a moment later.
            (void)QTest::qWaitFor([&] { return !dialogos.mensajes().empty() || !d->isVisible(); }, 10000);
            // Read inside the steps, because mostrar closes a dialog that is still open as soon as
            // they end.
            abierto = d->isVisible();
            vistos = dialogos.mensajes();
        });
        EXPECT_TRUE(abierto);
        ASSERT_EQ(vistos.size(), 1u) << mensajes().join(u'|').toStdString();
        const Dialogos::Mensaje& m = vistos.front();
        if (c.fechasInconsistentes) {
            EXPECT_EQ(m.texto, vacia);
            EXPECT_EQ(m.icono, Dialogos::vbCritical);
            EXPECT_EQ(m.titulo, QStringLiteral("Fechas Inconsistentes"));
        } else {
            // The date box has its own wording for a text that is no date; what matters here is
            // that the message is not the one for an empty interval limit.
            EXPECT_NE(m.texto, vacia);
        }
        EXPECT_EQ(ObtenerFechasListados().Final, QDate(2000, 1, 1));
    }
}

// A period that cannot be stored goes to the handler under the dialog's
// Aceptar; left there or gone on past, the dialog stays open, so no listing
// runs over the period stored before.
TEST_F(PeriodoProyeccion, UnPeriodoQueNoSeGuardaVaALaTrampaDeAceptar)
{
    // Without its table the period cannot be written, which makes Aceptar fail at the store and
    // not at the check of the dates.
    finca->ejecutar("DROP TABLE FechasListados");
    for (int respuesta : {Dialogos::vbAbort, Dialogos::vbIgnore}) {
        SCOPED_TRACE(respuesta);
        TrampaEscuchada trampa({respuesta});
        auto d = dialogo(7);
        bool abierto = false;
        mostrar(*d, [&] {
            QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
            abierto = d->isVisible();
        });
        EXPECT_TRUE(abierto);
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("frmPeriodoProyeccion.cmdAceptar_Click")});
        // The one scripted answer must have been used, which shows that the handler really asked.
        EXPECT_TRUE(trampa.dialogos.colasVacias());
    }
}

TEST_F(PeriodoProyeccion, ProyeccionTecleadaConVerFiltroYExcelOculto)
{
    estadoListado().sTituloListado = "Mi título";
    auto d = dialogo(1);
    // The box is hidden from the user but its value is still taken over by Aceptar, as the check
    // of bUsarExcel at the end shows.
    d->chkExcel->setChecked(true);
    mostrar(*d, [&] {
        d->Fecha3->setFocus();
        // With a section selected, the typed digits replace that part alone: the day goes from 15
        // to 10, then Down takes the month from 6 to 5, which gives 10 May 2024.
        d->Fecha3->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(d->Fecha3, "10");
        d->Fecha3->setSelectedSection(QDateTimeEdit::MonthSection);
        QTest::keyClick(d->Fecha3, Qt::Key_Down);  // June → May
        QTest::mouseClick(d->chkFiltro, Qt::LeftButton);
        QTest::keyClick(d->Fecha3, Qt::Key_Return);
    });
    const FechasListados f = ObtenerFechasListados();
    EXPECT_EQ(f.Proyeccion, QDate(2024, 5, 10));
    EXPECT_EQ(f.Final, QDate(2024, 5, 10));
    // A projection has no starting date of its own, so the stored interval begins at a fixed early
    // day, 1 January 1950, and ends on the projection date.
    EXPECT_EQ(f.Inicial, QDate(1950, 1, 1));
    EXPECT_TRUE(estadoListado().bVerFiltro);
    // The filter box is ticked, so the title survives; the test on the complete mode shows it
    // erased when the box is not ticked.
    EXPECT_EQ(estadoListado().sTituloListado, "Mi título");
    EXPECT_TRUE(estadoListado().bUsarExcel);
}

TEST_F(PeriodoProyeccion, ElMesSeTecleaEnCifrasOPorSuNombre)
{
    // Slashes, dashes, no separator at all, a shortened month name and a full one with a two-digit
    // year must all end as 10 May 2024.
    for (const char* tecleada : {"10/5/2024", "10-05-2024", "10052024", "10/may/2024", "10 mayo 24"}) {
        auto d = dialogo(1);
        mostrar(*d, [&] {
            d->Fecha3->setFocus();
            d->Fecha3->selectAll();
            QTest::keyClicks(d->Fecha3, QString::fromUtf8(tecleada));
            QTest::keyClick(d->Fecha3, Qt::Key_Return);
        });
        // Whatever the spelling, the box rewrites it in its own format, so the text is compared as
        // well as the stored date.
        EXPECT_EQ(d->Fecha3->text(), QStringLiteral("10/05/2024")) << tecleada;
        EXPECT_EQ(ObtenerFechasListados().Proyeccion, QDate(2024, 5, 10)) << tecleada;
    }
}

TEST_F(PeriodoProyeccion, CompletoDefineIntervaloYSinFiltroBorraElTitulo)
{
    // Title and filter are given values first, so that finding them empty and false at the end is
    // the work of Aceptar.
    estadoListado().sTituloListado = "Mi título";
    estadoListado().bVerFiltro = true;
    auto d = dialogo(105);
    mostrar(*d, [&] {
        // Choosing the interval hides the button and makes the end of the interval the projection:
        // 15 July is stored, not the 15 June proposed in the projection box.
        QTest::mouseClick(d->cmdIntervalo, Qt::LeftButton);
        QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
    });
    EXPECT_TRUE(d->cmdIntervalo->isHidden());
    const FechasListados f = ObtenerFechasListados();
    EXPECT_EQ(f.Proyeccion, QDate(2024, 7, 15));
    EXPECT_FALSE(estadoListado().bVerFiltro);
    EXPECT_TRUE(estadoListado().sTituloListado.isEmpty());
}

TEST_F(PeriodoProyeccion, CancelarOEscapeNoGuardanNada)
{
    // Clicked, Esc, or Enter while Cancelar has the focus (the focused
    // button takes Enter from the default one).
    for (int modo : {0, 1, 2}) {
        SCOPED_TRACE(modo);
        // Cleared on each pass, or the flag left by the previous way of cancelling would satisfy
        // the check for this one.
        estadoListado().bListadoCancelado = false;
        auto d = dialogo(7);
        mostrar(*d, [&] {
            if (modo == 1) {
                QTest::keyClick(d->Fecha1, Qt::Key_Escape);
            } else if (modo == 2) {
                d->cmdCancelar->setFocus();
                QTest::keyClick(d->cmdCancelar, Qt::Key_Return);
            } else {
                QTest::mouseClick(d->cmdCancelar, Qt::LeftButton);
            }
        });
        EXPECT_TRUE(estadoListado().bListadoCancelado);
        EXPECT_EQ(ObtenerFechasListados().Final, QDate(2000, 1, 1));
    }
}

TEST(frmListado, ElNavegadorLlenaLaVentanaBajoLosBotones)
{
    // The buttons take 240 twips off the height: 1000 leaves 760. When the window is lower than
    // that, as with 100, the result stops at 0 and does not turn negative.
    EXPECT_EQ(frmListado::AlturaNavegador(1000), 760);
    EXPECT_EQ(frmListado::AlturaNavegador(100), 0);
    frmListado v;
    EXPECT_EQ(v.windowTitle(), "Listado");
    // At 15 twips per pixel, 6240 gives 416 and 4605 gives 307.
    EXPECT_EQ(v.sizeHint(), QSize(416, 307));  // 6240 × 4605 twips
    EXPECT_TRUE(v.cmdGuardar->isHidden());
    EXPECT_TRUE(v.cmdEnviarAGrupo->isHidden());
    EXPECT_FALSE(v.cmdPrint->isHidden());
    v.resize(600, 400);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    EXPECT_EQ(v.webListado->width(), 600);
    // The 240 twips above the browser are 16 pixels, so a window 400 high leaves it 384.
    EXPECT_EQ(v.webListado->y(), 16);
    EXPECT_EQ(v.webListado->height(), 384);
    // Minimising and restoring must leave the browser fitted to the window, so the height is
    // compared afresh with whatever the window has after it comes back.
    v.showMinimized();
    QCoreApplication::processEvents();
    v.showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(v.webListado->height(), v.height() - 16);
    QTest::mouseClick(v.cmdGuardar, Qt::LeftButton);  // no save behaviour: nothing
}

TEST_F(FincaListadosTest, DosVentanasGuardanCadaUnaSuPagina)
{
    QString error;
    // The program folder is prepared first because the report page is written below to the fixed
    // path RutaInforme().
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error));
    ASSERT_TRUE(EscribirPagina(RutaInforme(), "<html><body><p id='x'>primera</p></body></html>"));
    frmListado a;
    a.setCaption("Uno");
    // Overwrites the very file the first window took its page from. If that window read the file
    // again when shown, it would display "segunda" and the check below would fail.
    ASSERT_TRUE(EscribirPagina(RutaInforme(), "<html><body><p id='x'>segunda</p></body></html>"));
    frmListado b;
    b.setCaption("Dos");
    a.show();
    b.show();
    auto texto = [](frmListado& v) {
        const auto e = v.webListado->Document()->getElementById("x");
        return e ? e->innerText() : QString();
    };
    EXPECT_EQ(texto(a), "primera");
    EXPECT_EQ(texto(b), "segunda");
    // The followed page is the one of the window activated last: b was shown after a, and
    // activating a by itself moves the following back to its page.
    EXPECT_EQ(PaginaSeguida::actual(), b.webListado->Document());
    a.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
    EXPECT_EQ(PaginaSeguida::actual(), a.webListado->Document());
}

TEST_F(FincaListadosTest, OpcionesGuardaLasFilasSoloSiCambiaronYSonValidas)
{
    frmOpciones d;
    EXPECT_TRUE(d.txtFilasListado->text().isEmpty());
    // No cancel button: Esc leaves it open.
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTest::keyClick(d.txtFilasListado, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    // The text has not been changed since loading, so Aplicar stores nothing and no row appears in
    // the table.
    QTest::mouseClick(d.cmdApply, Qt::LeftButton);
    EXPECT_FALSE(finca->conexion()->scalar("SELECT COUNT(*) FROM ParametrosVarios WHERE Nombre = 'FilasPorListado'").toInt());
    // Zero, a number too large, letters and a fraction: each is refused with the same message, and
    // the default still applies afterwards.
    for (const char* malo : {"0", "40000", "abc", "3.5"}) {
        d.txtFilasListado->clear();
        QTest::keyClicks(d.txtFilasListado, malo);
        QTest::mouseClick(d.cmdApply, Qt::LeftButton);
        EXPECT_EQ(mensajes().last(), kMensajeFilas) << malo;
    }
    EXPECT_EQ(FilasPorListado(), kFilasPorDefecto);
    d.txtFilasListado->clear();
    QTest::keyClicks(d.txtFilasListado, "40");
    QTest::mouseClick(d.cmdApply, Qt::LeftButton);
    EXPECT_EQ(FilasPorListado(), 40);
    // A second press stores the same text again, with a new stamp.
    finca->ejecutar("UPDATE ParametrosVarios SET Modificado = '2001-01-01 00:00:00' WHERE Nombre = 'FilasPorListado'");
    QTest::mouseClick(d.cmdApply, Qt::LeftButton);
    const QDateTime sello =
        finca->conexion()->scalar("SELECT Modificado FROM ParametrosVarios WHERE Nombre = 'FilasPorListado'").toDateTime();
    // The row was stamped 2001 just before, so a later year proves that the press wrote the
    // unchanged number again.
    EXPECT_GT(sello.date().year(), 2001);
    // No default button either: Enter in the box presses none.
    d.txtFilasListado->setFocus();
    d.txtFilasListado->clear();
    QTest::keyClicks(d.txtFilasListado, "35");
    QTest::keyClick(d.txtFilasListado, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    // The 35 was typed but not applied, so the stored value is still 40.
    EXPECT_EQ(FilasPorListado(), 40);
    frmOpciones otra;
    EXPECT_EQ(otra.txtFilasListado->text(), "40");
    QTest::keyClicks(otra.txtFilasListado, "0");
    QTest::mouseClick(otra.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(FilasPorListado(), 40);

    // A store that fails goes to the handler under the button's own name;
    // Aceptar closes all the same once the handler has answered.
    finca->ejecutar("CREATE TEMP TRIGGER rechazaFilas BEFORE UPDATE ON ParametrosVarios "
                    "WHEN NEW.Nombre = 'FilasPorListado' BEGIN SELECT RAISE(ABORT, 'no'); END");
    // Two answers are queued because both buttons are pressed and each store fails once: one for
    // cmdApply, one for cmdOK.
    TrampaEscuchada trampa({int(Dialogos::vbAbort), int(Dialogos::vbAbort)});
    frmOpciones tercera;
    tercera.txtFilasListado->clear();
    QTest::keyClicks(tercera.txtFilasListado, "30");
    QTest::mouseClick(tercera.cmdApply, Qt::LeftButton);
    QTest::mouseClick(tercera.cmdOK, Qt::LeftButton);
    EXPECT_EQ(trampa.atrapados, QStringList({"frmOpciones.cmdApply_Click", "frmOpciones.cmdOK_Click"}));
    // Aceptar ends as accepted even though its store failed, so an accepted result does not mean
    // that the rows were saved.
    EXPECT_EQ(tercera.result(), int(QDialog::Accepted));
    EXPECT_EQ(FilasPorListado(), 40);
}

// The group list that cannot be read is told under the general filler:
// going on opens the dialog with the list empty, retrying fills it.
TEST_F(FincaListadosTest, UnaListaDeGruposQueNoSeLeeSeDiceConSuCargador)
{
    finca->ejecutar("INSERT INTO ListaGrupo (IDGrupo, Descripcion, EsGrupoMaquinaOrdeno) VALUES (1, 'Lote A', 0)");
    // Each answer to the handler's box with the entries expected afterwards: going on and stopping
    // both leave the list empty, while retrying reads the one group.
    const struct {
        int respuesta;
        int filas;
    } casos[] = {{Dialogos::vbIgnore, 0}, {Dialogos::vbAbort, 0}, {Dialogos::vbRetry, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta);
        // A service of its own for each pass takes the place of the fixture's while it is in
        // scope, so answers and messages do not carry over from one case to the next.
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        dialogos.encolarRespuesta(c.respuesta);
        // The refusal must be in place before the dialog is built, because the constructor reads
        // the groups. It refuses one read, which is why a retry succeeds.
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("ListaGrupo"));
        frmGruposLista d;
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basFunciones.CargarComboGralDBFinca")});
        EXPECT_EQ(d.lstGrupos->count(), c.filas);
    }
}

// The group choice has no cancel button: Esc leaves it open, "Cancelar"
// closes it with nothing chosen.
// No default and no cancel button: Enter in the list and Esc leave the
// dialog open; Enter on a focused button presses that button.
TEST_F(FincaListadosTest, LaEleccionDeGrupoNoSeCierraConEnterNiConEscape)
{
    finca->ejecutar("INSERT INTO ListaGrupo (IDGrupo, Descripcion, EsGrupoMaquinaOrdeno) VALUES (1, 'Lote A', 0)");
    frmGruposLista d;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // A group is ticked before Enter is pressed, so the dialog staying open cannot be put down to
    // a missing choice.
    d.lstGrupos->item(0)->setCheckState(Qt::Checked);
    d.lstGrupos->setFocus();
    QTest::keyClick(d.lstGrupos, Qt::Key_Return);
    QTest::keyClick(d.lstGrupos, Qt::Key_Escape);
    // Esc is sent to the list and to the dialog itself, since either could act on it.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.DialogResult, 0);
    auto* aceptar = d.findChild<QPushButton*>(QStringLiteral("cmdAceptar"));
    EXPECT_FALSE(aceptar->isDefault());
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_NE(d.result(), QDialog::Accepted);

    // The same dialog is opened again with "Lote A" still ticked, so Enter on Aceptar finds a
    // valid choice and closes it with result 1.
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    aceptar->setFocus();
    QTest::keyClick(aceptar, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.DialogResult, 1);
}

TEST_F(FincaListadosTest, EnviarAGrupoDesdeLaVentanaDelPersonalizado)
{
    QString error;
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error));
    const qint32 a = animal("a");
    // Of the four groups, the two with 0 are offered. The one marked -1 is a milking-machine
    // group, and the one with NULL is left out too, because it is not marked either way.
    finca->ejecutar("INSERT INTO ListaGrupo (IDGrupo, Descripcion, EsGrupoMaquinaOrdeno) "
                    "VALUES (1, 'Lote B', 0), (2, 'Lote A', 0), (3, 'Ordeño', -1), (4, 'Sin tipo', NULL)");
    finca->ejecutar("CREATE TABLE Personalizado (Animal TEXT)");
    finca->ejecutar("INSERT INTO Personalizado VALUES (?)", {a});
    ASSERT_TRUE(EscribirPagina(RutaInforme(), "<p>personalizado</p>"));
    VentanasListado pantalla;
    pantalla.NuevaVentana(estadoListado());
    pantalla.MostrarEnviarAGrupo(estadoListado());
    frmListado* v = pantalla.actual();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->cmdEnviarAGrupo->isHidden());

    // Cancelled: nothing sent, nothing said. Only the groups marked as no
    // milking-machine group are offered.
    QStringList vistos;
    QString titulo;
    Dialogos::Mensaje sinGrupo;
    // Queues the answers before the button is clicked, because the click blocks in the modal
    // dialog until it closes. The flag is captured by value: it is a parameter and is gone by the
    // time the timer fires, while the test's other variables are still alive.
    auto responder = [&](bool aceptar) {
        QTimer::singleShot(0, [&, aceptar] {
            auto* d = qobject_cast<frmGruposLista*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            for (int i = 0; i < d->lstGrupos->count(); ++i)
                vistos << d->lstGrupos->item(i)->text();
            titulo = d->lblTitulo->text();
            EXPECT_EQ(d->size(), QSize(basFunciones::twipsAPixeles(4560), basFunciones::twipsAPixeles(3315)));
            // The designed places in twips.
            EsperarLugaresTwips(d, {{"lblTitulo", 0, 120, 4455, 375},
                                     {"lstGrupos", 120, 480, 4335, 2085},
                                     {"cmdAceptar", 600, 2760, 1215, 375},
                                     {"cmdCancelar", 2760, 2760, 1215, 375}});
            if (!aceptar) {
                QTest::mouseClick(d->findChild<QPushButton*>("cmdCancelar"), Qt::LeftButton);
                return;
            }
            // Nothing ticked: a plain OK box asks for a group.
            QTest::mouseClick(d->findChild<QPushButton*>("cmdAceptar"), Qt::LeftButton);
            // Aceptar with nothing ticked is expected to add a message, and the last one is kept
            // to check its text and icon later. An empty record gives a blank message, so the
            // comparison fails instead of reading past the end.
            sinGrupo = dialogos.mensajes().empty() ? Dialogos::Mensaje{} : dialogos.mensajes().back();
            // The list is sorted by description, so row 0 is "Lote A", which is group 2; the count
            // further down looks for that number.
            d->lstGrupos->item(0)->setCheckState(Qt::Checked);
            QTest::mouseClick(d->findChild<QPushButton*>("cmdAceptar"), Qt::LeftButton);
        });
    };
    responder(false);
    QTest::mouseClick(v->cmdEnviarAGrupo, Qt::LeftButton);
    EXPECT_EQ(vistos, QStringList({"Lote A", "Lote B"}));
    // Cancelling must leave the membership table empty, which also makes the single row counted
    // after the second run the work of that run.
    EXPECT_EQ(finca->contar("Grupos"), 0);
    EXPECT_TRUE(mensajes().isEmpty());

    EXPECT_EQ(titulo, "Lista grupos");

    responder(true);
    QTest::mouseClick(v->cmdEnviarAGrupo, Qt::LeftButton);
    EXPECT_EQ(finca->contar("Grupos", "IDGrupo = 2"), 1);
    EXPECT_EQ(sinGrupo.texto, "Debe seleccionar al menos un elemento de la lista.");
    EXPECT_EQ(sinGrupo.icono, Dialogos::SinIcono);
    EXPECT_EQ(mensajes(), QStringList({"Debe seleccionar al menos un elemento de la lista.",
                                       QString::fromUtf16(kMensajeEnviados)}));
    delete v;
}

TEST_F(FincaListadosTest, IncluidosEligeConDobleClicYCancelaConEscape)
{
    const qint32 a = animal("Canela"), b = animal("Aurora");
    finca->ejecutar("UPDATE Animales SET Presente = -1");
    finca->ejecutar("CREATE TABLE Incluidos (IDAnimal INTEGER, Confirmado BOOLEAN)");
    // Canela is entered twice and Aurora once, which tells one entry per row from one entry per
    // animal.
    finca->ejecutar("INSERT INTO Incluidos VALUES (?, -1), (?, -1), (?, -1)", {a, b, a});
    // A number that belongs to neither animal, so the choice made below is recognised by the
    // change.
    estadoListado().IDAnimalHistorial = 99;
    {
        frmIncluidos d(estadoListado());
        // One entry per row of the selection: Canela's two rows list her twice.
        ASSERT_EQ(d.lstIncluidos->count(), 3);
        EXPECT_EQ(d.lstIncluidos->item(0)->text(), "Aurora");
        EXPECT_EQ(d.lstIncluidos->item(2)->text(), "Canela");
        // Aceptar with nothing selected: said, and the dialog stays.
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        QStringList atrapados;
        // The observer writes into a local list by reference, so it is removed right after the
        // click, before the list goes out of scope.
        ControlErrores::setObservador([&](long numero, const QString& procedimiento, const QString& modulo) {
            atrapados << QString::number(numero) + u' ' + modulo + u'.' + procedimiento;
        });
        QTest::mouseClick(d.findChild<QPushButton*>("cmdAceptar"), Qt::LeftButton);
        ControlErrores::setObservador({});
        // The handler's own message, without an icon.
        EXPECT_EQ(atrapados, QStringList({"381 frmIncluidos.cmdAceptar_Click"}));
        EXPECT_EQ(mensajes(), QStringList({"No se selecciono Ningún Animal"}));
        EXPECT_EQ(dialogos.mensajes().back().icono, Dialogos::SinIcono);
        EXPECT_TRUE(d.isVisible());
        // Sorted by name the rows are Aurora, Canela, Canela, so row 1 is Canela and the double
        // click must store her number.
        const QRect r = d.lstIncluidos->visualItemRect(d.lstIncluidos->item(1));
        QTest::mouseClick(d.lstIncluidos->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(d.lstIncluidos->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_FALSE(d.isVisible());
        EXPECT_FALSE(d.bCancel);
        EXPECT_EQ(estadoListado().IDAnimalHistorial, a);
        EXPECT_FALSE(estadoListado().bListadoCancelado);
    }
    {
        frmIncluidos d(estadoListado());
        d.show();
        QTest::keyClick(d.lstIncluidos, Qt::Key_Escape);
        EXPECT_TRUE(d.bCancel);
        EXPECT_TRUE(estadoListado().bListadoCancelado);
        // Escape marks the listing as cancelled but keeps the animal chosen by the earlier dialog.
        EXPECT_EQ(estadoListado().IDAnimalHistorial, a);
    }
    // No animal met the criteria: Aceptar keeps the current animal.
    finca->ejecutar("DELETE FROM Incluidos");
    // The cancelled dialog left the flag set; it is cleared so that its state at the end tells
    // what Aceptar did with an empty list.
    estadoListado().bListadoCancelado = false;
    dialogos.limpiar();
    frmIncluidos d(estadoListado());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    ASSERT_EQ(d.lstIncluidos->count(), 0);
    // With no rows there is nothing to select, so Enter accepts at once. The message about a
    // missing selection belongs to a list that does have rows.
    QTest::keyClick(d.lstIncluidos, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.bCancel);
    EXPECT_FALSE(estadoListado().bListadoCancelado);
    EXPECT_EQ(estadoListado().IDAnimalHistorial, a);
    EXPECT_TRUE(mensajes().isEmpty());
}

// The present animals that cannot be read: the load reports it under its
// own name, and the list stays empty.
TEST_F(FincaListadosTest, IncluidosQueNoSeLeenVanAlManejadorDeLaCarga)
{
    const qint32 a = animal("Canela");
    finca->ejecutar("CREATE TABLE Incluidos (IDAnimal INTEGER, Confirmado BOOLEAN)");
    finca->ejecutar("INSERT INTO Incluidos VALUES (?, -1)", {a});
    // The load depends on this view, so dropping it makes the constructor's own read fail. The
    // observer has to be set before the dialog is built.
    finca->ejecutar("DROP VIEW sb_Presentes");
    QStringList atrapados;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        atrapados << modulo + u'.' + procedimiento;
    });
    frmIncluidos d(estadoListado());
    ControlErrores::setObservador({});
    EXPECT_EQ(atrapados, QStringList({"frmIncluidos.Form_Load"}));
    EXPECT_EQ(d.lstIncluidos->count(), 0);
}

TEST_F(FincaListadosTest, PropiedadesMuestraYRenombraUnListadoGuardado)
{
    // Three columns are selected but the dialog lists two: Raza and Peso vivo appear and IDAnimal
    // does not. The sort field is taken from ORDER BY, with its semicolon and line end dropped.
    ASSERT_TRUE(GuardarListado("Pesos", "SELECT [Raza], [Peso vivo], IDAnimal FROM Personalizado ORDER BY [Peso vivo];\r\n"));
    ASSERT_TRUE(GuardarListado("Otro", "SELECT [Nombre] FROM Personalizado;"));
    // The grouping is not part of the query; it is kept in a table of its own under the listing's
    // name, so a rename has to change both places.
    finca->ejecutar("INSERT INTO GruposPersonalizado (Listado, Campo) VALUES ('Pesos', 'Raza')");
    // The creation moment as a date reads as text: its time only when it has one.
    for (const auto& [creado, rotulo] : {std::pair{"2024-03-05 14:30:00", "05/03/2024 14:30:00"}, {"2024-03-05 00:00:00", "05/03/2024"}}) {
        finca->ejecutar(QStringLiteral("UPDATE VeskObjetos SET Creado = '%1' WHERE Nombre = 'p_Pesos'").arg(QLatin1String(creado)));
        // Built anew on each pass because the label is filled during construction. With a time of
        // 14:30:00 the text has date and time; at midnight it has the date alone.
        frmPropListados d("Pesos");
        EXPECT_EQ(d.lblFecha->text().toStdString(), rotulo);
    }
    {
        frmPropListados d("Pesos");
        EXPECT_EQ(d.windowTitle(), "Propiedades del listado Pesos");
        EsperarTamanoFijoTwips(&d, 0, 0);  // a fixed dialog border
        ASSERT_EQ(d.lstCampos->count(), 2);
        EXPECT_EQ(d.lstCampos->item(1)->text(), "Peso vivo");
        EXPECT_EQ(d.lstGrupos->item(0)->text(), "Raza");
        EXPECT_EQ(d.lstOrden->item(0)->text(), "Peso vivo");
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // The whole name is selected each time the box gets the focus.
        QApplication::setActiveWindow(&d);
        d.txtNombre->setFocus();
        QApplication::processEvents();
        // End drops the selection, so a name found selected after Tab and Shift+Tab was selected
        // by the focus coming back.
        QTest::keyClick(d.txtNombre, Qt::Key_End);
        EXPECT_TRUE(d.txtNombre->selectedText().isEmpty());
        QTest::keyClick(d.txtNombre, Qt::Key_Tab);
        ASSERT_FALSE(d.txtNombre->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QApplication::processEvents();
        ASSERT_TRUE(d.txtNombre->hasFocus());
        EXPECT_EQ(d.txtNombre->selectedText(), "Pesos");
        QTest::keyClick(&d, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(d.tabOpciones->currentIndex(), 1);
        // A taken name: refused, the current name back in the box.
        d.txtNombre->setFocus();
        d.txtNombre->selectAll();
        // The saved name is "Otro"; typing "otro" shows that names are compared without regard to
        // case.
        QTest::keyClicks(d.txtNombre, "otro");
        QTest::mouseClick(d.findChild<QPushButton*>("cmdAceptar"), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.txtNombre->text(), "Pesos");
        EXPECT_TRUE(mensajes().last().startsWith("Ya existe un listado"));
        // The keys stay on Aceptar; the name is given back, not selected.
        EXPECT_EQ(QApplication::focusWidget(), d.findChild<QPushButton*>("cmdAceptar"));
        EXPECT_TRUE(d.txtNombre->selectedText().isEmpty());
        // Any other failure goes to the handler and leaves the typed name.
        {
            // The trigger rejects the change in the grouping table, so the rename fails for a
            // reason other than a taken name.
            finca->ejecutar("CREATE TEMP TRIGGER rechazaGrupo BEFORE UPDATE ON GruposPersonalizado "
                            "BEGIN SELECT RAISE(ABORT, 'no'); END");
            TrampaEscuchada trampa({int(Dialogos::vbAbort)});
            d.txtNombre->selectAll();
            QTest::keyClicks(d.txtNombre, "Pesos nuevos");
            QTest::mouseClick(d.findChild<QPushButton*>("cmdAceptar"), Qt::LeftButton);
            EXPECT_EQ(trampa.atrapados, QStringList({"frmPropListados.cmdAceptar_Click"}));
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.txtNombre->text(), "Pesos nuevos");
            // The trigger is removed so that the next rename, made from the same dialog, can go
            // through.
            finca->ejecutar("DROP TRIGGER rechazaGrupo");
        }
        d.txtNombre->selectAll();
        QTest::keyClicks(d.txtNombre, "Pesos vivos");
        QTest::keyClick(d.txtNombre, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(d.renombrado());
    }
    // The old name is gone and the listing whose name was asked for in vain is untouched. The
    // failed attempt left nothing behind under "Pesos nuevos".
    EXPECT_EQ(basListados::ListadosGuardados(), QStringList({"Otro", "Pesos vivos"}));
    EXPECT_EQ(finca->contar("GruposPersonalizado", "Listado = 'Pesos vivos'"), 1);
}

TEST_F(FincaListadosTest, ParametrosDeMuestreoPidenTipoYQuienTomaLaMuestra)
{
    frmParametrosMuestreo d(estadoListado());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // Plain captions: neither button has an access key.
    EXPECT_EQ(d.findChild<QPushButton*>("cmdAceptar")->text(), QStringLiteral("Aceptar"));
    EXPECT_EQ(d.findChild<QPushButton*>("cmdCancelar")->text(), QStringLiteral("Cancelar"));
    // Both blank: only the first is asked for, and the keys stay on Aceptar.
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::mouseClick(d.findChild<QPushButton*>("cmdAceptar"), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), d.findChild<QPushButton*>("cmdAceptar"));
    QTest::keyClicks(d.txtTipoMuestra, "Leche");
    // Spaces alone count as missing, so with the sample type now filled in, the second message
    // asks for the person.
    QTest::keyClicks(d.txtRealizoToma, "  ");
    QTest::mouseClick(d.findChild<QPushButton*>("cmdAceptar"), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(mensajes(), QStringList({"Debe definir el tipo de muestra", "Debe diligenciar el nombre la persona que toma la muestra"}));
    d.txtRealizoToma->clear();
    QTest::keyClicks(d.txtRealizoToma, "Luis");
    d.Fecha3->setDate(QDate(2024, 5, 10));
    // The dialog asks under its heading and offers no spreadsheet: an
    // earlier listing's choice does not carry over.
    bool conEncabezado = false;
    for (const QLabel* l : d.findChildren<QLabel*>())
        conEncabezado = conEncabezado || l->text() == QStringLiteral("Introduzca los parámetros para la generación del listado.");
    EXPECT_TRUE(conEncabezado);
    EXPECT_EQ(d.findChild<QCheckBox*>("chkExcel"), nullptr);
    // Set as if left by an earlier listing, so that the false found after Aceptar is this dialog's
    // doing.
    estadoListado().bExportarExcel = true;
    QTest::mouseClick(d.findChild<QPushButton*>("cmdAceptar"), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(estadoListado().bExportarExcel);
    // The list has four places. This dialog fills the first with the sample type and the third
    // with the person, and leaves the other two empty.
    EXPECT_EQ(estadoListado().datosMuestreo, QStringList({"Leche", "", "Luis", ""}));
    const auto f = basFunciones::ObtenerFechasListados();
    EXPECT_EQ(f.Proyeccion, QDate(2024, 5, 10));
    // The single date serves as projection and as end of the period, while the start is the fixed
    // 1 January 1950.
    EXPECT_EQ(f.Final, QDate(2024, 5, 10));
    EXPECT_EQ(f.Inicial, QDate(1950, 1, 1));
    frmParametrosMuestreo otro(estadoListado());
    otro.show();
    QTest::keyClick(otro.txtTipoMuestra, Qt::Key_Escape);
    EXPECT_TRUE(estadoListado().bListadoCancelado);
    // Enter while Cancelar has the focus presses Cancelar, not the default.
    estadoListado().bListadoCancelado = false;
    frmParametrosMuestreo tercero(estadoListado());
    tercero.show();
    // Both texts are filled in, so Aceptar would succeed. That the earlier sample data are still
    // there afterwards shows that Enter pressed Cancelar.
    QTest::keyClicks(tercero.txtTipoMuestra, "Lana");
    QTest::keyClicks(tercero.txtRealizoToma, "Ana");
    auto* cancelar = tercero.findChild<QPushButton*>("cmdCancelar");
    cancelar->setFocus();
    QTest::keyClick(cancelar, Qt::Key_Return);
    EXPECT_FALSE(tercero.isVisible());
    EXPECT_TRUE(estadoListado().bListadoCancelado);
    EXPECT_EQ(estadoListado().datosMuestreo, QStringList({"Leche", "", "Luis", ""}));
    // Only blanks make a text missing: a no-break space is a sample type and a sampler.
    frmParametrosMuestreo cuarto(estadoListado());
    cuarto.show();
    QTest::keyClicks(cuarto.txtTipoMuestra, QStringLiteral("\u00A0"));
    QTest::keyClicks(cuarto.txtRealizoToma, QStringLiteral(" \u00A0 "));
    cuarto.Fecha3->setDate(QDate(2024, 5, 10));
    // Earlier messages are cleared so that the empty list checked after the click speaks for this
    // dialog alone.
    dialogos.limpiar();
    QTest::mouseClick(cuarto.findChild<QPushButton*>("cmdAceptar"), Qt::LeftButton);
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
    EXPECT_FALSE(cuarto.isVisible());
    // The text is stored as typed: the ordinary spaces around the no-break space are kept,
    // although they are ignored when deciding whether something was entered.
    EXPECT_EQ(estadoListado().datosMuestreo, QStringList({QStringLiteral("\u00A0"), "", QStringLiteral(" \u00A0 "), ""}));
}

// Enter, for the default Aceptar, while the cursor is still in the
// projection date: an emptied box or a text that is no date is refused by
// the date box itself; nothing is stored and the dialog stays open.
TEST_F(FincaListadosTest, UnaFechaDeMuestreoVaciaOMalEscritaNoSeGuarda)
{
    // A known period to compare with: if the refused date were stored, its end would no longer be
    // 1 January 2000.
    basFunciones::GuardarFechasListados(QDate(2000, 1, 1), QDate(2000, 1, 1), QDate(2000, 1, 1));
    for (const char* tecleado : {"", "45/13/2024"}) {
        SCOPED_TRACE(tecleado);
        dialogos.limpiar();
        frmParametrosMuestreo d(estadoListado());
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // The two texts are filled in first, so the date is the one thing left to refuse and
        // exactly one message is expected.
        QTest::keyClicks(d.txtTipoMuestra, "Leche");
        QTest::keyClicks(d.txtRealizoToma, "Luis");
        d.Fecha3->setFocus();
        d.Fecha3->selectAll();
        QTest::keyClick(d.Fecha3, Qt::Key_Backspace);
        QTest::keyClicks(d.Fecha3, QString::fromUtf8(tecleado));
        QTest::keyClick(d.Fecha3, Qt::Key_Return);
        (void)QTest::qWaitFor([&] { return !dialogos.mensajes().empty() || !d.isVisible(); }, 10000);
        EXPECT_TRUE(d.isVisible());
        const std::vector<Dialogos::Mensaje> vistos = dialogos.mensajes();
        ASSERT_EQ(vistos.size(), 1u) << mensajes().join(u'|').toStdString();
        if (*tecleado == 0) {
            EXPECT_EQ(vistos.front().texto, QStringLiteral("Falta la fecha de Fecha de proyección."));
        }
        EXPECT_EQ(basFunciones::ObtenerFechasListados().Final, QDate(2000, 1, 1));
        // The dialog is destroyed at the end of each pass with the box still in use, so a valid
        // date is put back in it first.
        d.Fecha3->setDate(QDate(2024, 5, 10));
    }
}

TEST_F(FincaListadosTest, UnPeriodoDeMuestreoQueNoSeGuardaVaALaTrampaDeAceptar)
{
    // The typed data are valid, so the failure comes from writing the period and is reported under
    // the button's name.
    finca->ejecutar("DROP TABLE FechasListados");
    TrampaEscuchada trampa({Dialogos::vbIgnore});
    frmParametrosMuestreo d(estadoListado());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTest::keyClicks(d.txtTipoMuestra, "Leche");
    QTest::keyClicks(d.txtRealizoToma, "Luis");
    // The period is written under the hourglass, which goes when it fails.
    bool conEspera = false;
    // This observer fills trampa.atrapados itself and also samples the pointer at the moment the
    // failure is reported, which cannot be seen once the click has returned.
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        trampa.atrapados << modulo + u'.' + procedimiento;
        conEspera = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    QTest::mouseClick(d.findChild<QPushButton*>("cmdAceptar"), Qt::LeftButton);
    EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("frmParametrosMuestreo.cmdAceptar_Click")});
    EXPECT_TRUE(conEspera);
    // A null pointer here means that the hourglass was taken off after the failure as well.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(trampa.dialogos.colasVacias());
}

TEST_F(FincaListadosTest, MostrarFrmListadoConGuardarYSuComportamiento)
{
    const QString carpeta = testenv::newTempDir();
    ASSERT_TRUE(EscribirPagina(carpeta + "/tablero.htm", "<html><body><p id='x'>tablero</p></body></html>"));
    WebBrowser* guardado = nullptr;
    // The last argument is what Guardar does: it is called with the window's browser. It keeps a
    // reference to guardado, which is declared earlier and lives until the window has been
    // unloaded.
    frmListado* v = basListados::MostrarFrmListado(true, "Tablero", "file://" + carpeta + "/tablero.htm",
                                                    [&guardado](WebBrowser* b) { guardado = b; });
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), "Tablero");
    EXPECT_FALSE(v->cmdGuardar->isHidden());
    EXPECT_TRUE(v->cmdEnviarAGrupo->isHidden());
    EXPECT_EQ(v->webListado->Document()->getElementById("x")->innerText(), "tablero");
    EXPECT_EQ(PaginaSeguida::actual(), v->webListado->Document());
    QTest::mouseClick(v->cmdGuardar, Qt::LeftButton);
    // The action receives the browser of this very window, so it can save the page on show without
    // looking for the current window.
    EXPECT_EQ(guardado, v->webListado);
    WindowManager::instancia().descargar(v);
}

}  // namespace
