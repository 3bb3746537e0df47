// The chart control: what callers put in a chart is drawn, hit-testing finds
// the point or bar under the mouse, and the chart saves and prints.
#include "core/ui/ChartControl.h"
#include "core/ui/ServicioImpresion.h"
#include "support/TestEnv.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLineSeries>
#include <QPieSeries>
#include <QScatterSeries>
#include <QTest>
#include <QValueAxis>

#include <cmath>
#include <gtest/gtest.h>

namespace {

// One chart case: llenar fills the content before it is drawn, and comprobar examines the QChart
// that results.
struct CasoGrafico {
    const char* nombre;
    std::function<void(ContenidoGrafico&)> llenar;
    std::function<void(QChart*)> comprobar;
};

// Lets GoogleTest show the case name in its reports instead of the bytes of the struct.
void PrintTo(const CasoGrafico& c, std::ostream* os) { *os << c.nombre; }

// Collects the series of one Qt class in the order of the chart. QLineSeries and QScatterSeries
// are siblings, so asking for one never returns the other.
template <class T>
QList<T*> seriesDe(QChart* c)
{
    QList<T*> out;
    for (auto* s : c->series())
        if (auto* t = qobject_cast<T*>(s))
            out.append(t);
    return out;
}

// Returns the first numeric axis of that orientation, or nullptr if there is none, as with a
// category axis; callers assert the result before using it.
QValueAxis* ejeValor(QChart* c, Qt::Orientation o)
{
    for (auto* e : c->axes(o))
        if (auto* v = qobject_cast<QValueAxis*>(e))
            return v;
    return nullptr;
}

class GraficoOperaciones : public ::testing::TestWithParam<CasoGrafico> {};

TEST_P(GraficoOperaciones, DrawsWhatTheContentHolds)
{
    ChartControl control;
    control.resize(640, 420);
    GetParam().llenar(control.Content());
    control.Actualizar();
    // An ASSERT inside llenar or comprobar leaves only that lambda, not this test body, so the
    // chart is still drawn and checked after a failed fill.
    GetParam().comprobar(control.chart());
}

const CasoGrafico kCasos[] = {
    {"LineaNumericaConRangoFijo",
     [](ContenidoGrafico& c) {
         SerieGrafico& s = c.agregarSerie("Lactancia");
         s.marcadores = false;
         s.color = ChartControl::colorOle(255);
         // The points lie at x = 0, 30, 60, 90 and 120 with y from 1 to 5, so the limits 0 and 10
         // expected below come from the fixed range and not from the data.
         for (int d = 0; d < 5; ++d)
             s.agregarPunto(d * 30, 1.0 + d);
         c.ejeY.rangoAutomatico = false;
         c.ejeY.minimo = 0;
         c.ejeY.maximo = 10;
         c.ejeY.decimales = 1;
         c.ejeX.titulo = "Días";
         c.ejeX.anguloEtiquetas = -45;
         c.leyendaVisible = false;
         c.titulos << "Curva de lactancia" << "Oveja 12";
     },
     [](QChart* ch) {
         auto lineas = seriesDe<QLineSeries>(ch);
         ASSERT_EQ(lineas.size(), 1);
         EXPECT_EQ(lineas[0]->count(), 5);
         EXPECT_FALSE(lineas[0]->pointsVisible());
         EXPECT_EQ(lineas[0]->color(), QColor(255, 0, 0));
         auto* y = ejeValor(ch, Qt::Vertical);
         ASSERT_TRUE(y);
         EXPECT_DOUBLE_EQ(y->min(), 0);
         EXPECT_DOUBLE_EQ(y->max(), 10);
         // The number of decimals becomes the printf format that QValueAxis applies to its labels.
         EXPECT_EQ(y->labelFormat(), "%.1f");
         auto* x = ejeValor(ch, Qt::Horizontal);
         ASSERT_TRUE(x);
         EXPECT_EQ(x->titleText(), QString::fromUtf8("Días"));
         EXPECT_EQ(x->labelsAngle(), -45);
         EXPECT_FALSE(ch->legend()->isVisible());
         EXPECT_EQ(ch->title(), "Curva de lactancia\nOveja 12");
     }},
    {"EtiquetasSinDecimalesNoSeRepiten",
     [](ContenidoGrafico& c) {
         SerieGrafico& s = c.agregarSerie("Parto 1");
         // The values run from 1.5 to 3.2. Without decimals, ticks half a litre apart would repeat
         // a label: 1.5 and 2.0 both print as 2.
         for (const auto& [d, l] : {std::pair{5, 1.5}, {40, 2.4}, {150, 1.6}, {100, 3.2}})
             s.agregarPunto(d, l);
         c.ejeY.decimales = 0;
     },
     [](QChart* ch) {
         auto* y = ejeValor(ch, Qt::Vertical);
         ASSERT_TRUE(y);
         EXPECT_EQ(y->labelFormat(), "%.0f");
         // Whole litres a tick: no two ticks round to one label.
         EXPECT_EQ(y->tickType(), QValueAxis::TicksDynamic);
         EXPECT_DOUBLE_EQ(y->tickInterval(), 1);
         // The anchor is the first whole number at or above the minimum, so every tick falls on a
         // whole value; a minimum of 1.5 would give an anchor of 2.
         EXPECT_DOUBLE_EQ(y->tickAnchor(), std::ceil(y->min()));
     }},
    {"BarrasYLineaSobreCategorias",
     [](ContenidoGrafico& c) {
         SerieGrafico& b1 = c.agregarSerie("2023", EstiloSerie::Barra);
         SerieGrafico& b2 = c.agregarSerie("2024", EstiloSerie::Barra);
         // The low byte is red in this notation, so 0xFF0000 is blue.
         b2.color = ChartControl::colorOle(0xFF0000);
         SerieGrafico& l = c.agregarSerie("Meta", EstiloSerie::Linea);
         for (const char* m : {"Enero", "Febrero", "Marzo"}) {
             b1.agregarPunto(QString::fromUtf8(m), 3);
             l.agregarPunto(QString::fromUtf8(m), 4);
         }
         b2.agregarPunto("Febrero", 5);  // a missing category counts 0
     },
     [](QChart* ch) {
         auto barras = seriesDe<QBarSeries>(ch);
         // Both bar series of the content share one QBarSeries, with a bar set for each in the
         // order they were added. The line stays a series of its own.
         ASSERT_EQ(barras.size(), 1);
         ASSERT_EQ(barras[0]->count(), 2);
         EXPECT_EQ(barras[0]->barSets()[1]->color(), QColor(0, 0, 255));
         // The series 2024 has no point for Enero, so a 0 fills position 0 and its 5 stays at
         // position 1, under Febrero.
         EXPECT_DOUBLE_EQ(barras[0]->barSets()[1]->at(0), 0);
         EXPECT_DOUBLE_EQ(barras[0]->barSets()[1]->at(1), 5);
         auto* x = qobject_cast<QBarCategoryAxis*>(ch->axes(Qt::Horizontal).value(0));
         ASSERT_TRUE(x);
         // Each category appears once, in order of first use, although several series name it.
         EXPECT_EQ(x->categories(), (QStringList{"Enero", "Febrero", "Marzo"}));
         EXPECT_EQ(seriesDe<QLineSeries>(ch).size(), 1);
     }},
    {"TortaSinEjes",
     [](ContenidoGrafico& c) {
         SerieGrafico& t = c.agregarSerie("Razas", EstiloSerie::Torta);
         t.agregarPunto("Manchega", 40);
         t.agregarPunto("Lacaune", 60);
     },
     [](QChart* ch) {
         auto tortas = seriesDe<QPieSeries>(ch);
         ASSERT_EQ(tortas.size(), 1);
         EXPECT_EQ(tortas[0]->count(), 2);
         EXPECT_TRUE(ch->axes().isEmpty());
     }},
    {"QuitarSeriesYTendencia",
     [](ContenidoGrafico& c) {
         c.agregarSerie("Borrada", EstiloSerie::Puntos).agregarPunto(1, 1);
         SerieGrafico& p = c.agregarSerie("Pesos", EstiloSerie::Puntos);
         p.lineaTendencia = true;
         p.agregarPunto(1, 2);
         p.agregarPunto(2, 4);
         p.agregarPunto(3, 6);
         // Removing index 0 moves Pesos from 1 to 0. An index out of range is answered with false
         // here and with nullptr by serie.
         ASSERT_TRUE(c.quitarSerie(0));
         EXPECT_FALSE(c.quitarSerie(5));
         EXPECT_EQ(c.serie(0)->nombre, "Pesos");
         EXPECT_EQ(c.serie(1), nullptr);
     },
     [](QChart* ch) {
         ASSERT_EQ(seriesDe<QScatterSeries>(ch).size(), 1);
         auto lineas = seriesDe<QLineSeries>(ch);
         ASSERT_EQ(lineas.size(), 1);  // the trend line
         // The points (1,2), (2,4) and (3,6) lie on y = 2x, so the trend line starts at y = 2 and
         // ends at y = 6.
         EXPECT_NEAR(lineas[0]->at(0).y(), 2.0, 1e-9);
         EXPECT_NEAR(lineas[0]->at(1).y(), 6.0, 1e-9);
     }},
};

// GoogleTest builds the test names from nombre, so each must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Casos, GraficoOperaciones, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(Grafico, HitTestFindsPointsAndBarsWithTheirTags)
{
    ChartControl control;
    control.resize(640, 420);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    ContenidoGrafico& c = control.Content();
    SerieGrafico& b = c.agregarSerie("Barras", EstiloSerie::Barra);
    b.agregarPunto("A", 10, "barra-A");
    b.agregarPunto("B", 20, "barra-B");
    SerieGrafico& p = c.agregarSerie("Puntos", EstiloSerie::Puntos);
    p.agregarPunto("A", 15, "punto-A");
    p.agregarPunto("B", 5, "punto-B");
    control.Actualizar();
    // Runs the event loop for a moment so that pending layout work is done before positions are
    // read.
    QTest::qWait(50);

    const QPoint enPunto = control.posicionPunto(1, 1);
    ASSERT_FALSE(enPunto.isNull());
    // The spot is two pixels off the point's centre, so a near miss still counts. The bar of B
    // reaches 20 and lies under the point at 5 as well; the point wins over the bar.
    ElementoGrafico e = control.HitTest(enPunto + QPoint(2, -2));
    EXPECT_EQ(e.serie, 1);
    EXPECT_EQ(e.punto, 1);
    EXPECT_EQ(e.tag, "punto-B");

    // Above the point of B and below the top of its bar: the bar.
    const QPoint enBarra = control.posicionPunto(1, 1) + QPoint(0, -40);
    e = control.HitTest(enBarra);
    EXPECT_EQ(e.tag, "barra-B");
    EXPECT_FALSE(control.HitTest(QPoint(2, 2)).valido());

    ElementoGrafico recibido;
    QObject::connect(&control, &ChartControl::MouseDown,
                     [&](const QPoint&, const ElementoGrafico& el) { recibido = el; });
    // A QGraphicsView takes mouse events on its viewport, so the press goes there, and the
    // position is mapped from the control's coordinates to the viewport's.
    QWidget* lienzo = control.findChild<QGraphicsView*>()->viewport();
    QTest::mousePress(lienzo, Qt::LeftButton, {}, lienzo->mapFrom(&control, enPunto));
    EXPECT_EQ(recibido.tag, "punto-B");
}

TEST(Grafico, SavesAsPictureAndPrintsThroughThePrintService)
{
    ChartControl control;
    control.resize(500, 300);
    control.Content().agregarSerie("Peso").agregarPunto(1, 30);
    const QString carpeta = testenv::newTempDir();
    ASSERT_TRUE(control.GuardarImagen(carpeta + "/grafica.png"));
    EXPECT_GT(QFileInfo(carpeta + "/grafica.png").size(), 1000);
    EXPECT_FALSE(control.GuardarImagen(QString()));

    Impresion::ServicioImpresionArchivo pdf(carpeta + "/grafica.pdf");
    Impresion::instalar(&pdf);
    EXPECT_TRUE(control.Imprimir());
    EXPECT_GT(QFileInfo(carpeta + "/grafica.pdf").size(), 1000);
    // With false the service declines the job, like a print dialog that is cancelled: Imprimir
    // returns false and no file appears.
    Impresion::ServicioImpresionArchivo cancelar(carpeta + "/no.pdf", false);
    Impresion::instalar(&cancelar);
    EXPECT_FALSE(control.Imprimir());
    EXPECT_FALSE(QFileInfo::exists(carpeta + "/no.pdf"));
    // The services are locals of this test, so the installed pointer must be cleared before they
    // are destroyed.
    Impresion::instalar(nullptr);
}

TEST(Grafico, OleColoursReadRedGreenBlueFromTheLowByte)
{
    EXPECT_EQ(ChartControl::colorOle(255), QColor(255, 0, 0));
    // 65280 is 0x00FF00, the middle byte, which is green.
    EXPECT_EQ(ChartControl::colorOle(65280), QColor(0, 255, 0));
    EXPECT_EQ(ChartControl::colorOle(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(ChartControl::colorOle(0), QColor(0, 0, 0));
}

}  // namespace
