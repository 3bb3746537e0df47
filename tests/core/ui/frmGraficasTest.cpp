// The chart windows: a double-click restyles the series by the window's
// kind, and the open animal charts are found by caption while they live.
#include "core/ui/ChartControl.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmGraficas.h"

#include <QGraphicsView>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void dobleClic(ChartControl* c)
{
    auto* vista = c->findChild<QGraphicsView*>();
    ASSERT_NE(vista, nullptr);
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, vista->viewport()->rect().center());
}

std::vector<EstiloSerie> estilos(const ContenidoGrafico& g)
{
    std::vector<EstiloSerie> e;
    for (const SerieGrafico& s : g.series)
        e.push_back(s.estilo);
    return e;
}

}  // namespace

TEST(frmGraficasTest, DobleClicSegunElTipo)
{
    frmGraficas w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Gráfica de..."));
    ContenidoGrafico& g = w.MyChart->Content();

    // 2: lines, then bars, then lines; the caller's colour is not carried over.
    SerieGrafico& a = g.agregarSerie(QStringLiteral("A"));
    a.color = ChartControl::colorOle(255);
    g.agregarSerie(QStringLiteral("B")).agregarPunto(QStringLiteral("x"), 1);
    w.m_Tipo = 2;
    dobleClic(w.MyChart);
    EXPECT_EQ(estilos(g), (std::vector<EstiloSerie>{EstiloSerie::Barra, EstiloSerie::Barra}));
    EXPECT_EQ(w.m_EstiloGrafico, 1);
    EXPECT_FALSE(g.series[0].color.isValid());
    dobleClic(w.MyChart);
    EXPECT_EQ(estilos(g), (std::vector<EstiloSerie>{EstiloSerie::Linea, EstiloSerie::Linea}));
    EXPECT_EQ(w.m_EstiloGrafico, 0);

    // 3: the first series' labels hidden again after each change.
    w.m_Tipo = 3;
    dobleClic(w.MyChart);
    EXPECT_FALSE(g.series[0].etiquetasValor);
    EXPECT_TRUE(g.series[1].etiquetasValor);

    // 4: pie, bars with "Grupo"/"Ocurrencias", pie.
    w.m_Tipo = 4;
    w.m_EstiloGrafico = 1;
    dobleClic(w.MyChart);
    EXPECT_EQ(g.series[0].estilo, EstiloSerie::Torta);
    EXPECT_EQ(w.m_EstiloGrafico, 2);
    dobleClic(w.MyChart);
    EXPECT_EQ(g.series[0].estilo, EstiloSerie::Barra);
    EXPECT_EQ(g.ejeX.titulo, QStringLiteral("Grupo"));
    EXPECT_EQ(g.ejeY.titulo, QStringLiteral("Ocurrencias"));
    EXPECT_EQ(g.ejeX.anguloEtiquetas, 270);
    dobleClic(w.MyChart);
    EXPECT_EQ(g.series[0].estilo, EstiloSerie::Torta);

    // 6: nothing.
    w.m_Tipo = 6;
    const auto antes = estilos(g);
    const int estilo = w.m_EstiloGrafico;
    dobleClic(w.MyChart);
    EXPECT_EQ(estilos(g), antes);
    EXPECT_EQ(w.m_EstiloGrafico, estilo);
}

TEST(frmGraficasTest, SinSeriesConservaElEstilo)
{
    frmGraficas w;
    w.m_EstiloGrafico = 1;
    w.MyChart_DblClick();
    EXPECT_EQ(w.m_EstiloGrafico, 1);
}

TEST(frmGraficasTest, GraficosAbiertosPorTituloMientrasViven)
{
    GraficosAbiertos::Reiniciar();
    QPointer<frmGraficas> uno = new frmGraficas;
    uno->setWindowTitle(QStringLiteral("Pesajes - Animal Blanca"));
    GraficosAbiertos::Registrar(uno);
    WindowManager::instancia().mostrarNueva(uno, false);
    EXPECT_TRUE(GraficosAbiertos::TraerAlFrente(QStringLiteral("Pesajes - Animal Blanca")));
    EXPECT_FALSE(GraficosAbiertos::TraerAlFrente(QStringLiteral("pesajes - animal blanca")));

    // A window of another caller with another caption removes nothing; one
    // with the same caption removes the registered chart of that caption.
    auto* ajeno = new frmGraficaXYPuntos;
    ajeno->setWindowTitle(QStringLiteral("Monitor Gráfico Peso"));
    ajeno->close();
    EXPECT_EQ(GraficosAbiertos::Cantidad(), 1);
    auto* otro = new frmGraficaXYPuntos;
    otro->setWindowTitle(uno->windowTitle());
    otro->close();
    EXPECT_EQ(GraficosAbiertos::Cantidad(), 0);
    EXPECT_FALSE(GraficosAbiertos::TraerAlFrente(QStringLiteral("Pesajes - Animal Blanca")));

    GraficosAbiertos::Registrar(uno);
    uno->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(uno.isNull());
    EXPECT_EQ(GraficosAbiertos::Cantidad(), 0);
    EXPECT_FALSE(GraficosAbiertos::TraerAlFrente(QStringLiteral("Pesajes - Animal Blanca")));

    // A new load of the animal window starts it empty.
    auto* tres = new frmGraficas;
    tres->setWindowTitle(QStringLiteral("X"));
    GraficosAbiertos::Registrar(tres);
    GraficosAbiertos::Reiniciar();
    EXPECT_FALSE(GraficosAbiertos::TraerAlFrente(QStringLiteral("X")));
    delete tres;
}

TEST(frmGraficasTest, BotonListarAbajoALaDerecha)
{
    frmGraficaXYPuntos w;
    w.resize(600, 400);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.MyChart->Content().leyendaVisible);
    EXPECT_EQ(w.MyChart->geometry(), w.rect());
    w.cmdList->show();
    w.Refrescar();
    EXPECT_EQ(w.cmdList->geometry().bottomRight(), w.rect().bottomRight());
    EXPECT_EQ(w.MyChart->height(), w.height() - w.cmdList->height());
}

// "Listar Animales" is the default button: Enter in the chart presses it
// once it is shown, and nothing while it is hidden.
TEST(frmGraficasTest, EnterPulsaListarAnimalesCuandoSeVe)
{
    frmGraficas w;
    w.m_Tipo = 2;  // a type that lists nothing
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QSignalSpy pulsado(w.cmdList, &QPushButton::clicked);
    auto* vista = w.MyChart->findChild<QGraphicsView*>();
    ASSERT_NE(vista, nullptr);
    vista->setFocus();
    QTest::keyClick(vista, Qt::Key_Return);
    EXPECT_EQ(pulsado.count(), 0);
    w.cmdList->show();
    vista->setFocus();
    QTest::keyClick(vista, Qt::Key_Return);
    QTest::keyClick(vista, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pulsado.count(), 2);
}
