// Walks: a farmer's first week in one session on a farm made with "Crear
// Granja" (animals, a service in the entry grid, the economy's tree and an
// income behind its password, a second income left half-typed, a paddock's
// sheet, an analysis tree with its factors window), then Archivo → Salir:
// the program ends, the half-typed row asked about as the X asks. And on a
// new farm the income window says where activities are made, and its X
// closes a half-typed row with the usual question.
//
// Each walk runs on the offscreen screen and again on a desktop (Xvfb with
// openbox): only there do clicks on the ribbon or a window's X move the
// focus out of a grid, as they do for the farmer.

#include "support/Escritorio.h"
#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "animals/frmAnimal.h"
#include "animals/frmFactsIndicArbol.h"
#include "animals/frmRazas.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/ui/SelectorFecha.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WebHTMLDocument.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmEconomiaCrearClave.h"
#include "core/ui/frmInforme.h"
#include "economy/MovimientosEconomia.h"
#include "economy/frmEconomia.h"
#include "entry/frmDatos.h"
#include "paddocks/frmDetallePotrero.h"
#include "paddocks/frmPotreros.h"
#include "reports/frmIntervaloAnalisisArboles.h"
#include "settings/frmParametros.h"
#include "shell/CommandDispatcher.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace {

using paseo::Paseo;

// These constants are handed to Paseo::pulsar, one for each window or command a step opens; kSalir
// is pressed last, once the other steps have passed.
constexpr int kAnimal = 801;
constexpr int kCaloresServicios = 902;
constexpr int kParametros = 1448;
constexpr int kIngresos = 1307;
constexpr int kArbolReproduccion = 936;
constexpr int kSalir = 412;
// Serves twice in the Salir step: as the name the expected question is registered under, and as
// the text the box must contain. The check uses contains, so the box may carry more words around
// it.
const QString kCerrarFinca = QStringLiteral("Está seguro de que desea cerrar la finca actual ?");

// Holds the program's clock at 09:00 of the given day for as long as the object lives. The
// destructor frees it, so a test left early by a failed ASSERT does not pass its fixed date on to
// the next one.
class RelojFijo {
public:
    explicit RelojFijo(const QDate& dia) { Reloj::Fijar(QDateTime(dia, QTime(9, 0))); }
    ~RelojFijo() { Reloj::Liberar(); }
};

// QTest::mouseClick sends just the press and the release, so the context menu event is sent by
// hand after them. The point is in viewport coordinates, and the event also takes it as a screen
// position. sendEvent delivers at once, which is why callers register their answers to the menu
// before calling this.
void clicDerecho(QAbstractItemView* vista, const QPoint& en)
{
    QTest::mouseClick(vista->viewport(), Qt::RightButton, {}, en);
    QContextMenuEvent e(QContextMenuEvent::Mouse, en, vista->viewport()->mapToGlobal(en));
    QApplication::sendEvent(vista->viewport(), &e);
}

// Finds the tab by its visible text, so the order of the tabs does not matter. A text that matches
// no tab clicks nothing and reports nothing here.
void clicPestana(QTabBar* t, const QString& texto)
{
    for (int i = 0; i < t->count(); ++i)
        if (t->tabText(i) == texto)
            QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(i).center());
    Paseo::asentar();
}

// On a desktop a window takes the keys once the window manager has made it
// the active one.
void activa(QWidget* w)
{
    // Waits up to ten seconds. The result is not checked, so a window that never becomes active
    // shows up as a failure in the steps that type into it.
    Paseo::esperar([w] { return w->isActiveWindow(); }, 10000);
}

// Builds a handler for alAparecer that types a text into an input box and accepts it. The text is
// captured by copy because the handler runs after this function has returned. A failed ASSERT
// inside leaves the handler alone, not the step that registered it.
std::function<void(QWidget*)> contestar(const QString& texto)
{
    return [texto](QWidget* d) {
        ASSERT_NE(qobject_cast<QInputDialog*>(d), nullptr);
        activa(d);
        Paseo::escribir(texto);
        Paseo::tecla(Qt::Key_Return);
    };
}

// Polls the window manager until the named window is loaded and showing. The result is null if
// nothing is loaded under that name or if the window is not a W, so callers assert on it before
// use.
template <class W>
W* visible(const QString& nombre)
{
    W* w = nullptr;
    Paseo::esperar([&] {
        w = qobject_cast<W*>(WindowManager::instancia().ventana(nombre));
        return w && w->isVisible();
    });
    return w;
}

// An animal typed into the animal window, its breed the first one, saved.
void unAnimal(Paseo& p, const QString& nombre, bool macho, const QString& nacimiento)
{
    p.pulsar(kAnimal);
    ASSERT_TRUE(p.esperarRespuestas());
    auto* f = visible<frmAnimal>(QString::fromLatin1(frmAnimal::kNombre));
    ASSERT_NE(f, nullptr);
    Paseo::clic(f->txtNombre());
    Paseo::escribir(nombre);
    // Index 1 is the male option and 2 the female: Canela, with macho false, clicks 2, and Trueno
    // clicks 1 and then has "Reprod." ticked as well.
    Paseo::clic(f->optSex(macho ? 1 : 2));
    if (macho)
        for (QCheckBox* c : f->findChildren<QCheckBox*>())
            if (c->text() == QStringLiteral("Reprod."))
                Paseo::clic(c);
    auto* fecha = f->findChild<SelectorFecha*>(QStringLiteral("dtpNacimiento"));
    ASSERT_NE(fecha, nullptr);
    Paseo::clic(fecha->editor());
    // Selects what the date editor already holds, so that the typed date replaces it instead of
    // being mixed into it.
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(nacimiento);
    Paseo::clic(f->txtColor());
    // The first Apply is expected to complain about the missing breed and then bring up the breed
    // window. Both answers are registered before the click that sets them off.
    p.responder(QStringLiteral("Debe especificar la raza del animal"));
    p.alAparecer(QStringLiteral("breed window"), [](QWidget* w) {
        auto* razas = qobject_cast<frmRazas*>(w);
        ASSERT_NE(razas, nullptr);
        razas->activateWindow();
        activa(razas);
        Paseo::clic(razas->txtNum(1));
        // Focus is set directly because a click on a combo box would drop its list down; with the
        // list closed, Down moves the selection itself.
        razas->cboRaza(1)->setFocus();
        Paseo::esperar([razas] { return Paseo::foco() == razas->cboRaza(1); }, 2000);
        Paseo::tecla(Qt::Key_Down);
        // Makes sure the selection reaches index 1. From index 0 a single Down is enough; from -1,
        // nothing selected, the first Down gives 0 and this second one gives 1.
        if (razas->cboRaza(1)->currentIndex() < 1)
            Paseo::tecla(Qt::Key_Down);
        Paseo::clic(razas->txtNum(1));
        Paseo::escribir(QStringLiteral("1"));
        razas->txtDen(1)->selectAll();
        Paseo::clic(razas->txtDen(1));
        Paseo::escribir(QStringLiteral("1"));
        Paseo::clicBoton(QStringLiteral("Aceptar"), razas);
    });
    Paseo::clic(f->cmdApply());
    ASSERT_TRUE(p.esperarRespuestas());
    // With the breed filled in, the same button now has to report the save, so this answer is
    // registered between the two clicks.
    p.responder(QStringLiteral("Creación o modificación realizada."));
    Paseo::clic(f->cmdApply());
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::clic(f->cmdCancelar());
    // The next animal looks its window up by the same name. Waiting until this one is unloaded
    // keeps visible() from returning the window that is closing.
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QString::fromLatin1(frmAnimal::kNombre)); }));
}

// A service typed into "Calores y servicios", the window left open.
void unCalor(Paseo& p)
{
    p.pulsar(kCaloresServicios);
    ASSERT_TRUE(p.esperarRespuestas());
    auto* w = visible<frmDatos>(frmDatos::kNombreVentana);
    ASSERT_NE(w, nullptr);
    DataGrid& g = w->grdDatos();
    // The grid must be laid out before cells are clicked, because the clicks depend on where the
    // cells stand on the screen.
    ASSERT_TRUE(Paseo::esperar([&] { return g.isVisible() && g.height() > 50; }));
    Paseo::clicCelda(&g, 0, 0);
    // Day, month and year without separators: 20 August 2025, five days before the date the test
    // fixes the clock at.
    Paseo::escribir(QStringLiteral("20082025"));
    Paseo::tecla(Qt::Key_Return);
    // Column 2 gets its list of values after the date is entered. Typing before the list has items
    // would leave "Can" with nothing to match.
    ASSERT_TRUE(Paseo::esperar([&] { return g.Columns()[2].ValueItems().Count() > 0; }));
    Paseo::clicCelda(&g, 0, 2);
    // "Can" here and "Tru" below are the beginnings of Canela and Trueno, so both animals must
    // have been saved before this step runs.
    Paseo::escribir(QStringLiteral("Can"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    Paseo::clicCelda(&g, 0, 3);
    Paseo::escribir(QStringLiteral("Tru"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    // Moving to another row is what sends row 0 to the database; the wait then polls the table
    // until the service is there.
    Paseo::clicCelda(&g, 1, 0);
    ASSERT_TRUE(Paseo::esperar([] {
        return fincaprueba::conexion().scalar(QStringLiteral("SELECT count(*) FROM CaloresServicios")).toInt() == 1;
    }));
}

// The first activity and an income item made in Parámetros → PUC.
void unaActividad(Paseo& p)
{
    frmParametros* f = nullptr;
    p.alAparecer(QStringLiteral("Parámetros generales"), [&f](QWidget* w) { f = qobject_cast<frmParametros*>(w); });
    p.pulsar(kParametros);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(Paseo::esperar([f] { return f->isVisible() && f->isActiveWindow(); }));
    clicPestana(f->tabParam(), QStringLiteral("PUC"));
    QTreeWidget* arbol = f->tvwEconomia();
    // The menu entry opens the name box, so both answers are in place before the right click that
    // starts the chain.
    p.alAparecer(QStringLiteral("menu Nueva actividad"), paseo::elegirEnMenu(QStringLiteral("Adicionar actividad")));
    p.alAparecer(QStringLiteral("Escriba el nombre de la nueva actividad"), contestar(QStringLiteral("Ovinos")));
    // Aims at the bottom left of the view, below the nodes as long as the tree does not fill it.
    clicDerecho(arbol, QPoint(5, arbol->viewport()->height() - 5));
    ASSERT_TRUE(p.esperarRespuestas());
    const qint64 id = fincaprueba::conexion()
                          .scalar(QStringLiteral("SELECT IDActividad FROM ListaActividades WHERE Descripcion = 'Ovinos'"))
                          .toLongLong();
    // Tree keys are built from the database id. With id 7 the activity is "A7", the node under it
    // "A7T1", and the one that receives the new item "A7T1D1".
    const QString actividad = QStringLiteral("A%1").arg(id);
    clicPestana(f->tabParam(), f->tabParam()->tabText(0));
    clicPestana(f->tabParam(), QStringLiteral("PUC"));
    // Expanded from the outside in: a node has no visible rectangle to click while one of its
    // ancestors is collapsed.
    for (const QString& clave : {actividad, actividad + QStringLiteral("T1")}) {
        ASSERT_NE(f->nodoEconomia(clave), nullptr) << clave.toStdString();
        f->nodoEconomia(clave)->setExpanded(true);
    }
    Paseo::asentar();
    p.alAparecer(QStringLiteral("menu Adicionar"), paseo::elegirEnMenu(QStringLiteral("Adicionar rubro")));
    p.alAparecer(QStringLiteral("Escriba el nombre del nuevo item"), contestar(QStringLiteral("Venta de queso")));
    QTreeWidgetItem* n = f->nodoEconomia(actividad + QStringLiteral("T1D1"));
    ASSERT_NE(n, nullptr);
    // visualItemRect gives viewport coordinates, so the node is scrolled into view first;
    // otherwise its centre could lie outside the area that takes the click.
    arbol->scrollToItem(n);
    clicDerecho(arbol, arbol->visualItemRect(n).center());
    ASSERT_TRUE(p.esperarRespuestas());
    // Puts the focus back in this window, so that the Escape that closes it arrives here.
    Paseo::clic(arbol);
    Paseo::tecla(Qt::Key_Escape);
    ASSERT_TRUE(Paseo::esperar([] { return frmParametros::abierta() == nullptr; }));
}

// The economy's password made, then an income typed with the keys.
void unIngreso(Paseo& p)
{
    // The password box comes up on the way to the income window, so its handler is registered
    // before the command. It types the same password in both fields, moving between them with Tab.
    p.alAparecer(QStringLiteral("Password Economía"), [](QWidget* w) {
        auto* d = qobject_cast<frmEconomiaCrearClave*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        activa(d);
        Paseo::clic(d->txtPassword);
        Paseo::escribir(QStringLiteral("Ovejas-2025"));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QStringLiteral("Ovejas-2025"));
        Paseo::tecla(Qt::Key_Return);
    });
    p.pulsar(kIngresos);
    ASSERT_TRUE(p.esperarRespuestas());
    auto* w = visible<frmEconomia>(frmEconomiaIngresos::kNombreVentana);
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->grdEconomia;
    Paseo::clicCelda(g, 0, MovimientosEconomia::kFecha);
    Paseo::escribir(QStringLiteral("21/08/2025"));
    // Tab out of the date brings up the activity list. "Ovinos" is there because unaActividad
    // created it, so that step must come first.
    p.alAparecer(QStringLiteral("lista de actividades"), [](QWidget*) {
        Paseo::escribir(QStringLiteral("Ovinos"));
        Paseo::tecla(Qt::Key_Return);
    });
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    Paseo::clicCelda(g, 0, MovimientosEconomia::kConcepto);
    Paseo::asentar();
    // The concept is the item unaActividad added under the activity. Its list is opened with F2,
    // unlike the activity's, which comes up on Tab.
    p.alAparecer(QStringLiteral("lista de conceptos"), [](QWidget*) {
        Paseo::escribir(QStringLiteral("Venta de queso"));
        Paseo::tecla(Qt::Key_Return);
    });
    Paseo::tecla(Qt::Key_F2);
    ASSERT_TRUE(p.esperarRespuestas(10000));
    Paseo::asentar();
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("Feria"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("1500"));
    Paseo::tecla(Qt::Key_Return);
    // Down leaves the row, which saves it, and puts the grid on the next row, where
    // unIngresoAMedias goes on typing.
    Paseo::tecla(Qt::Key_Down);
    Paseo::asentar();
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT count(*) FROM Economia")).toInt(), 1);
}

// A new paddock made from the workspace's menu, then its sheet opened and
// accepted.
void unPotrero(Paseo& p)
{
    // No command is pressed here: the paddock window must already be loaded with the farm, and the
    // null check ends the step if it is not.
    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    QTreeWidget* arbol = w->tvwGalpones();
    p.alAparecer(QStringLiteral("menu Potrero"), paseo::elegirEnMenu(QStringLiteral("Nuevo Potrero")));
    p.alAparecer(QStringLiteral("Detalle Potrero, nuevo"), [](QWidget* v) {
        auto* ficha = qobject_cast<frmDetallePotrero*>(v);
        ASSERT_NE(ficha, nullptr);
        activa(ficha);
        ficha->txtPotrero()->setFocus();
        Paseo::escribir(QStringLiteral("La Loma"));
        Paseo::tecla(Qt::Key_Tab);
        // Typed with a decimal comma, as twelve and a half.
        Paseo::escribir(QStringLiteral("12,5"));
        ficha->findChild<QComboBox*>(QStringLiteral("cboPastoreo"))->setFocus();
        Paseo::tecla(Qt::Key_Down);
        Paseo::clic(ficha->findChild<QPushButton*>(QStringLiteral("cmdOK")));
    });
    p.responder(QStringLiteral("Creación o modificación realizada."));
    clicDerecho(arbol, QPoint(20, arbol->viewport()->height() - 5));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

// Goes through the loaded windows and keeps the last visible report, or null if none is showing.
// unArbol calls it before and after its command to tell the new report from an earlier one.
frmInforme* ultimoInforme()
{
    frmInforme* r = nullptr;
    for (QWidget* w : WindowManager::instancia().cargadas())
        if (auto* i = qobject_cast<frmInforme*>(w); i && i->isVisible())
            r = i;
    return r;
}

// Looks among the application's top-level widgets and skips hidden ones, so a non-null result
// means the factors window is really showing.
frmFactsIndicArbol* factores()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmFactsIndicArbol*>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// The reproduction tree of the last year, one of its figures clicked: its
// factors window stays open.
void unArbol(Paseo& p)
{
    p.alAparecer(QStringLiteral("Intervalo de Análisis"), [](QWidget* w) {
        auto* d = qobject_cast<frmIntervaloAnalisisArboles*>(w);
        ASSERT_NE(d, nullptr);
        activa(d);
        // The click puts the focus in the dialog, and Return accepts it with the dates it came
        // with.
        Paseo::clic(d->Fecha1->editor());
        Paseo::tecla(Qt::Key_Return);
    });
    frmInforme* antes = ultimoInforme();
    p.pulsar(kArbolReproduccion);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return ultimoInforme() && ultimoInforme() != antes; }));
    frmInforme* v = ultimoInforme();
    // The page must have finished loading before the script below can find the figure in it.
    ASSERT_TRUE(v->webInforme->esperarCarga());
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(4, 4));
    Paseo::asentar();
    // Returns the centre of the figure in page pixels, plus the page's width in the same units. A
    // box at left 100, top 200, 40 wide and 20 high gives 120 and 210. If the figure is absent the
    // script returns null.
    const QString lugar = QStringLiteral(
        "(function(){var e=document.querySelector('#lblIntervaloEntrePartos');if(!e)return null;"
        "var b=e.getBoundingClientRect();return [b.left+b.width/2,b.top+b.height/2,window.innerWidth];})()");
    ASSERT_TRUE(Paseo::clicEnPagina(v->webInforme, lugar));
    ASSERT_TRUE(Paseo::esperar([] { return factores() != nullptr; }));
}

// What the program's quitting waits for: the main window gone with the
// farm closed, and no window of it left on the screen.
bool programaTerminado(frmPrincipal& v)
{
    if (!v.isHidden() || FarmHandles::isFarmOpen())
        return false;
    // Tooltips are left out because one may linger without keeping the program open. Hidden
    // top-level widgets do not count either.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && !w->windowFlags().testFlag(Qt::ToolTip))
            return false;
    return true;
}

// Text for the failure message of the Salir check: class and title of each visible top-level
// widget, to show what kept the program from ending.
QStringList abiertas()
{
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
    return out;
}

// A second income begun and left: its date typed, an activity the farm
// does not have refused.
void unIngresoAMedias(Paseo& p)
{
    auto* w = visible<frmEconomia>(frmEconomiaIngresos::kNombreVentana);
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->grdEconomia;
    // Uses the row the grid is already on, the one unIngreso moved to with its final Down, in the
    // window that step left open.
    Paseo::clicCelda(g, g->Row(), MovimientosEconomia::kFecha);
    Paseo::escribir(QStringLiteral("22/08/2025"));
    // Escape dismisses the activity list without choosing, so that a name can be typed into the
    // cell by hand.
    p.alAparecer(QStringLiteral("lista de actividades"), [](QWidget*) { Paseo::tecla(Qt::Key_Escape); });
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    p.responder(QStringLiteral("no está en la lista de IDActividad"));
    Paseo::escribir(QStringLiteral("Caprinos"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // The row must still be pending here. If it were saved or discarded, Salir would have nothing
    // to ask about later.
    EXPECT_TRUE(g->DataChanged());
}

TEST(PaseoPrimeraSemana, TrasLaSemanaEnUnaSesionSalirTerminaElPrograma)
{
    // Declared before the Paseo so that it is destroyed after it: the walk closes down with the
    // clock still fixed. The dates typed in the steps all fall before this day.
    RelojFijo reloj(QDate(2025, 8, 25));
    Paseo p;
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("Primera semana.fin"));
    p.crearFinca(ruta);
    ASSERT_TRUE(p.esperarRespuestas());

    // The order matters: the service needs both animals, the income needs the activity and its
    // item, and the half-typed row continues in the income window.
    for (const auto& paso : std::initializer_list<std::function<void()>>{
             [&] { unAnimal(p, QStringLiteral("Canela"), false, QStringLiteral("10/01/2024")); },
             [&] { unAnimal(p, QStringLiteral("Trueno"), true, QStringLiteral("05/03/2022")); },
             [&] { unCalor(p); },
             [&] { unaActividad(p); },
             [&] { unIngreso(p); },
             [&] { unIngresoAMedias(p); },
             [&] { unPotrero(p); },
             [&] { unArbol(p); },
         }) {
        paso();
        // A failed ASSERT returns only from the helper it is in. Without this check the remaining
        // steps would run on a farm that lacks what they need.
        if (HasFatalFailure())
            return;
    }

    // Salir, its question answered with Return; the half-typed row is asked
    // about as the window's X asks, and dropped.
    frmPrincipal& v = p.principal();
    p.alAparecer(kCerrarFinca, [](QWidget* w) {
        ASSERT_TRUE(paseo::textoDe(w).contains(kCerrarFinca)) << paseo::textoDe(w).toStdString();
        activa(w);
        Paseo::tecla(Qt::Key_Return);
    });
    // "Sí" accepts losing the half-typed row. Both questions are registered before Salir is
    // pressed.
    p.responder(frmDatos::kPreguntaPerder, QStringLiteral("Sí"));
    p.pulsar(kSalir);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(Paseo::esperar([&] { return programaTerminado(v); }))
        << "abiertas: " << abiertas().join(QStringLiteral(" | ")).toStdString()
        << "; finca abierta: " << FarmHandles::isFarmOpen();
    // Reopens the file from its path once the farm is closed. A count of 1 shows that the first
    // income was kept and that the half-typed one was not written.
    EXPECT_EQ(fincaprueba::abrir(ruta)->scalar(QStringLiteral("SELECT count(*) FROM Economia")).toInt(), 1);
}

// Runs the walk above again on a desktop. It is picked by its full test name, so renaming the
// suite or that test means changing this string too.
TEST(PaseoPrimeraSemana, LaSemanaYSalirEnUnEscritorio)
{
    escritorio::correrEnEscritorio(QStringLiteral("PaseoPrimeraSemana.TrasLaSemanaEnUnaSesionSalirTerminaElPrograma"));
}

}  // namespace
