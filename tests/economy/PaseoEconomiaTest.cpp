// Walks: the economy's reports and listings from the ribbon, with keys as a
// farmer meets them, behind the economy password asked once per farm.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/Paseo.h"

#include "FincaEconomia.h"

#include "core/AppPaths.h"
#include "core/Reloj.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/frmEconomiaCrearClave.h"
#include "economy/frmActividades.h"
#include "economy/frmEconoWeb.h"
#include "economy/frmPeriodoListado.h"
#include "economy/frmProyeccion.h"
#include "shell/frmPrincipal.h"

#include <QFile>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

namespace {

using paseo::Paseo;

// The economy page windows shown, newest last.
QList<frmEconoWeb*> ventanas(Paseo& p)
{
    QList<frmEconoWeb*> r;
    // findChildren also returns hidden windows, and a closed one may remain a child until it is
    // destroyed, so only the visible ones count.
    for (frmEconoWeb* w : p.principal().findChildren<frmEconoWeb*>())
        if (w->isVisible())
            r << w;
    return r;
}

// A date typed over the one shown.
void teclearFecha(CajaFecha* caja, const char* fecha)
{
    // The click gives the box the focus and Ctrl+A selects its whole text, so the typing replaces
    // the old date instead of mixing with it. Tab then leaves the box before the caller presses a
    // button.
    Paseo::clic(caja);
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(QString::fromLatin1(fecha));
    Paseo::tecla(Qt::Key_Tab);
}

// Three commands run on one open farm. Only the first has an answer prepared for the password
// window, so the later ones must get by without it.
TEST(PaseoEconomia, ElInformePorActividadLosListadosYElGeneralPidenLaClaveUnaVez)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("EconomiaActividad.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // The farm has to be open by now, because the data goes in through the connection of the open
    // farm.
    fincaeconomia::sembrar(fincaprueba::conexion());
    // The ten categories are shared out between the two activities, odd numbers to 1 and even
    // numbers to 2, so each activity has categories of its own to report on.
    fincaprueba::conexion().execute(QStringLiteral(
        "INSERT INTO CategoriasActividad (IDActividad, IDCategoria) VALUES (1, 1), (1, 3), (1, 5), (1, 7), (1, 9),"
        " (2, 2), (2, 4), (2, 6), (2, 8), (2, 10)"));
    // A page left by an earlier run must not be taken for the report this walk is about to make.
    QFile::remove(AppPaths::programFolder() + QStringLiteral("/Economia.htm"));

    // 1315: the economy's new password, then Leche and Carne ticked with
    // Space, the projection typed, and Aceptar.
    p.alAparecer(QStringLiteral("Password Economía"), [](QWidget* w) {
        auto* d = qobject_cast<frmEconomiaCrearClave*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        Paseo::clic(d->txtPassword);
        Paseo::escribir(QStringLiteral("Ovejas-2024"));
        // Tab moves on to the second box, as a new password has to be typed twice alike.
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QStringLiteral("Ovejas-2024"));
        Paseo::tecla(Qt::Key_Return);
    });
    // Kept outside the handler so that the title can still be checked once the dialog has gone.
    QString actividades;
    p.alAparecer(QStringLiteral("activities"), [&actividades](QWidget* w) {
        auto* d = qobject_cast<frmActividades*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        actividades = d->windowTitle();
        ASSERT_EQ(d->ListActividades->count(), 2);
        // The click puts the focus on the first activity. Space ticks it, Down moves to the second
        // and Space ticks that one too.
        Paseo::clicCelda(d->ListActividades, 0, 0);
        Paseo::tecla(Qt::Key_Space);
        Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Space);
        teclearFecha(d->dtpProyeccion, "15/03/2024");
        Paseo::captura(QStringLiteral("economia_frmActividades"), d);
        Paseo::clicBoton(QStringLiteral("Aceptar"), d);
    });
    // This one command brings up two dialogs, the password and then the activities, which the two
    // handlers above answer.
    p.pulsar(1315);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(actividades, QStringLiteral("Informe por actividad"));
    ASSERT_TRUE(Paseo::esperar([&] { return ventanas(p).size() == 1; }));
    frmEconoWeb* porActividad = ventanas(p).back();
    EXPECT_EQ(porActividad->windowTitle(), QStringLiteral("Economia"));
    // The page loads on its own time, so its document is read only after the load has ended.
    ASSERT_TRUE(porActividad->webEconomia->esperarCarga());
    EXPECT_TRUE(porActividad->webEconomia->Document()->body()->innerHTML().contains(QStringLiteral("Carne")));
    porActividad->window()->showMaximized();
    Paseo::asentar();
    Paseo::captura(QStringLiteral("economia_por_actividad"), &p.principal());

    // 1314 while the farm stays open: no password, the general report.
    QString proyeccion;
    // The size is taken while the dialog is up and compared after it has closed.
    QSize tamProyeccion;
    p.alAparecer(QStringLiteral("projection date"), [&proyeccion, &tamProyeccion](QWidget* w) {
        auto* d = qobject_cast<frmProyeccion*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        proyeccion = d->windowTitle();
        tamProyeccion = d->size();
        teclearFecha(d->dtpProyeccion, "15/03/2024");
        Paseo::clicBoton(QStringLiteral("Aceptar"), d);
    });
    p.pulsar(1314);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(proyeccion, QStringLiteral("Fecha de proyección"));
    // At 96 dots per inch a pixel is 15 twips: 4410 / 15 = 294 wide, and 2220 / 15 = 148 high.
    EXPECT_GE(tamProyeccion.width(), 294);  // 4410 x 2220 twips at least
    EXPECT_GE(tamProyeccion.height(), 148);
    // The activity report is still open, so the general one makes two and is the last in the list.
    ASSERT_TRUE(Paseo::esperar([&] { return ventanas(p).size() == 2; }));
    frmEconoWeb* general = ventanas(p).back();
    ASSERT_TRUE(general->webEconomia->esperarCarga());
    EXPECT_TRUE(general->webEconomia->Document()->getElementById(QStringLiteral("Economia General-P y G")));
    general->window()->showMaximized();
    Paseo::asentar();
    Paseo::captura(QStringLiteral("economia_general"), &p.principal());

    // 1311, still unlocked: the expense listing's dialog stays beside the
    // main window; Carne's expenses of the year.
    p.pulsar(1311);
    frmPeriodoListado* d = nullptr;
    // This dialog is not modal, so the command returns at once and no handler is needed. It is a
    // window of its own, looked for among the top-level ones instead of the main window's
    // children.
    ASSERT_TRUE(Paseo::esperar([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmPeriodoListado*>(w); f && f->isVisible())
                d = f;
        return d != nullptr;
    }));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Egresos"));
    EXPECT_FALSE(d->isModal());
    // Keys go to the active window, so typing waits until the dialog is that window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    // Equal smallest and largest sizes mean that the dialog cannot be resized.
    EXPECT_EQ(d->minimumSize(), d->maximumSize());  // a fixed border
    teclearFecha(d->dtpFechaIni, "01/01/2024");
    teclearFecha(d->dtpFechaFin, "15/03/2024");
    // A text that only begins like an activity stays as typed.
    Paseo::clic(d->cboActividad);
    // "Car" begins "Carne". A box that completes while typing would turn it into that activity on
    // Tab and list something the farmer did not ask for.
    Paseo::escribir(QStringLiteral("Car"));
    Paseo::tecla(Qt::Key_Tab);
    EXPECT_EQ(d->cboActividad->currentText(), QStringLiteral("Car"));
    // 1311 again: the same dialog comes forward over the last 30 days, the
    // activity as typed; no second one opens.
    p.pulsar(1311);
    Paseo::asentar();
    // Every visible dialog of this type is gathered, not just the first, so that a second one
    // would be noticed.
    QList<frmPeriodoListado*> abiertos;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmPeriodoListado*>(w); f && f->isVisible())
            abiertos << f;
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_EQ(abiertos.front(), d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Egresos"));
    // The clock is not fixed in this walk, so the expected dates come from Reloj as well. The
    // dates typed before must be gone, unlike the activity's text.
    EXPECT_EQ(d->dtpFechaIni->date(), Reloj::Hoy().addDays(-30));
    EXPECT_EQ(d->dtpFechaFin->date(), Reloj::Hoy());
    EXPECT_EQ(d->cboActividad->currentText(), QStringLiteral("Car"));
    // Typed once more, because the second press of the command put its own period in their place.
    teclearFecha(d->dtpFechaIni, "01/01/2024");
    teclearFecha(d->dtpFechaFin, "15/03/2024");
    Paseo::clic(d->cboActividad);
    // "Car" is still in the box; selecting it lets "Carne" replace it.
    d->cboActividad->lineEdit()->selectAll();
    Paseo::escribir(QStringLiteral("Carne"));
    Paseo::clicBoton(QStringLiteral("Aceptar"), d);
    ASSERT_TRUE(Paseo::esperar([&] { return ventanas(p).size() == 3; }));
    frmEconoWeb* listado = ventanas(p).back();
    ASSERT_TRUE(listado->webEconomia->esperarCarga());
    // The address shows that the window holds the expense page and not another listing.
    EXPECT_TRUE(listado->webEconomia->LocationURL().endsWith(QStringLiteral("/Egresos.htm")));
    const QString html = listado->webEconomia->Document()->body()->innerHTML();
    EXPECT_TRUE(html.contains(QStringLiteral("Arriendo"))) << html.toStdString();

    // "Cerrar" closes one window, the others stay.
    Paseo::clicBoton(QStringLiteral("Cerrar"), listado);
    // Three windows were open, so closing the listing leaves the two reports.
    EXPECT_TRUE(Paseo::esperar([&] { return ventanas(p).size() == 2; }));
    // The economy stays unlocked after one of its windows is closed.
    EXPECT_TRUE(p.principal().bAutenticadoEconomia);
}

// The open listing dialogs of the economy.
QList<frmPeriodoListado*> dialogosListado()
{
    QList<frmPeriodoListado*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmPeriodoListado*>(w); f && f->isVisible())
            r << f;
    return r;
}

// Both commands share one dialog, which is not modal for expenses and modal for income. The walk
// goes from one to the other while it is open, and then opens the income one from nothing.
TEST(PaseoEconomia, IngresosYEgresosSonUnSoloDialogo)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("EconomiaDialogo.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    fincaeconomia::sembrar(fincaprueba::conexion());
    p.alAparecer(QStringLiteral("Password Economía"), [](QWidget* w) {
        auto* d = qobject_cast<frmEconomiaCrearClave*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        Paseo::clic(d->txtPassword);
        Paseo::escribir(QStringLiteral("Ovejas-2024"));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QStringLiteral("Ovejas-2024"));
        Paseo::tecla(Qt::Key_Return);
    });

    // 1311: "Egresos" stays open beside the main window, a date typed.
    p.pulsar(1311);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([] { return dialogosListado().size() == 1; }));
    frmPeriodoListado* egresos = dialogosListado().front();
    EXPECT_EQ(egresos->windowTitle(), QStringLiteral("Egresos"));
    EXPECT_FALSE(egresos->isModal());
    ASSERT_TRUE(QTest::qWaitForWindowActive(egresos));
    // This date is typed only to be lost: the income command must put its own period over it.
    teclearFecha(egresos->dtpFechaIni, "01/01/2024");

    // 1310 meanwhile: the same dialog becomes "Ingresos" over the last 30
    // days and holds the main window; "Cancelar" closes the one dialog.
    QPointer<frmPeriodoListado> mismo = egresos;
    // The checks on the changed dialog run inside the handler, so this flag shows that they ran at
    // all.
    bool visto = false;
    p.alAparecer(QStringLiteral("Ingresos"), [&](QWidget* w) {
        visto = true;
        // Compared through a QPointer, which turns null if the dialog is destroyed, so a new
        // dialog in its place would not match.
        EXPECT_EQ(w, mismo.data());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Ingresos"));
        EXPECT_TRUE(w->isModal());
        EXPECT_EQ(dialogosListado().size(), 1);
        auto* d = qobject_cast<frmPeriodoListado*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->dtpFechaIni->date(), Reloj::Hoy().addDays(-30));
        EXPECT_EQ(d->dtpFechaFin->date(), Reloj::Hoy());
        // The dialog is modal by now, so it has to be closed from within the handler for the
        // command to end.
        Paseo::clicBoton(QStringLiteral("Cancelar"), d);
    });
    p.pulsar(1310);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(visto);
    EXPECT_TRUE(Paseo::esperar([] { return dialogosListado().isEmpty(); }));

    // 1310 with none open: a modal "Ingresos" of its own.
    p.alAparecer(QStringLiteral("Ingresos again"), [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Ingresos"));
        EXPECT_TRUE(w->isModal());
        Paseo::clicBoton(QStringLiteral("Cancelar"), w);
    });
    p.pulsar(1310);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(Paseo::esperar([] { return dialogosListado().isEmpty(); }));
}

// A listing whose read fails: the handler's answer acts on that read alone
// and the window shows the page as written (going on, the headings and a
// total of 0; retrying, the movements read again).
TEST(PaseoEconomia, UnListadoCuyaLecturaFallaSeMuestraComoSeEscribio)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("EconomiaLecturaFallida.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    fincaeconomia::sembrar(fincaprueba::conexion());
    p.alAparecer(QStringLiteral("Password Economía"), [](QWidget* w) {
        auto* d = qobject_cast<frmEconomiaCrearClave*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        Paseo::clic(d->txtPassword);
        Paseo::escribir(QStringLiteral("Ovejas-2024"));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QStringLiteral("Ovejas-2024"));
        Paseo::tecla(Qt::Key_Return);
    });
    // Each answer is paired with whether the page ends up with rows: skipping the failed read
    // leaves none, and reading again brings them back.
    const struct {
        const char* boton;
        bool conFilas;
    } casos[] = {{"Omitir", false}, {"Reintentar", true}};
    // The listings are left open between rounds, so the expected number of windows goes from 1 to
    // 2.
    int abiertas = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.boton);
        p.pulsar(1311);
        ASSERT_TRUE(p.esperarRespuestas());
        ASSERT_TRUE(Paseo::esperar([] { return dialogosListado().size() == 1; }));
        frmPeriodoListado* d = dialogosListado().front();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        teclearFecha(d->dtpFechaIni, "01/01/2024");
        teclearFecha(d->dtpFechaFin, "15/03/2024");
        QStringList informados;
        {
            // The read is refused only while this object lives. It is created after the dialog is
            // filled in and goes at the end of the block, so the refusal falls on the listing that
            // Aceptar starts.
            fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("Economia"));
            p.responder(QStringLiteral("Error"), QString::fromLatin1(caso.boton));
            Paseo::clicBoton(QStringLiteral("Aceptar"), d);
            ASSERT_TRUE(p.esperarRespuestas());
            // Copied out here because rechazo and its list end with the block.
            informados = rechazo.informados;
        }
        // One report is expected for either answer; after Reintentar the second read has to
        // succeed, or there would be two.
        EXPECT_EQ(informados, QStringList{QStringLiteral("frmEconomia.ListadoEconomia")});
        ++abiertas;
        ASSERT_TRUE(Paseo::esperar([&] { return ventanas(p).size() == abiertas; }));
        frmEconoWeb* listado = ventanas(p).back();
        ASSERT_TRUE(listado->webEconomia->esperarCarga());
        EXPECT_TRUE(listado->webEconomia->LocationURL().endsWith(QStringLiteral("/Egresos.htm")));
        const QString html = listado->webEconomia->Document()->body()->innerHTML();
        EXPECT_TRUE(html.contains(QStringLiteral("Total"))) << html.toStdString();
        // The total stands on both pages, so it is this expense of the seeded data that tells a
        // page with movements from one without.
        EXPECT_EQ(html.contains(QStringLiteral("Arriendo")), caso.conFilas) << html.toStdString();
    }
}

}  // namespace
