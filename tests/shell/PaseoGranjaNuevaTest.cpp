// Walks on a farm just made with "Crear Granja", before anything else is
// typed into it: the catalogues that come with the farm file are there for
// the windows that list them.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "economy/MovimientosEconomia.h"
#include "economy/frmEconoWeb.h"
#include "economy/frmEconomia.h"
#include "economy/frmProyeccion.h"
#include "settings/frmParametros.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using paseo::Paseo;

constexpr int kParametros = 1448;
constexpr int kIngresos = 1307;
constexpr int kEgresos = 1308;
constexpr int kInformeGeneral = 1314;

std::function<void(QWidget*)> contestar(const QString& texto)
{
    return [texto](QWidget* d) {
        ASSERT_NE(qobject_cast<QInputDialog*>(d), nullptr);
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
void teclearMovimiento(Paseo& p, frmEconomia* w, const QString& rubro, const QString& detalle, const QString& valor)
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
    Paseo::cerrar(w);
    Paseo::asentar();
}

// The farmer's first activity and its two items, one under an income
// concept and one under the variable costs, made in the economy tree of
// the parameters window: the concepts are the template's.
void armarEconomia(Paseo& p)
{
    frmParametros* f = nullptr;
    p.alAparecer(QStringLiteral("Parámetros generales"), [&f](QWidget* w) { f = qobject_cast<frmParametros*>(w); });
    p.pulsar(kParametros);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(Paseo::esperar([f] { return f->isVisible() && f->isActiveWindow(); }));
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
    Paseo::tecla(Qt::Key_Escape);
    ASSERT_TRUE(Paseo::esperar([] { return frmParametros::abierta() == nullptr; }));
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
    p.alAparecer(QStringLiteral("projection date"), [](QWidget* w) {
        auto* d = qobject_cast<frmProyeccion*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        Paseo::clic(d->dtpProyeccion);
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("31/03/2024"));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::clicBoton(QStringLiteral("Aceptar"), d);
    });
    p.pulsar(kInformeGeneral);
    ASSERT_TRUE(p.esperarRespuestas());
    frmEconoWeb* informe = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        for (frmEconoWeb* w : p.principal().findChildren<frmEconoWeb*>())
            if (w->isVisible())
                informe = w;
        return informe != nullptr;
    }));
    ASSERT_TRUE(informe->webEconomia->esperarCarga());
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

}  // namespace
