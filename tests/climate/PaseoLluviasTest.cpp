// Walk of the rainfall report: the ribbon opens the window, the tabs list
// the years, a tab click shows its months, and "Graficar" compares the years
// ticked in the dialog in a new chart window each time.
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/Paseo.h"

#include "climate/InformeLluvias.h"
#include "climate/frmLluviaAnos.h"
#include "climate/frmLluvias.h"
#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/grid/Twips.h"
#include "core/ui/ChartControl.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmGraficas.h"
#include "shell/frmPrincipal.h"

#include <QGraphicsView>
#include <QHeaderView>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QMdiArea>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <optional>

namespace {

using paseo::Paseo;

void abrirFinca(Paseo& p, const QString& nombre)
{
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(nombre)));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

frmLluvias* abrirInforme(Paseo& p)
{
    p.pulsar(502);
    frmLluvias* w = nullptr;
    Paseo::esperar([&] {
        w = WindowManager::instancia().estaCargada(frmLluvias::kNombre)
                ? WindowManager::instancia().ventana<frmLluvias>(frmLluvias::kNombre)
                : nullptr;
        return w && w->isVisible();
    });
    return w;
}

QList<frmGraficas*> graficas()
{
    QList<frmGraficas*> r;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* g = qobject_cast<frmGraficas*>(w); g && g->isVisible())
            r << g;
    return r;
}

// Ticks the years at these rows with the arrows and the space bar, then accepts.
std::function<void(QWidget*)> marcar(QList<int> filas)
{
    return [filas](QWidget* w) {
        auto* d = qobject_cast<frmLluviaAnos*>(w);
        ASSERT_NE(d, nullptr);
        // Its border is fixed: the user cannot resize it.
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
        // The dialog opens over the chart window made before it.
        d->activateWindow();
        Paseo::esperar([d] { return QApplication::activeWindow() == d; });
        Paseo::clicCelda(d->ListAnos, 0, 0);
        for (int f : filas) {
            Paseo::tecla(Qt::Key_Home);
            for (int i = 0; i < f; ++i)
                Paseo::tecla(Qt::Key_Down);
            Paseo::tecla(Qt::Key_Space);
        }
        if (d->Marcados().size() != filas.size()) {
            ADD_FAILURE() << "ticked " << d->Marcados().size() << " of " << filas.size();
            d->reject();
            return;
        }
        Paseo::captura(QStringLiteral("lluvias-anos"), d);
        Paseo::clicBoton(QStringLiteral("Aceptar"), d);
    };
}

TEST(PaseoLluvias, SinLluviasNoHayTabsYElDialogoPideUnAno)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("SinLluvias.fin"));
    frmLluvias* w = abrirInforme(p);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tabLluvias->count(), 0);
    EXPECT_EQ(w->dbgLluvias->model()->rowCount(), 0);

    // Aceptar with nothing ticked is refused; then the farmer backs out.
    p.alAparecer(QStringLiteral("frmLluviaAnos vacío"), [&p](QWidget* d) {
        auto* anos = qobject_cast<frmLluviaAnos*>(d);
        ASSERT_NE(anos, nullptr);
        EXPECT_EQ(anos->ListAnos->count(), 0);
        p.responder(frmLluviaAnos::kSinAno);
        Paseo::clicBoton(QStringLiteral("Aceptar"), d);
        EXPECT_TRUE(d->isVisible());
        Paseo::clicBoton(QStringLiteral("Cancelar"), d);
    });
    Paseo::clic(w->cmdGraficar);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(graficas().isEmpty());
}

TEST(PaseoLluvias, LasPestanasMuestranLosMesesYGraficarComparaAnos)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Lluvias.fin"));
    db::Connection& c = fincaprueba::conexion();
    for (const auto& [fecha, mm] : std::initializer_list<std::pair<const char*, double>>{
             {"2023-06-10", 30}, {"2024-02-01", 5}, {"2024-02-15", 6}, {"2024-07-03", 12.25}, {"2024-09-30 18:00:00", 8},
             {"2025-01-20", 40}})
        c.execute(QStringLiteral("INSERT INTO Lluvias (Fecha, Cantidad) VALUES (?, ?)"), {QString::fromLatin1(fecha), mm});

    frmLluvias* w = abrirInforme(p);
    ASSERT_NE(w, nullptr);
    // The button, the tabs and the table at their twips: the tabs 500 short
    // of the inner width, the table 400 short of the tabs and 1600 of the height.
    const auto tw = [](int t) { return Twips::toPixels(t); };
    EXPECT_EQ(w->cmdGraficar->geometry(), QRect(tw(225), tw(120), tw(1095), tw(300)));
    EXPECT_EQ(w->tabLluvias->pos(), QPoint(tw(240), tw(600)));
    EXPECT_EQ(w->tabLluvias->width(), w->width() - tw(500));
    EXPECT_EQ(w->dbgLluvias->geometry(),
              QRect(tw(360), tw(960), w->width() - tw(500) - tw(400), w->height() - tw(800) - tw(800)));
    ASSERT_EQ(w->tabLluvias->count(), 3);
    EXPECT_EQ(w->tabLluvias->tabText(0), QStringLiteral("2023"));
    EXPECT_EQ(w->tabLluvias->tabData(1).toString(), QStringLiteral("k2024"));
    EXPECT_EQ(w->dbgLluvias->model()->rowCount(), 1);

    QTest::mouseClick(w->tabLluvias, Qt::LeftButton, {}, w->tabLluvias->tabRect(1).center());
    Paseo::asentar();
    auto* m = w->dbgLluvias->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_TRUE(w->dbgLluvias->isColumnHidden(0));
    EXPECT_TRUE(w->dbgLluvias->isColumnHidden(1));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Mes"));
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Total"));
    EXPECT_EQ(w->dbgLluvias->horizontalHeader()->defaultAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(m->columnCount(), 4);
    EXPECT_EQ(m->index(0, 2).data().toString(), InformeLluvias::NombreMes(2));
    // The view's totals as they come, not rounded.
    EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("11"));
    EXPECT_EQ(m->index(1, 3).data().toString(), QStringLiteral("12.25"));
    Paseo::captura(QStringLiteral("lluvias"), w);

    // Rain entered while the window is open shows at the next tab click,
    // the selected tab's too; a new year waits for the window's next opening.
    c.execute(QStringLiteral("INSERT INTO Lluvias (Fecha, Cantidad) VALUES ('2024-11-05', 7)"));
    c.execute(QStringLiteral("INSERT INTO Lluvias (Fecha, Cantidad) VALUES ('2026-03-01', 9)"));
    QTest::mouseClick(w->tabLluvias, Qt::LeftButton, {}, w->tabLluvias->tabRect(1).center());
    Paseo::asentar();
    ASSERT_EQ(m->rowCount(), 4);
    EXPECT_EQ(m->index(3, 2).data().toString(), InformeLluvias::NombreMes(11));
    EXPECT_EQ(w->tabLluvias->count(), 3);
    QTest::mouseClick(w->tabLluvias, Qt::LeftButton, {}, w->tabLluvias->tabRect(0).center());
    c.execute(QStringLiteral("INSERT INTO Lluvias (Fecha, Cantidad) VALUES ('2023-06-20', 4)"));
    QTest::mouseClick(w->tabLluvias, Qt::LeftButton, {}, w->tabLluvias->tabRect(0).center());
    Paseo::asentar();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("34"));
    QTest::mouseClick(w->tabLluvias, Qt::LeftButton, {}, w->tabLluvias->tabRect(1).center());
    Paseo::asentar();

    // Cancel draws nothing.
    p.alAparecer(QStringLiteral("frmLluviaAnos cancelado"), [](QWidget* d) {
        Paseo::clicBoton(QStringLiteral("Cancelar"), d);
    });
    Paseo::clic(w->cmdGraficar);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(graficas().isEmpty());

    // Three years ticked: three series in list order, twelve months each.
    p.alAparecer(QStringLiteral("frmLluviaAnos tres años"), marcar({0, 1, 2}));
    Paseo::clic(w->cmdGraficar);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([] { return graficas().size() == 1; }));
    EXPECT_EQ(graficas().first()->windowTitle(), QStringLiteral("Gráfica de..."));
    const ContenidoGrafico& g = graficas().first()->MyChart->Content();
    ASSERT_EQ(g.series.size(), 3u);
    EXPECT_EQ(g.series[0].nombre, QStringLiteral("2023"));
    EXPECT_EQ(g.series[2].nombre, QStringLiteral("2025"));
    EXPECT_TRUE(g.leyendaVisible);
    EXPECT_EQ(g.ejeX.titulo, QStringLiteral("Mes"));
    EXPECT_EQ(g.ejeX.anguloEtiquetas, 270);
    EXPECT_EQ(g.ejeY.titulo, QStringLiteral("Total"));
    const SerieGrafico& s2024 = g.series[1];
    EXPECT_EQ(s2024.estilo, EstiloSerie::Barra);
    ASSERT_EQ(s2024.puntos.size(), 12u);
    EXPECT_EQ(s2024.puntos[0].argumento.toString(), InformeLluvias::NombreMes(1));
    EXPECT_EQ(std::count_if(s2024.puntos.begin(), s2024.puntos.end(), [](const auto& x) { return x.valor == 0; }), 8);
    EXPECT_DOUBLE_EQ(s2024.puntos[8].valor, 8);
    Paseo::captura(QStringLiteral("lluvias-grafica"), graficas().first());

    // The chart window starts from its line state: a first double-click
    // draws bars again, in fresh styles, and the next one turns them to lines.
    EXPECT_FALSE(s2024.etiquetasValor);
    auto* vista = graficas().first()->MyChart->findChild<QGraphicsView*>();
    ASSERT_NE(vista, nullptr);
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, vista->viewport()->rect().center());
    EXPECT_EQ(g.series[1].estilo, EstiloSerie::Barra);
    EXPECT_TRUE(g.series[1].etiquetasValor);
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, vista->viewport()->rect().center());
    EXPECT_EQ(g.series[1].estilo, EstiloSerie::Linea);

    // A second "Graficar" makes a second window; the first stays.
    p.alAparecer(QStringLiteral("frmLluviaAnos un año"), marcar({2}));
    Paseo::clic(w->cmdGraficar);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([] { return graficas().size() == 2; }));

    // Minimised and shown again, the controls are as they were.
    QWidget* marco = WindowManager::marco(w) ? static_cast<QWidget*>(WindowManager::marco(w)) : w;
    marco->showNormal();
    Paseo::asentar();
    const QSize tabla = w->dbgLluvias->size();
    marco->showMinimized();
    Paseo::asentar();
    marco->showNormal();
    Paseo::asentar();
    EXPECT_EQ(w->dbgLluvias->size(), tabla);
}

// A failed read of the rainfall goes to the central handler under the
// routine that read it: a retry at opening reads again and gives the tabs;
// going on past a tab's read leaves its table empty, past the chart's read
// draws no chart, and past the years' dialog's read leaves its list empty.
TEST(PaseoLluvias, UnaLecturaFallidaVaAlManejadorBajoSuRutina)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("LluviasFallidas.fin"));
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Lluvias (Fecha, Cantidad) VALUES ('2023-06-10', 30)"));
    c.execute(QStringLiteral("INSERT INTO Lluvias (Fecha, Cantidad) VALUES ('2024-02-01', 5)"));
    const auto paso = [&c] {
        return c.scalar(QStringLiteral("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toInt();
    };
    const QString caja = QString::fromUtf8(ControlErrores::kTextoCaja);

    frmLluvias* w = nullptr;
    {
        fincaprueba::LecturaRechazada rechazo(c, QStringLiteral("Lluvias"));
        p.responder(caja, QStringLiteral("Reintentar"));
        w = abrirInforme(p);
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmLluvias.Form_Load")});
    }
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tabLluvias->count(), 2);
    EXPECT_EQ(paso(), 2);

    c.execute(QStringLiteral("INSERT INTO Lluvias (Fecha, Cantidad) VALUES ('2024-03-01', 6)"));
    {
        fincaprueba::LecturaRechazada rechazo(c, QStringLiteral("Lluvias"));
        p.responder(caja, QStringLiteral("Omitir"));
        QTest::mouseClick(w->tabLluvias, Qt::LeftButton, {}, w->tabLluvias->tabRect(1).center());
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmLluvias.ActualizarTabla")});
    }
    EXPECT_EQ(w->dbgLluvias->model()->rowCount(), 0);
    EXPECT_EQ(paso(), 2);

    // The years are read, then the chart's read fails.
    std::optional<fincaprueba::LecturaRechazada> rechazo;
    p.alAparecer(QStringLiteral("frmLluviaAnos, la gráfica no se lee"), [&](QWidget* d) {
        auto* anos = qobject_cast<frmLluviaAnos*>(d);
        ASSERT_NE(anos, nullptr);
        ASSERT_EQ(anos->ListAnos->count(), 2);
        anos->ListAnos->item(1)->setCheckState(Qt::Checked);
        rechazo.emplace(c, QStringLiteral("Lluvias"));
        Paseo::clicBoton(QStringLiteral("Aceptar"), d);
    });
    p.responder(caja, QStringLiteral("Omitir"));
    Paseo::clic(w->cmdGraficar);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(rechazo);
    EXPECT_EQ(rechazo->informados, QStringList{QStringLiteral("frmLluvias.GraficaLluvia")});
    rechazo.reset();
    EXPECT_EQ(paso(), 1);
    Paseo::asentar();
    EXPECT_TRUE(graficas().isEmpty());

    {
        fincaprueba::LecturaRechazada rechazoAnos(c, QStringLiteral("Lluvias"));
        p.responder(caja, QStringLiteral("Omitir"));
        p.alAparecer(QStringLiteral("frmLluviaAnos sin leer"), [](QWidget* d) {
            auto* anos = qobject_cast<frmLluviaAnos*>(d);
            ASSERT_NE(anos, nullptr);
            EXPECT_EQ(anos->ListAnos->count(), 0);
            Paseo::clicBoton(QStringLiteral("Cancelar"), d);
        });
        Paseo::clic(w->cmdGraficar);
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(rechazoAnos.informados, QStringList{QStringLiteral("frmLluviaAnos.Form_Load")});
    }
    EXPECT_EQ(paso(), 1);
    EXPECT_TRUE(graficas().isEmpty());
}

}  // namespace
