// Walks on a farm just made with "Crear Granja": the catalogues that come
// with the farm file are there for the windows that list them; and a
// farmer's first week in one session (animals, one bought with its value, a service in the entry grid,
// the economy's tree and an income behind its password, a second income
// left half-typed, a paddock's sheet, an analysis tree with its factors
// window), then Archivo → Salir: the program ends, the half-typed row asked
// about as the window's X asks. The week runs on the offscreen screen and
// again on a desktop (Xvfb with openbox), where clicks on the ribbon and on
// a window's X move the focus out of a grid as they do for the farmer.

#include "support/Escritorio.h"
#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/PaseoParametros.h"

#include "animals/frmAnimal.h"
#include "animals/frmFactsIndicArbol.h"
#include "animals/frmRazas.h"
#include "animals/frmValorActual.h"
#include "core/CatalogoAjustes.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/SelectorFecha.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmEconomiaCrearClave.h"
#include "core/ui/frmInforme.h"
#include "economy/MovimientosEconomia.h"
#include "economy/frmEconoWeb.h"
#include "economy/frmEconomia.h"
#include "economy/frmProyeccion.h"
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
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace {

using paseo::Paseo;

constexpr int kIngresos = 1307;
constexpr int kEgresos = 1308;
constexpr int kInformeGeneral = 1314;
constexpr int kAnimal = 801;
constexpr int kCaloresServicios = 902;
constexpr int kArbolReproduccion = 936;
constexpr int kSalir = 412;
constexpr int kGuardarComo = 403;
constexpr int kSalidas = 804;
const QString kCerrarFinca = QStringLiteral("Está seguro de que desea cerrar la finca actual ?");

// On a desktop a window takes the keys once the window manager has made it
// the active one.
void activa(QWidget* w)
{
    Paseo::esperar([w] { return w->isActiveWindow(); });
}

std::function<void(QWidget*)> contestar(const QString& texto)
{
    return [texto](QWidget* d) {
        ASSERT_NE(qobject_cast<QInputDialog*>(d), nullptr);
        activa(d);
        Paseo::escribir(texto);
        Paseo::tecla(Qt::Key_Return);
    };
}

void clicDerecho(QAbstractItemView* vista, const QPoint& en)
{
    QTest::mouseClick(vista->viewport(), Qt::RightButton, {}, en);
    QContextMenuEvent e(QContextMenuEvent::Mouse, en, vista->viewport()->mapToGlobal(en));
    QApplication::sendEvent(vista->viewport(), &e);
}

void clicPestana(QTabBar* t, const QString& texto)
{
    for (int i = 0; i < t->count(); ++i)
        if (t->tabText(i) == texto)
            QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(i).center());
    Paseo::asentar();
}

// The movements window of the command, once shown.
frmEconomia* abrirMovimientos(Paseo& p, int comando, const QString& nombre)
{
    p.pulsar(comando);
    frmEconomia* w = nullptr;
    Paseo::esperar([&] {
        w = qobject_cast<frmEconomia*>(WindowManager::instancia().ventana(nombre));
        return w && w->isVisible();
    });
    return w;
}

// One movement typed with the keys: the activity and the item taken from
// their lists, then the detail and the value; leaving the row writes it.
void teclearMovimiento(Paseo& p, frmEconomia* w, const QString& rubro, const QString& detalle, const QString& valor,
                       bool cerrarla = true)
{
    DataGrid* g = w->grdEconomia;
    Paseo::clicCelda(g, 0, MovimientosEconomia::kFecha);
    Paseo::escribir(QStringLiteral("20/03/2024"));
    p.alAparecer(QStringLiteral("lista de actividades"), [](QWidget*) {
        Paseo::escribir(QStringLiteral("Ovinos"));
        Paseo::tecla(Qt::Key_Return);
    });
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    ASSERT_EQ(g->cellText(0, MovimientosEconomia::kActividad), QStringLiteral("Ovinos"));
    Paseo::clicCelda(g, 0, MovimientosEconomia::kConcepto);
    Paseo::asentar();
    p.alAparecer(QStringLiteral("lista de conceptos"), [rubro](QWidget*) {
        Paseo::escribir(rubro);
        Paseo::tecla(Qt::Key_Return);
    });
    Paseo::tecla(Qt::Key_F2);
    ASSERT_TRUE(p.esperarRespuestas(10000));
    Paseo::asentar();
    ASSERT_EQ(g->cellText(0, MovimientosEconomia::kConcepto), rubro);
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(detalle);
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(valor);
    Paseo::tecla(Qt::Key_Return);
    Paseo::tecla(Qt::Key_Down);
    Paseo::asentar();
    EXPECT_FALSE(g->DataChanged());
    if (!cerrarla)
        return;
    Paseo::cerrar(w);
    Paseo::asentar();
}

// The farmer's first activity and its two items, one under an income
// concept and one under the variable costs, made in the economy tree of
// the parameters window: the concepts are the template's.
void armarEconomia(Paseo& p)
{
    frmParametros* f = abrirParametros(p);
    ASSERT_NE(f, nullptr);
    clicPestana(f->tabParam(), QStringLiteral("PUC"));
    QTreeWidget* arbol = f->tvwEconomia();

    p.alAparecer(QStringLiteral("menu Nueva actividad"), paseo::elegirEnMenu(QStringLiteral("Adicionar actividad")));
    p.alAparecer(QStringLiteral("Escriba el nombre de la nueva actividad"), contestar(QStringLiteral("Ovinos")));
    clicDerecho(arbol, QPoint(5, arbol->viewport()->height() - 5));
    ASSERT_TRUE(p.esperarRespuestas());
    const qint64 id = fincaprueba::conexion()
                          .scalar(QStringLiteral("SELECT IDActividad FROM ListaActividades WHERE Descripcion = 'Ovinos'"))
                          .toLongLong();
    ASSERT_GT(id, 0);
    const QString actividad = QStringLiteral("A%1").arg(id);
    // The new activity's types and concepts show when the tab is entered again.
    clicPestana(f->tabParam(), f->tabParam()->tabText(0));
    clicPestana(f->tabParam(), QStringLiteral("PUC"));
    for (const QString& clave : {actividad, actividad + QStringLiteral("T1"), actividad + QStringLiteral("T2")}) {
        ASSERT_NE(f->nodoEconomia(clave), nullptr) << clave.toStdString();
        f->nodoEconomia(clave)->setExpanded(true);
    }
    Paseo::asentar();
    ASSERT_NE(f->nodoEconomia(actividad + QStringLiteral("T1D1")), nullptr);
    EXPECT_EQ(f->nodoEconomia(actividad + QStringLiteral("T2D3"))->text(0), QStringLiteral("Costos variables"));

    for (const auto& [concepto, rubro] : {std::pair{actividad + QStringLiteral("T1D1"), QStringLiteral("Venta de queso")},
                                          std::pair{actividad + QStringLiteral("T2D3"), QStringLiteral("Concentrado")}}) {
        p.alAparecer(QStringLiteral("menu Adicionar"), paseo::elegirEnMenu(QStringLiteral("Adicionar rubro")));
        p.alAparecer(QStringLiteral("Escriba el nombre del nuevo item"), contestar(rubro));
        QTreeWidgetItem* n = f->nodoEconomia(concepto);
        arbol->scrollToItem(n);
        clicDerecho(arbol, arbol->visualItemRect(n).center());
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_NE(f->nodoEconomia(concepto + u'I' + rubro), nullptr) << rubro.toStdString();
    }
    Paseo::clic(arbol);
    Paseo::cerrar(frmParametros::abierta());  // its close box: Esc does nothing there
    ASSERT_TRUE(Paseo::esperar([] { return frmParametros::abierta() == nullptr; }));
}

// The general economic report, projected to the end of March, once its
// page has loaded.
void informeGeneral(Paseo& p, frmEconoWeb** informe)
{
    p.alAparecer(QStringLiteral("projection date"), [](QWidget* w) {
        auto* d = qobject_cast<frmProyeccion*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        activa(d);
        EXPECT_TRUE(Paseo::esperar([d] { return paseo::marcoDe(d).width() >= paseo::anchoParaTitulo(d); })) << d->windowTitle().toStdString();
        Paseo::clic(d->dtpProyeccion);
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("31/03/2024"));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::clicBoton(QStringLiteral("Aceptar"), d);
    });
    p.pulsar(kInformeGeneral);
    ASSERT_TRUE(p.esperarRespuestas());
    frmEconoWeb* visto = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        for (frmEconoWeb* w : p.principal().findChildren<frmEconoWeb*>())
            if (w->isVisible())
                visto = w;
        return visto != nullptr;
    }));
    ASSERT_TRUE(visto->webEconomia->esperarCarga());
    *informe = visto;
}

// An income and an expense on a new farm: the items stand under the
// template's concepts, the grids take them, and the economic report shows
// each under its concept, the expense among the variable costs of the margin.
TEST(PaseoGranjaNueva, UnIngresoYUnEgresoLleganAlInformeBajoSusConceptos)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Las Encinas.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    db::Connection& c = fincaprueba::conexion();
    ASSERT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaActividades")).toInt(), 0);

    armarEconomia(p);
    p.principal().bAutenticadoEconomia = true;  // the password given earlier
    frmEconomia* ingresos = abrirMovimientos(p, kIngresos, frmEconomiaIngresos::kNombreVentana);
    ASSERT_NE(ingresos, nullptr);
    teclearMovimiento(p, ingresos, QStringLiteral("Venta de queso"), QStringLiteral("Feria de marzo"), QStringLiteral("1500"));
    frmEconomia* egresos = abrirMovimientos(p, kEgresos, frmEconomiaEgresos::kNombreVentana);
    ASSERT_NE(egresos, nullptr);
    teclearMovimiento(p, egresos, QStringLiteral("Concentrado"), QStringLiteral("Diez bultos"), QStringLiteral("400"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(lc.Descripcion || '/' || r.Descripcion || '/' || e.Valor || '/' "
                                      "|| e.Ingreso, '|') FROM (SELECT * FROM Economia ORDER BY Valor DESC) e "
                                      "JOIN ListaRubros r ON r.IDRubro = e.IDRubro "
                                      "JOIN ListaConceptos lc ON lc.IDConcepto = r.IDConcepto"))
                  .toString(),
              QStringLiteral("Ventas de la producción/Venta de queso/1500.0/-1|Costos variables/Concentrado/400.0/0"));

    // The general report, projected to the end of March.
    frmEconoWeb* informe = nullptr;
    informeGeneral(p, &informe);
    ASSERT_NE(informe, nullptr);
    auto pagina = informe->webEconomia->Document();
    EXPECT_TRUE(pagina->getElementById(QStringLiteral("Economia General-INGRESOS-Ventas de la producción")));
    EXPECT_TRUE(pagina->getElementById(QStringLiteral("Economia General-EGRESOS-Costos variables")));
    const QString texto = pagina->body()->innerHTML();
    for (const char* visto : {"Venta de queso (Ovinos)", "Concentrado (Ovinos)", ">1,500<", ">400<"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(visto))) << visto;
    informe->window()->showMaximized();
    Paseo::asentar();
    Paseo::captura(QStringLiteral("granja_nueva_economia"), &p.principal());
    Reloj::Liberar();
}

// ---- A farmer's first week in one session -----------------------------------------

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

// An animal typed into the animal window, its breed the first one, saved;
// a bought one with the value the save asks for.
void unAnimal(Paseo& p, const QString& nombre, bool macho, const QString& nacimiento, const QString& valorCompra = {})
{
    p.pulsar(kAnimal);
    ASSERT_TRUE(p.esperarRespuestas());
    auto* f = visible<frmAnimal>(QString::fromLatin1(frmAnimal::kNombre));
    ASSERT_NE(f, nullptr);
    Paseo::clic(f->txtNombre());
    Paseo::escribir(nombre);
    Paseo::clic(f->optSex(macho ? 1 : 2));
    if (macho)
        for (QCheckBox* c : f->findChildren<QCheckBox*>())
            if (c->text() == QStringLiteral("Reprod."))
                Paseo::clic(c);
    auto* fecha = f->findChild<SelectorFecha*>(QStringLiteral("dtpNacimiento"));
    ASSERT_NE(fecha, nullptr);
    Paseo::clic(fecha->editor());
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(nacimiento);
    Paseo::clic(f->txtColor());
    if (!valorCompra.isEmpty()) {
        QComboBox* motivo = f->cboMotivoIngreso();
        motivo->setFocus();
        ASSERT_TRUE(Paseo::esperar([motivo] { return Paseo::foco() == motivo; }));
        for (int i = 0; i < motivo->count() && motivo->currentData().toLongLong() != 2; ++i)
            Paseo::tecla(Qt::Key_Down);
        ASSERT_EQ(motivo->currentData().toLongLong(), 2);
        Paseo::clic(f->txtColor());
    }
    p.responder(QStringLiteral("Debe especificar la raza del animal"));
    p.alAparecer(QStringLiteral("breed window"), [](QWidget* w) {
        auto* razas = qobject_cast<frmRazas*>(w);
        ASSERT_NE(razas, nullptr);
        razas->activateWindow();
        activa(razas);
        Paseo::clic(razas->txtNum(1));
        razas->cboRaza(1)->setFocus();
        Paseo::esperar([razas] { return Paseo::foco() == razas->cboRaza(1); });
        Paseo::tecla(Qt::Key_Down);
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
    if (!valorCompra.isEmpty())
        p.alAparecer(QStringLiteral("valor de la compra"), [valorCompra](QWidget* w) {
            auto* d = qobject_cast<frmValorActual*>(w);
            ASSERT_NE(d, nullptr) << w->metaObject()->className();
            activa(d);
            Paseo::clic(d->txtValorCompra());
            Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
            Paseo::escribir(valorCompra);
            Paseo::clicBoton(QStringLiteral("Aceptar"), d);
        });
    p.responder(QStringLiteral("Creación o modificación realizada."));
    Paseo::clic(f->cmdApply());
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::clic(f->cmdCancelar());
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QString::fromLatin1(frmAnimal::kNombre)); }));
}

// A service typed into "Calores y servicios", the window left open.
void unCalor(Paseo& p)
{
    p.pulsar(kCaloresServicios);
    ASSERT_TRUE(p.esperarRespuestas());
    auto* w = visible<frmDatos>(frmDatos::kNombreVentana);
    ASSERT_NE(w, nullptr);
    // Maximised, as a farmer keeps the windows: the ones opened after it
    // come maximised too.
    WindowManager::marco(w)->showMaximized();
    DataGrid& g = w->grdDatos();
    ASSERT_TRUE(Paseo::esperar([&] { return g.isVisible() && g.height() > 50; }));
    Paseo::clicCelda(&g, 0, 0);
    Paseo::escribir(QStringLiteral("20032024"));
    Paseo::tecla(Qt::Key_Return);
    ASSERT_TRUE(Paseo::esperar([&] { return g.Columns()[2].ValueItems().Count() > 0; }));
    Paseo::clicCelda(&g, 0, 2);
    Paseo::escribir(QStringLiteral("Can"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    // The sire's name typed whole and taken with Tab.
    Paseo::clicCelda(&g, 0, 3);
    Paseo::escribir(QStringLiteral("Trueno"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::asentar();
    Paseo::clicCelda(&g, 1, 0);
    ASSERT_TRUE(Paseo::esperar([] {
        return fincaprueba::conexion().scalar(QStringLiteral("SELECT count(*) FROM CaloresServicios")).toInt() == 1;
    }));
}

// The economy's password made at its first command, then an income typed
// with the keys.
void unIngreso(Paseo& p)
{
    p.alAparecer(QStringLiteral("Password Economía"), [](QWidget* w) {
        auto* d = qobject_cast<frmEconomiaCrearClave*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        activa(d);
        Paseo::clic(d->txtPassword);
        Paseo::escribir(QStringLiteral("Ovejas-2024"));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QStringLiteral("Ovejas-2024"));
        Paseo::tecla(Qt::Key_Return);
    });
    frmEconomia* w = abrirMovimientos(p, kIngresos, frmEconomiaIngresos::kNombreVentana);
    ASSERT_NE(w, nullptr);
    teclearMovimiento(p, w, QStringLiteral("Venta de queso"), QStringLiteral("Feria de marzo"), QStringLiteral("1500"));
}

// A second income begun and left: its date typed, an activity the farm
// does not have refused.
void unIngresoAMedias(Paseo& p)
{
    frmEconomia* w = abrirMovimientos(p, kIngresos, frmEconomiaIngresos::kNombreVentana);
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->grdEconomia;
    Paseo::clicCelda(g, g->Row(), MovimientosEconomia::kFecha);
    Paseo::escribir(QStringLiteral("22/03/2024"));
    p.alAparecer(QStringLiteral("lista de actividades"), [](QWidget*) { Paseo::tecla(Qt::Key_Escape); });
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    p.responder(QStringLiteral("no está en la lista de IDActividad"));
    Paseo::escribir(QStringLiteral("Caprinos"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_TRUE(g->DataChanged());
}

// A new paddock made from the workspace's menu, then its sheet opened and
// accepted.
void unPotrero(Paseo& p)
{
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
        Paseo::escribir(QStringLiteral("12,5"));
        ficha->findChild<QComboBox*>(QStringLiteral("cboPastoreo"))->setFocus();
        Paseo::tecla(Qt::Key_Down);
        Paseo::clic(ficha->findChild<QPushButton*>(QStringLiteral("cmdOK")));
    });
    p.responder(QStringLiteral("Creación o modificación realizada."));
    clicDerecho(arbol, QPoint(20, arbol->viewport()->height() - 5));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();

    // Its sheet opened again from its own menu, its "Labores" looked at.
    const auto hallados = arbol->findItems(QStringLiteral("La Loma"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(hallados.isEmpty());
    p.alAparecer(QStringLiteral("menu Potrero"), paseo::elegirEnMenu(QStringLiteral("Ficha de Potrero")));
    p.alAparecer(QStringLiteral("Detalle Potrero"), [](QWidget* v) {
        auto* ficha = qobject_cast<frmDetallePotrero*>(v);
        ASSERT_NE(ficha, nullptr);
        activa(ficha);
        clicPestana(ficha->tabPotrero()->tabBar(), QStringLiteral("Labores"));
        EXPECT_TRUE(Paseo::esperar([ficha] { return ficha->grdLabores()->isVisible(); }));
        Paseo::clic(ficha->findChild<QPushButton*>(QStringLiteral("cmdOK")));
    });
    p.responder(QStringLiteral("Creación o modificación realizada."));
    arbol->scrollToItem(hallados.first());
    clicDerecho(arbol, arbol->visualItemRect(hallados.first()).center());
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

using paseo::ultimoInforme;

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
        Paseo::clic(d->Fecha1->editor());
        Paseo::tecla(Qt::Key_Return);
    });
    frmInforme* antes = ultimoInforme();
    p.pulsar(kArbolReproduccion);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return ultimoInforme() && ultimoInforme() != antes; }));
    frmInforme* v = ultimoInforme();
    ASSERT_TRUE(v->webInforme->esperarCarga());
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(4, 4));
    Paseo::asentar();
    const QString lugar = QStringLiteral(
        "(function(){var e=document.querySelector('#lblIntervaloEntrePartos');if(!e)return null;"
        "var b=e.getBoundingClientRect();return [b.left+b.width/2,b.top+b.height/2,window.innerWidth];})()");
    ASSERT_TRUE(Paseo::clicEnPagina(v->webInforme, lugar));
    ASSERT_TRUE(Paseo::esperar([] { return factores() != nullptr; }));
    // Beside the page and, framed by the manager, whole on the screen.
    frmFactsIndicArbol* f = factores();
    const QRect libre = f->screen()->availableGeometry();
    EXPECT_TRUE(Paseo::esperar([&] { return libre.contains(paseo::marcoDe(f)); }))
        << paseo::marcoDe(f).x() << "," << paseo::marcoDe(f).y() << " " << paseo::marcoDe(f).width() << "×"
        << paseo::marcoDe(f).height();
}

// The expense typed in "Egresos", the window left open.
void unEgreso(Paseo& p)
{
    frmEconomia* w = abrirMovimientos(p, kEgresos, frmEconomiaEgresos::kNombreVentana);
    ASSERT_NE(w, nullptr);
    teclearMovimiento(p, w, QStringLiteral("Concentrado"), QStringLiteral("Diez bultos"), QStringLiteral("400"), false);
}

// The economic report projected to the end of March, then saved as a page
// with "Guardar como…" into the documents folder.
void unInformeEconomico(Paseo& p)
{
    frmEconoWeb* informe = nullptr;
    informeGeneral(p, &informe);
    ASSERT_NE(informe, nullptr);
    const QString archivo = QFileInfo(fincaprueba::nuevaRuta(QStringLiteral("Informe de marzo.htm"))).absoluteFilePath();
    p.alAparecer(QStringLiteral("Guardar como"), [archivo](QWidget* w) {
        ASSERT_NE(qobject_cast<QFileDialog*>(w), nullptr) << w->metaObject()->className();
        activa(w);
        Paseo::escribir(archivo);
        Paseo::tecla(Qt::Key_Return);
    });
    p.pulsar(kGuardarComo);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(Paseo::esperar([&] { return QFileInfo::exists(archivo); })) << archivo.toStdString();
}

// "Salida de animales" opened from the ribbon and left open.
void unaSalida(Paseo& p)
{
    p.pulsar(kSalidas);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([] {
        for (QWidget* w : WindowManager::instancia().cargadas())
            if (w->windowTitle() == QStringLiteral("Salida de animales") && w->isVisible())
                return true;
        return false;
    }));
}

// What the program's quitting waits for: the main window gone with the
// farm closed, and no window of it left on the screen.
bool programaTerminado(frmPrincipal& v)
{
    if (!v.isHidden() || FarmHandles::isFarmOpen())
        return false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && !w->windowFlags().testFlag(Qt::ToolTip))
            return false;
    return true;
}

QStringList abiertas()
{
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
    return out;
}

TEST(PaseoGranjaNueva, TrasLaSemanaEnUnaSesionSalirTerminaElPrograma)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    Paseo p;
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("Primera semana.fin"));
    p.crearFinca(ruta);
    ASSERT_TRUE(p.esperarRespuestas());

    for (const auto& paso : std::initializer_list<std::function<void()>>{
             [&] { unAnimal(p, QStringLiteral("Canela"), false, QStringLiteral("10/01/2023")); },
             [&] { unAnimal(p, QStringLiteral("Trueno"), true, QStringLiteral("05/03/2021")); },
             [&] { unAnimal(p, QStringLiteral("Lucera"), false, QStringLiteral("12/06/2022"), QStringLiteral("350000")); },
             [&] { unCalor(p); },
             [&] { armarEconomia(p); },
             [&] { unIngreso(p); },
             [&] { unIngresoAMedias(p); },
             [&] { unPotrero(p); },
             [&] { unArbol(p); },
             [&] { unEgreso(p); },
             [&] { unInformeEconomico(p); },
             [&] { unaSalida(p); },
         }) {
        paso();
        if (HasFatalFailure()) {
            Reloj::Liberar();
            return;
        }
    }

    // Salir, its question answered with Return; the half-typed row is asked
    // about as the window's X asks, and dropped.
    frmPrincipal& v = p.principal();
    p.alAparecer(kCerrarFinca, [](QWidget* w) {
        ASSERT_TRUE(paseo::textoDe(w).contains(kCerrarFinca)) << paseo::textoDe(w).toStdString();
        activa(w);
        Paseo::tecla(Qt::Key_Return);
    });
    p.responder(frmDatos::kPreguntaPerder, QStringLiteral("Sí"));
    // Salir clicked from the program's own event loop, as the farmer's runs:
    // the loop returns once the last window has closed. The bound only ends
    // a program that stays open.
    QTimer::singleShot(0, &v, [&p] { p.pulsar(kSalir); });
    QTimer tope;
    tope.setSingleShot(true);
    QObject::connect(&tope, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    tope.start(60000);
    EXPECT_EQ(QApplication::exec(), 0) << "abiertas: " << abiertas().join(QStringLiteral(" | ")).toStdString()
                                       << "; finca abierta: " << FarmHandles::isFarmOpen();
    tope.stop();
    EXPECT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(programaTerminado(v)) << "abiertas: " << abiertas().join(QStringLiteral(" | ")).toStdString()
                                      << "; finca abierta: " << FarmHandles::isFarmOpen();
    EXPECT_EQ(fincaprueba::abrir(ruta)->scalar(QStringLiteral("SELECT count(*) FROM Economia")).toInt(), 2);
    Reloj::Liberar();
}

// Salir refused by a window that keeps its half-typed row: the program
// stays as it was, and no window's place is stored (the places the next
// start would show are the ones of the last closing that ended).
TEST(PaseoGranjaNueva, UnSalirRechazadoNoGuardaElLugarDeLasVentanas)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Salir rechazado.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    p.principal().bAutenticadoEconomia = true;  // the password given earlier
    frmEconomia* w = abrirMovimientos(p, kIngresos, frmEconomiaIngresos::kNombreVentana);
    ASSERT_NE(w, nullptr);
    WindowManager::marco(w)->showMaximized();
    Paseo::asentar();
    DataGrid* g = w->grdEconomia;
    Paseo::clicCelda(g, 0, MovimientosEconomia::kFecha);
    Paseo::escribir(QStringLiteral("22/03/2024"));
    Paseo::asentar();
    const auto lugar = [](const char* ventana) {
        return ajustes::Texto(ajustes::registro::PosicionVentana, QString::fromLatin1(ventana));
    };
    const QString ingresosAntes = lugar("frmEconomiaIngresos"), potrerosAntes = lugar("frmPotreros");

    p.alAparecer(kCerrarFinca, [](QWidget* d) {
        activa(d);
        Paseo::tecla(Qt::Key_Return);
    });
    // Kept each time the closing asks.
    int preguntas = 0;
    p.aCualquierOtra([&preguntas](QWidget* d) {
        EXPECT_TRUE(paseo::textoDe(d).contains(QStringLiteral("Quiere perder el registro"))) << paseo::textoDe(d).toStdString();
        ++preguntas;
        Paseo::clicBoton(QStringLiteral("No"), d);
    });
    p.pulsar(kSalir);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return preguntas > 0 && !p.principal().dispatcher()->ocupado(); }));
    Paseo::asentar();
    p.aCualquierOtra({});
    EXPECT_TRUE(FarmHandles::isFarmOpen());
    EXPECT_TRUE(p.principal().isVisible());
    EXPECT_TRUE(WindowManager::instancia().estaCargada(frmEconomiaIngresos::kNombreVentana));
    EXPECT_EQ(lugar("frmEconomiaIngresos"), ingresosAntes);
    EXPECT_EQ(lugar("frmPotreros"), potrerosAntes);
    Reloj::Liberar();
}

TEST(PaseoGranjaNueva, LaSemanaYSalirEnUnEscritorio)
{
    escritorio::correrEnEscritorio(QStringLiteral("PaseoGranjaNueva.TrasLaSemanaEnUnaSesionSalirTerminaElPrograma"));
}

}  // namespace
