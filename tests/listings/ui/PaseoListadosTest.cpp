// Walks: the listing options from the ribbon, and a coded listing from its
// period dialog to its window, with keys and clicks.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/db/Connection.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "listings/frmListado.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/OpcionesListado.h"
#include "listings/pipeline/basListados.h"
#include "shell/CommandDispatcher.h"
#include "shell/Ribbon.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QFile>

namespace {

using paseo::Paseo;

// Command number handed to p.pulsar; it brings up the "Opciones" dialog.
constexpr int kAjustarListado = 1449;
constexpr int kInventario = 808;
constexpr int kTrazabilidad = 815;  // Población → Listados → traceability  // Población → Listados → inventory (code 1)

// Each test opens its farm under a file name of its own. Callers ask for fincaprueba::conexion()
// only after this, once the farm is open.
void abrirFinca(Paseo& p, const QString& nombre)
{
    EXPECT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(nombre)));
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

// Visits the dialog twice: a refused 0 followed by Cancelar must leave the default, and 40
// followed by Aceptar must be stored.
TEST(PaseoListados, AjustarListadoGuardaLasFilasTecleadas)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Opciones.fin"));
    p.alAparecer(QStringLiteral("Opciones"), [&p](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Opciones"));
        // The hourglass is the main window's; the dialog keeps its pointer.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The wait cursor is set on the main window itself and not as an application override; the
        // check after the dialog closes expects the arrow back.
        EXPECT_EQ(p.principal().cursor().shape(), Qt::WaitCursor);
        auto* filas = w->findChild<QLineEdit*>(QStringLiteral("txtFilasListado"));
        ASSERT_NE(filas, nullptr);
        Paseo::clic(filas);
        Paseo::escribir(QStringLiteral("0"));
        Paseo::clicBoton(QStringLiteral("Aplicar"), w);
        // Refused: the dialog stays open; Cancelar closes it storing nothing.
        EXPECT_TRUE(w->isVisible());
        Paseo::clicBoton(QStringLiteral("Cancelar"), w);
    });
    // The message comes up while the dialog's handler is still running, inside pulsar, so its
    // answer has to be queued before the command is pressed.
    p.responder(basListados::kMensajeFilas);
    p.pulsar(kAjustarListado);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(basListados::FilasPorListado(), basListados::kFilasPorDefecto);
    EXPECT_EQ(p.principal().cursor().shape(), Qt::ArrowCursor);

    // The text names the step and need not be the window's title: this is the same dialog, whose
    // title is "Opciones".
    p.alAparecer(QStringLiteral("Opciones again"), [](QWidget* w) {
        auto* filas = w->findChild<QLineEdit*>(QStringLiteral("txtFilasListado"));
        Paseo::clic(filas);
        Paseo::escribir(QStringLiteral("40"));
        // No default button: Enter in the box presses none; on Aceptar it does.
        Paseo::tecla(Qt::Key_Return);
        EXPECT_TRUE(w->isVisible());
        auto* aceptar = w->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        // Tabs until Aceptar has the focus. It also ends when nothing has the focus, when the
        // window closes or when the focus is back at the first box, so a button missing from the
        // tab order cannot loop for ever.
        while (Paseo::foco() != aceptar && Paseo::foco() != nullptr && w->isVisible()) {
            Paseo::tecla(Qt::Key_Tab);
            if (Paseo::foco() == filas)
                break;  // round the window without reaching it
        }
        EXPECT_EQ(Paseo::foco(), aceptar);
        // Without the focus on Aceptar the expectation above has already failed; the click still
        // closes the dialog so that the run can end.
        if (Paseo::foco() == aceptar)
            Paseo::tecla(Qt::Key_Return);
        else
            Paseo::clic(aceptar);
    });
    p.pulsar(kAjustarListado);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(basListados::FilasPorListado(), 40);
}

TEST(PaseoListados, UnListadoSinEscritorAvisaYUnoConEscritorAbreSuVentana)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Listado.fin"));
    db::Connection& c = fincaprueba::conexion();
    // Canela goes in before Bruno, so the "Bruno Canela" expected at the end shows the order by
    // name and not the order of insertion.
    c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Presente) VALUES ('Canela', -1, -1), ('Bruno', 0, -1)"));

    // A listing without a writer says so and opens nothing.
    basListados::QuitarEscritores();
    // The answer to the message is queued before Enter is pressed, because accepting the period is
    // what leads to the message.
    p.alAparecer(QStringLiteral("Período de proyección"), [&p](QWidget*) {
        p.responder(QStringLiteral("Este listado aún no está disponible en esta versión."));
        Paseo::tecla(Qt::Key_Return);
    });
    EXPECT_EQ(basListados::PasosListados(1), basListados::Fin::SinPagina);
    ASSERT_TRUE(p.esperarRespuestas());

    // The writer runs inside PasosListados, when Personalizado already holds the chosen animals.
    // It adds its table after the heading and closes BODY and HTML itself.
    basListados::RegistrarEscritor(1, [&c](int) {
        QString html = basListados::Encabezado(c, QDate(2024, 1, 1), true, {});
        db::Statement st = c.prepare(QStringLiteral("SELECT Nombre FROM Personalizado ORDER BY rowid"));
        html += QStringLiteral("<table class='tablaListado' id='datos'>");
        // Names are free text, so they are escaped; a "<" in one would otherwise be read as
        // markup.
        while (st.next())
            html += QStringLiteral("<tr><td>%1</td></tr>").arg(basListados::EscaparHtml(st.value(0).toString()));
        html += QStringLiteral("</table></BODY></HTML>");
        return basListados::EscribirPagina(basListados::RutaInforme(), html);
    });
    p.alAparecer(QStringLiteral("Período de proyección"), [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Período de proyección"));
        Paseo::tecla(Qt::Key_Return);
    });
    EXPECT_EQ(basListados::PasosListados(1), basListados::Fin::Mostrado);
    ASSERT_TRUE(p.esperarRespuestas());
    basListados::frmListado* ventana = nullptr;
    // Polls until a listing window is visible and keeps its pointer for the checks below; a loaded
    // but hidden window does not count.
    ASSERT_TRUE(Paseo::esperar([&] {
        for (QWidget* w : WindowManager::instancia().cargadas())
            if (auto* l = qobject_cast<basListados::frmListado*>(w); l && l->isVisible())
                ventana = l;
        return ventana != nullptr;
    }));
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Inventario por Animal"));
    const auto tabla = ventana->webListado->Document()->getElementById(QStringLiteral("datos"));
    ASSERT_TRUE(tabla);
    // simplified() turns the breaks between rows into single spaces, so the text can be compared
    // as one string.
    EXPECT_EQ(tabla->innerText().simplified(), QStringLiteral("Bruno Canela"));
    Paseo::captura(QStringLiteral("listado-inventario"), WindowManager::marco(ventana));
    // There is no fixture to clear the registry here, and the writer refers to this test's
    // connection, so the test removes it itself.
    basListados::QuitarEscritores();
}

// The animal history: the farmer picks the animal in "Animales incluidos"
// with the arrow keys; from the custom listing's window the listed
// animals go to a group ticked with the space bar.
TEST(PaseoListados, HistorialDeUnAnimalYEnvioAGrupo)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Historial.fin"));
    db::Connection& c = fincaprueba::conexion();
    // The ids are fixed and run against the order of the names: Aurora is first in the list with
    // id 2, Canela second with id 1. Taking the wrong row therefore shows up in the id.
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES "
                             "(1, 'Canela', -1, -1), (2, 'Aurora', -1, -1)"));
    c.execute(QStringLiteral("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (7, 'Ordeño de la tarde')"));
    // Starts at 0, which is neither animal's id, so a writer that was never called cannot pass for
    // a right choice.
    qint32 historial = 0;
    basListados::RegistrarEscritor(2, [&historial](int) {
        // The chosen animal reaches the writer through the shared listing state and not through
        // its argument, so it is copied while the page is being written.
        historial = basListados::estadoListado().IDAnimalHistorial;
        return basListados::EscribirPagina(basListados::RutaInforme(), QStringLiteral("<p>historial</p>"));
    });
    p.alAparecer(QStringLiteral("Período de proyección"), [](QWidget*) { Paseo::tecla(Qt::Key_Return); });
    p.alAparecer(QStringLiteral("Animales incluidos"), [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Animales incluidos"));
        Paseo::clic(w->findChild<QListWidget*>(QStringLiteral("lstIncluidos")));
        // Home sets the first row whatever row the click landed on; Down then moves from Aurora to
        // Canela.
        Paseo::tecla(Qt::Key_Home);
        Paseo::tecla(Qt::Key_Down);  // Aurora, then Canela
        Paseo::tecla(Qt::Key_Return);
    });
    EXPECT_EQ(basListados::PasosListados(2), basListados::Fin::Mostrado);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(historial, 1);

    // The custom listing's window, as its wizard leaves it.
    basListados::RegistrarEscritor(35, [](int) {
        return basListados::EscribirPagina(basListados::RutaInforme(), QStringLiteral("<p>personalizado</p>"));
    });
    // The listing state is shared between runs, so the flag is cleared here before a window is
    // expected as the output.
    basListados::estadoListado().bExportarExcel = false;
    // GenerarListado is called directly, without the steps of PasosListados, so the test builds
    // the table of chosen animals by hand. The CREATE fails if a Personalizado is still there.
    c.execute(QStringLiteral("CREATE TABLE Personalizado AS SELECT IDAnimal AS Animal, Nombre FROM Animales"));
    ASSERT_EQ(basListados::GenerarListado(35), basListados::Salida::Ventana);
    auto* v = qobject_cast<basListados::frmListado*>(basListados::estadoListado().fListadoActual);
    ASSERT_NE(v, nullptr);
    // GenerarListado leaves the window in fListadoActual, and this call puts it on screen; the
    // send button is clicked only once it is visible.
    basListados::ventanas()->MostrarVentana(basListados::estadoListado());
    ASSERT_TRUE(Paseo::esperar([v] { return v->isVisible(); }));
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Personalizado"));
    p.alAparecer(QStringLiteral("Lista grupos"), [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Lista grupos"));
        // The buttons' captions as designed, without an access letter.
        EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("cmdAceptar"))->text(), QStringLiteral("Aceptar"));
        EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("cmdCancelar"))->text(), QStringLiteral("Cancelar"));
        Paseo::clic(w->findChild<QListWidget*>(QStringLiteral("lstGrupos")));
        Paseo::tecla(Qt::Key_Home);
        Paseo::tecla(Qt::Key_Space);
        Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    // Queued after the group dialog and before the click, since the message follows the acceptance
    // of the groups.
    p.responder(QStringLiteral("Animales enviados a grupo(s) satisfactoriamente."));
    Paseo::clicBoton(QStringLiteral("Enviar a grupo"), v);
    ASSERT_TRUE(p.esperarRespuestas());
    // One row for each animal in Personalizado: Canela and Aurora make 2.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Grupos WHERE IDGrupo = 7")).toInt(), 2);
    basListados::QuitarEscritores();
}

// The sample-taking listing: the farmer types the sampling data, Tab from
// box to box, and the page carries them in its head.
TEST(PaseoListados, TomaDeMuestrasConSusDatosTecleados)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Muestras.fin"));
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Presente) VALUES ('Canela', -1, -1)"));
    // Reads the four sampling texts by position, so datosMuestreo must hold at least four entries
    // when the writer runs.
    basListados::RegistrarEscritor(64, [&c](int) {
        const auto& d = basListados::estadoListado().datosMuestreo;
        return basListados::EscribirPagina(
            basListados::RutaInforme(),
            basListados::EncabezadoTomaMuestra(c, QDate(2024, 1, 1), {d[0], d[1], d[2], d[3]}, true, {}) +
                QStringLiteral("</BODY></HTML>"));
    });
    p.alAparecer(QStringLiteral("Parámetros Listado de Muestreo"), [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Parámetros Listado de Muestreo"));
        Paseo::clic(w->findChild<QLineEdit*>(QStringLiteral("txtTipoMuestra")));
        Paseo::escribir(QStringLiteral("Sangre"));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QStringLiteral("Brucelosis"));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QStringLiteral("Ana"));
        // Enter accepts from the third box, so the fourth text is never typed and is expected as
        // an empty string below, not as a missing entry.
        Paseo::tecla(Qt::Key_Return);
    });
    EXPECT_EQ(basListados::ListaTomaMuestras(), basListados::Fin::Mostrado);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(basListados::estadoListado().datosMuestreo, QStringList({"Sangre", "Brucelosis", "Ana", ""}));
    auto* v = qobject_cast<basListados::frmListado*>(basListados::estadoListado().fListadoActual);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(Paseo::esperar([v] { return v->isVisible(); }));
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Toma de muestras"));
    EXPECT_TRUE(v->webListado->Document()->body()->innerText().contains(QStringLiteral("Brucelosis")));
    basListados::QuitarEscritores();
}

// A run cancelled in the criteria wizard leaves the sampling dialog as it
// was: the next run shows the texts and the date typed before; once the
// page is written, a new run starts afresh.
TEST(PaseoListados, TomaDeMuestrasCanceladaEnLosCriteriosGuardaLoTecleado)
{
    // Runs the listing three times: cancelled in the criteria, then completed, then opened once
    // more to see the boxes empty.
    Paseo p;
    abrirFinca(p, QStringLiteral("MuestrasOtraVez.fin"));
    fincaprueba::conexion().execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Presente) VALUES ('Canela', -1, -1)"));
    basListados::RegistrarEscritor(64, [](int) {
        return basListados::EscribirPagina(basListados::RutaInforme(), QStringLiteral("<HTML><BODY>Muestras</BODY></HTML>"));
    });
    p.alAparecer(QStringLiteral("Parámetros Listado de Muestreo, primera vez"), [](QWidget* w) {
        Paseo::clic(w->findChild<QLineEdit*>(QStringLiteral("txtTipoMuestra")));
        Paseo::escribir(QStringLiteral("Sangre"));
        Paseo::tecla(Qt::Key_Tab);
        // The second Tab skips one box, so "Ana" lands in txtRealizoToma, where the next run looks
        // for it.
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QStringLiteral("Ana"));
        w->findChild<CajaFecha*>(QStringLiteral("Fecha3"))->setDate(QDate(2024, 1, 15));
        // Ticking the filter is what brings up the criteria wizard after Aceptar; the step queued
        // next cancels it with Escape.
        Paseo::clic(w->findChild<QCheckBox*>(QStringLiteral("chkFiltro")));
        Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    p.alAparecer(QStringLiteral("criterios, cancelados"), [](QWidget*) { Paseo::tecla(Qt::Key_Escape); });
    EXPECT_EQ(basListados::ListaTomaMuestras(), basListados::Fin::Cancelado);
    ASSERT_TRUE(p.esperarRespuestas());

    p.alAparecer(QStringLiteral("Parámetros Listado de Muestreo, otra vez"), [](QWidget* w) {
        // Looks at one text first. If it was lost, the dialog is cancelled and the remaining
        // checks are skipped, so the run still ends.
        const bool guardado = w->findChild<QLineEdit*>(QStringLiteral("txtTipoMuestra"))->text() == QStringLiteral("Sangre");
        EXPECT_TRUE(guardado);
        if (!guardado) {  // a dialog loaded afresh: nothing to accept
            Paseo::clicBoton(QStringLiteral("Cancelar"), w);
            return;
        }
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtRealizoToma"))->text(), QStringLiteral("Ana"));
        EXPECT_EQ(w->findChild<CajaFecha*>(QStringLiteral("Fecha3"))->date(), QDate(2024, 1, 15));
        auto* filtro = w->findChild<QCheckBox*>(QStringLiteral("chkFiltro"));
        EXPECT_TRUE(filtro->isChecked());
        // The tick was kept from the cancelled run. Clicking takes it off, so this run goes to the
        // page without the wizard, for which no answer is queued.
        Paseo::clic(filtro);
        Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    EXPECT_EQ(basListados::ListaTomaMuestras(), basListados::Fin::Mostrado);
    ASSERT_TRUE(p.esperarRespuestas());

    p.alAparecer(QStringLiteral("Parámetros Listado de Muestreo, de nuevo"), [](QWidget* w) {
        // The run before wrote its page, so the text typed for it must be gone.
        EXPECT_TRUE(w->findChild<QLineEdit*>(QStringLiteral("txtTipoMuestra"))->text().isEmpty());
        Paseo::clicBoton(QStringLiteral("Cancelar"), w);
    });
    EXPECT_EQ(basListados::ListaTomaMuestras(), basListados::Fin::Cancelado);
    ASSERT_TRUE(p.esperarRespuestas());
    basListados::QuitarEscritores();
}

// "Trazabilidad" of the ribbon: the chooser offers every animal with an
// entry, present or gone; the farmer picks one with the keys and accepts.
TEST(PaseoListados, TrazabilidadOfreceLosAnimalesConEntrada)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Trazabilidad.fin"));
    db::Connection& c = fincaprueba::conexion();
    // Bruno has left (Presente 0) but has an entry, and Rita is present without one. The list must
    // therefore hold Bruno and not Rita, which shows that the entry decides and not the presence.
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES "
                             "(1, 'Canela', -1, -1), (2, 'Bruno', 0, 0), (3, 'Rita', -1, -1), (4, 'Aurora', -1, -1)"));
    c.execute(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (1, '2023-01-10'), (2, '2023-02-10'), "
                             "(4, '2023-03-10')"));
    QStringList ofrecidos;
    p.alAparecer(QStringLiteral("Selección De Animales"), [&ofrecidos](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Selección De Animales"));
        auto* lista = w->findChild<QTreeWidget*>(QStringLiteral("lvwAnimales"));
        ASSERT_NE(lista, nullptr);
        // The offered names are copied before accepting, while the dialog and its rows still
        // exist.
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            ofrecidos << lista->topLevelItem(i)->text(0);
        Paseo::clic(lista);
        // End goes to the last row, so the choice does not depend on where the click landed.
        Paseo::tecla(Qt::Key_End);  // Canela
        Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    p.pulsar(kTrazabilidad);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(ofrecidos, QStringList({"Aurora", "Bruno", "Canela"}));
    // pulsar gives no outcome to check, so the page is read from the report file. This test
    // registers no writer of its own; the page comes from the program.
    QFile f(basListados::RutaInforme());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(pagina.contains(QStringLiteral("<H2>Trazabilidad</H2>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("Canela")));
    // Aurora was offered but not chosen, so her name on the page would mean that the listing was
    // not limited to the selection.
    EXPECT_FALSE(pagina.contains(QStringLiteral("Aurora")));
}

}  // namespace
