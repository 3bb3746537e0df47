// Walk: the custom listing from the ribbon's workbook export, the wizard
// driven with keys and clicks, the saved listing renamed and deleted from
// its right-click menu, and a saved listing printed to its window.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/Paseo.h"
#include "support/TextoLibro.h"
#include "support/TestEnv.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "listings/VentanasListado.h"
#include "listings/custom/ListadosGuardados.h"
#include "listings/frmListado.h"
#include "listings/frmListados.h"
#include "listings/pipeline/EstadoListado.h"
#include "shell/frmPrincipal.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <optional>


namespace {

using paseo::Paseo;

// Walks the custom listing through real windows, from the wizard to a workbook or a listing
// window. Each test first queues its reactions to the windows and boxes to come, then starts the
// chain with one call and waits until the queue has been used up. The reactions run while that
// call is in progress, so what they record in local variables is checked after the wait. Both
// tests share the open farm's database and the state in estadoListado(), and both unload the
// wizard at the end so that no instance is left for the next test.
constexpr int kExportarListado = 1413;

// The real screen, the workbook's opening kept instead of handed to the desktop.
class VentanasPaseo : public basListados::VentanasListado {
public:
    void AbrirLibro(const QString& ruta) override { abierto = ruta; }
    // Stays empty until the export gets as far as opening its book, so one comparison with the
    // typed path shows both that the step ran and which file it was given.
    QString abierto;
};

// Opens a copy of the template under the given name and waits until any boxes of the opening are
// answered. The checks are EXPECT, so a failure here is recorded but does not stop the caller.
void abrirFinca(Paseo& p, const QString& nombre)
{
    EXPECT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(nombre)));
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

// Moves the focus in a list to the entry with that text (Home, then Down).
void irA(QListWidget* lista, const QString& texto)
{
    // The click gives the list the keyboard focus; without it Home and Down would go to another
    // widget.
    Paseo::clic(lista);
    Paseo::tecla(Qt::Key_Home);
    // The bound on i ends the walk when no entry has the text; the check below then reports it.
    // With the wanted entry in the third row, Down is pressed twice. The list must have at least
    // one entry, since the current item is read.
    for (int i = 0; i < lista->count() && lista->currentItem()->text() != texto; ++i)
        Paseo::tecla(Qt::Key_Down);
    ASSERT_EQ(lista->currentItem()->text(), texto);
}

// Clicks the entry captioned `texto` of the menu that just opened.
std::function<void(QWidget*)> elegirEntrada(const QString& texto)
{
    // The text is captured by value because the menu opens after elegirEntrada has returned, when
    // a reference to its argument could be dangling.
    return [texto](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text() == texto) {
                // Clicking the middle of the entry's rectangle sends the choice through the menu's
                // own mouse handling, as a user would, instead of triggering the action directly.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        ADD_FAILURE() << "no entry " << texto.toStdString();
    };
}

// Selects the row with the left button and then right-clicks the same point, so the menu acts on
// that row. The row must exist. Both clicks go to the viewport because visualItemRect answers in
// viewport coordinates.
void clicDerecho(QListWidget* lista, int fila)
{
    const QPoint centro = lista->visualItemRect(lista->item(fila)).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseClick(lista->viewport(), Qt::RightButton, {}, centro);
}

// Three stages that build on each other: the export saves the listing "vacas", the second run
// renames it to "lecheras" and deletes it, and the third stores "pesos" and prints it to a window.
// Changing the order breaks the checks on which listings are saved.
TEST(PaseoPersonalizado, DelAsistenteAlLibroYAlaVentana)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Personalizado.fin"));
    VentanasPaseo ventanas;
    // Installed before the command is pressed, since the export opens its book through the
    // installed windows. The pointer is to a local, so the standard windows are put back before
    // the test ends.
    basListados::instalarVentanas(&ventanas);
    db::Connection& c = fincaprueba::conexion();
    // The two animals differ in Sexo, the field the wizard later groups by, and Canela comes first
    // by number but second by name, which lets the printed order be told from the order of
    // insertion.
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Nacimiento) VALUES "
                             "(1, 'Canela', -1, -1, '2021-01-10'), (2, 'Bruno', 0, -1, '2023-03-01')"));
    // Canela alone has a weight, so the 48 looked for in the printed page can come from no other
    // row.
    c.execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (1, '2024-05-01', 48)"));
    const QString libro = testenv::newTempDir() + QStringLiteral("/personalizado.xlsx");

    // 1413: the period, the workbook's name, then the wizard with keys.
    p.alAparecer(QStringLiteral("Período de proyección"), [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Período de proyección"));
        EXPECT_FALSE(w->findChild<QCheckBox*>(QStringLiteral("chkExcel"))->isVisible());
        Paseo::tecla(Qt::Key_Return);
    });
    // The hourglass over the main window while the command's dialogs are open.
    Qt::CursorShape puntero = Qt::ArrowCursor;
    // The pointer's shape is sampled here, in the middle of the command, and compared after the
    // wait, when the arrow must be back. The captured references stay valid because the test waits
    // for this reaction before it leaves.
    p.alAparecer(QStringLiteral("workbook name"), [libro, &p, &puntero](QWidget*) {
        puntero = p.principal().cursor().shape();
        Paseo::escribir(libro);
        Paseo::tecla(Qt::Key_Return);
    });
    // Written by the summary window's reaction and read by the wizard's. It starts as false, so a
    // summary that does not open at all fails the check just as one closed by Enter does.
    bool abiertoTrasEnter = false;
    // The whole walk through the wizard happens inside this one reaction. The windows its clicks
    // raise are answered by the reactions queued below it, which run nested within the click.
    p.alAparecer(QStringLiteral("Asistente de listados personalizados"), [&abiertoTrasEnter](QWidget* w) {
        auto* asistente = qobject_cast<basListados::frmListados*>(w);
        ASSERT_NE(asistente, nullptr);
        // With nothing saved the list still has one row, a placeholder, so item(0) can be read in
        // both states.
        EXPECT_EQ(asistente->lstAnteriores->item(0)->text(), QStringLiteral("(No hay listados personalizados)"));
        Paseo::clicBoton(QStringLiteral("Siguiente >"), w);
        // Nothing ticked: the box, and the wizard stays on step 1.
        Paseo::clicBoton(QStringLiteral("Siguiente >"), w);
        EXPECT_EQ(asistente->paso(), 1);
        for (const QString& columna : {QStringLiteral("Nombre"), QStringLiteral("Sexo"), QStringLiteral("Edad")}) {
            // irA leaves the entry current and the list focused, which is what lets Space tick its
            // box.
            irA(asistente->lstColumnas, columna);
            Paseo::tecla(Qt::Key_Space);
        }
        Paseo::captura(QStringLiteral("asistente-columnas"), w);
        // Enter while "Siguiente >" has the focus moves on: the focused
        // button takes Enter from the default "Terminar".
        asistente->cmdNext->setFocus();
        Paseo::tecla(Qt::Key_Return);
        ASSERT_EQ(asistente->paso(), 2);
        // Sexo is the grouping level.
        irA(asistente->lstAgrupables, QStringLiteral("Sexo"));
        Paseo::clic(asistente->cmdAgrega);
        EXPECT_EQ(asistente->lstGrupos->count(), 1);
        Paseo::clicBoton(QStringLiteral("Siguiente >"), w);
        // Order by name: Nombre ticked and moved to the top.
        irA(asistente->lstOrden, QStringLiteral("Nombre"));
        Paseo::tecla(Qt::Key_Space);
        // One press brings Nombre to row 0, so it stood in row 1 before.
        Paseo::clic(asistente->cmdUP);
        EXPECT_EQ(asistente->lstOrden->item(0)->text(), QStringLiteral("Nombre"));
        // The summary window has no default button: Enter on a box closes nothing.
        Paseo::clicBoton(QStringLiteral("Resumen..."), w);
        EXPECT_TRUE(abiertoTrasEnter);
        Paseo::clicBoton(QStringLiteral("Siguiente >"), w);
        // The last step has nowhere further to go, so its button is disabled and "Terminar" is the
        // way on.
        EXPECT_FALSE(asistente->cmdNext->isEnabled());
        Paseo::clic(asistente->chkGuardar);
        Paseo::clic(asistente->txtNombre);
        Paseo::escribir(QStringLiteral("vacas"));
        Paseo::clicBoton(QStringLiteral("Terminar"), w);
    });
    // Queued in the order the walk raises them: this box at the second "Siguiente >", then the
    // summary, then the success message after "Terminar". They must be in place before the command
    // is pressed.
    p.responder(QStringLiteral("Seleccione algún elemento de la lista"));
    p.alAparecer(QStringLiteral("Resumen de listados"), [&abiertoTrasEnter](QWidget* r) {
        r->activateWindow();
        // The click puts the focus on a check box, so that the Enter that follows is pressed on a
        // box and not on a button.
        Paseo::clic(r->findChild<QCheckBox*>(QStringLiteral("chkMin")));
        Paseo::tecla(Qt::Key_Return);
        abiertoTrasEnter = r->isVisible();
        // Closes the summary by its button if Enter left it open, so the wizard's click on
        // "Resumen..." can return and its walk go on.
        if (abiertoTrasEnter)
            Paseo::clicBoton(QStringLiteral("Cancelar"), r);
    });
    p.responder(QStringLiteral("El listado se generó con éxito"));
    p.pulsar(kExportarListado);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(puntero, Qt::WaitCursor);
    EXPECT_EQ(p.principal().cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(ventanas.abierto, libro);
    EXPECT_EQ(basListados::frmListados::Instancia(), nullptr);  // the workbook export unloads it
    const QString celdas = testenv::TextoDeLibro(libro);
    EXPECT_TRUE(celdas.contains(QStringLiteral("Canela")));
    EXPECT_TRUE(celdas.contains(QStringLiteral("Bruno")));
    EXPECT_EQ(basListados::ListadosGuardados(), QStringList({QStringLiteral("vacas")}));

    // Renamed and deleted from the saved listing's right-click menu.
    p.alAparecer(QStringLiteral("Período de proyección again"), [](QWidget*) { Paseo::tecla(Qt::Key_Return); });
    p.alAparecer(QStringLiteral("workbook name again"), [libro](QWidget*) {
        // The name is changed on a copy, giving personalizado2.xlsx, so the second run does not
        // meet the book the first one wrote.
        Paseo::escribir(QString(libro).replace(QStringLiteral(".xlsx"), QStringLiteral("2.xlsx")));
        Paseo::tecla(Qt::Key_Return);
    });
    p.alAparecer(QStringLiteral("wizard again"), [&p](QWidget* w) {
        auto* asistente = qobject_cast<basListados::frmListados*>(w);
        ASSERT_NE(asistente, nullptr);
        QListWidget* lista = asistente->lstAnteriores;
        // Menu and properties window are queued before the right click that opens the first of
        // them; choosing the entry then opens the second.
        p.alAparecer(QStringLiteral("menu Listados"), elegirEntrada(QStringLiteral("Propiedades...")));
        p.alAparecer(QStringLiteral("Propiedades del listado"), [](QWidget* propiedades) {
            auto* nombre = propiedades->findChild<QLineEdit*>(QStringLiteral("txtNombre"));
            Paseo::clic(nombre);
            // Selecting everything makes the typed name replace "vacas" instead of being added to
            // it.
            nombre->selectAll();
            Paseo::escribir(QStringLiteral("lecheras"));
            Paseo::tecla(Qt::Key_Return);
        });
        clicDerecho(lista, 0);
        ASSERT_TRUE(Paseo::esperar([lista] { return lista->item(0)->text() == QStringLiteral("lecheras"); }));
        p.alAparecer(QStringLiteral("menu Listados to delete"), elegirEntrada(QStringLiteral("Eliminar...")));
        p.responder(QStringLiteral("el listado personalizado:"));
        clicDerecho(lista, 0);
        // Deleting the last saved listing brings the placeholder row back, which is the sign that
        // the list was refilled.
        ASSERT_TRUE(Paseo::esperar(
            [lista] { return lista->item(0)->text() == QStringLiteral("(No hay listados personalizados)"); }));
        Paseo::clicBoton(QStringLiteral("Cancelar"), w);
    });
    p.pulsar(kExportarListado);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(basListados::ListadosGuardados().isEmpty());

    // A saved listing chosen on step 0 and printed to its own window.
    basListados::estadoListado().bExportarExcel = false;
    // The saved query sorts by Nombre, so Bruno must be printed ahead of Canela although Canela
    // has the lower number.
    basListados::AlmacenarListado(QStringLiteral("pesos"),
                                  QStringLiteral("SELECT [Animal], [Nombre], [UltimoPeso] FROM PersonalizadoTemp ORDER BY [Nombre];"));
    p.alAparecer(QStringLiteral("wizard on its saved listing"), [](QWidget* w) {
        auto* asistente = qobject_cast<basListados::frmListados*>(w);
        ASSERT_NE(asistente, nullptr);
        irA(asistente->lstAnteriores, QStringLiteral("pesos"));
        Paseo::clicBoton(QStringLiteral("Terminar"), w);
    });
    p.responder(QStringLiteral("El listado se generó con éxito"));
    basListados::frmListados::Mostrar(&p.principal());
    ASSERT_TRUE(p.esperarRespuestas());
    auto* ventana = qobject_cast<basListados::frmListado*>(basListados::estadoListado().fListadoActual);
    ASSERT_NE(ventana, nullptr);
    ASSERT_TRUE(Paseo::esperar([ventana] { return ventana->isVisible(); }));
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Personalizado"));
    EXPECT_TRUE(ventana->cmdEnviarAGrupo->isVisible());
    // The page may still be loading when the window shows, so the wait checks document and body
    // for null before it reads the text.
    ASSERT_TRUE(Paseo::esperar([ventana] {
        const auto d = ventana->webListado->Document();
        return d && d->body() && d->body()->innerText().contains(QStringLiteral("Canela"));
    }));
    const QString texto = ventana->webListado->Document()->body()->innerText();
    EXPECT_LT(texto.indexOf(QStringLiteral("Bruno")), texto.indexOf(QStringLiteral("Canela")));
    EXPECT_TRUE(texto.contains(QStringLiteral("48")));
    // Hidden, not unloaded: the next opening finds it as it was left.
    ASSERT_NE(basListados::frmListados::Instancia(), nullptr);
    EXPECT_FALSE(basListados::frmListados::Instancia()->isVisible());
    Paseo::captura(QStringLiteral("listado-personalizado"), WindowManager::marco(ventana));
    basListados::frmListados::Descargar();
    basListados::VentanasListado::instalar();
}

// A saved listing whose computed column cannot read the services once: the
// handler's box answered "Omitir" leaves that cell as with no service, the
// next row's reads them again, and the listing is printed to its window.
TEST(PaseoPersonalizado, UnaColumnaCalculadaQueNoSeLeeSeOmiteYElListadoSale)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("PersonalizadoServicios.fin"));
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Nacimiento) VALUES "
                             "(1, 'Canela', -1, -1, '2019-01-10'), (2, 'Dalia', -1, -1, '2019-02-10'), "
                             "(3, 'Semental', 0, 0, '2018-03-01')"));
    // Each cow calves and is served 27 days later by the same bull (5 January to 1 February, 6
    // January to 2 February), so a difference between their cells can come only from the refused
    // read. The bull is not present and gets no row of his own.
    c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (1, '2024-01-05', 1), "
                             "(2, '2024-01-06', 1)"));
    c.execute(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro, EsServicio) VALUES "
                             "(1, '2024-02-01', 3, -1), (2, '2024-02-02', 3, -1)"));
    basListados::estadoListado().bExportarExcel = false;
    basListados::AlmacenarListado(
        QStringLiteral("servicios"),
        QStringLiteral("SELECT [Animal], [Nombre], [Servicio Posparto Macho] FROM PersonalizadoTemp ORDER BY [Nombre];"));
    // Optional so that the refusal can start inside the wizard's reaction and be lifted before the
    // results are read.
    std::optional<fincaprueba::LecturaRechazada> rechazo;
    p.alAparecer(QStringLiteral("wizard on its saved listing"), [&](QWidget* w) {
        auto* asistente = qobject_cast<basListados::frmListados*>(w);
        ASSERT_NE(asistente, nullptr);
        irA(asistente->lstAnteriores, QStringLiteral("servicios"));
        // Started right before "Terminar", so the reads that open the wizard and fill its list are
        // not the ones refused.
        rechazo.emplace(c, QStringLiteral("CaloresServicios"));
        Paseo::clicBoton(QStringLiteral("Terminar"), w);
    });
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Omitir"));
    p.responder(QStringLiteral("El listado se generó con éxito"));
    basListados::frmListados::Mostrar(&p.principal());
    ASSERT_TRUE(p.esperarRespuestas());
    // Exactly one report: the first row's read failed and the second row's went through.
    EXPECT_EQ(rechazo->informados, QStringList{QStringLiteral("basListados.Calcular")});
    rechazo.reset();
    auto* ventana = qobject_cast<basListados::frmListado*>(basListados::estadoListado().fListadoActual);
    ASSERT_NE(ventana, nullptr);
    ASSERT_TRUE(Paseo::esperar([ventana] { return ventana->isVisible(); }));
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Personalizado"));
    QStringList celdas;
    db::Statement st = c.prepare(QStringLiteral("SELECT Nombre, [Servicio Posparto Macho] FROM Personalizado ORDER BY rowid"));
    while (st.next())
        celdas << st.text(0) + QLatin1Char('|') + st.text(1);
    // The rows follow the query's order by name. Canela comes first and meets the refused read,
    // hence "-"; Dalia's services are read and give the bull's name.
    EXPECT_EQ(celdas, QStringList({QStringLiteral("Canela|-"), QStringLiteral("Dalia|Semental")}));
    ASSERT_TRUE(Paseo::esperar([ventana] {
        const auto d = ventana->webListado->Document();
        return d && d->body() && d->body()->innerText().contains(QStringLiteral("Dalia"));
    }));
    EXPECT_TRUE(ventana->webListado->Document()->body()->innerText().contains(QStringLiteral("Semental")));
    basListados::frmListados::Descargar();
}

}  // namespace
