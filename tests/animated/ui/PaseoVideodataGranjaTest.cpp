// Walk: the animated chart opened from the ribbon on a generated farm of
// 1,000 animals, the wizard clicked through, the player's ticks fired by the
// walk: each series and its legend square in a colour of its own, period
// labels "yyyy-MM-dd a yyyy-MM-dd" under the points, labels apart. The
// opening time is measured by the generation's benchmark, not here.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "animated/ui/PaseoVideodata.h"

#include "GeneradorFinca.h"
#include "animated/frmSeleccionVideodata.h"
#include "animated/frmVideodata.h"
#include "core/AppPaths.h"
#include "core/ui/CajaFecha.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QSet>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>
#include <QValueAxis>

namespace {

using paseo::Paseo;
using paseovideodata::ConPulsoManual;
using paseovideodata::PulsoManual;
using paseovideodata::ventana;

void teclear(QWidget* caja, const QString& texto)
{
    Paseo::clic(caja);
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(texto);
}

// Moves the list's row to the other list with the page's ">" button.
void pasar(QTreeWidget* lista, int fila, QPushButton* agrega)
{
    Paseo::clicCelda(lista, fila, 0);
    Paseo::clic(agrega);
}

// `n` monthly periods to the farm's last day; from the 37th on the axis
// shows the newest 36. With `eventos`, that many farm events in the last
// periods, each a mark and a name in the legend.
void recorrer(int n, int eventos = 0)
{
    QString error;
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    const QString ruta = testenv::newTempDir() + QStringLiteral("/mil.fin");
    farmgen::Opciones o;
    o.animales = 1000;
    o.semilla = 7;
    farmgen::Generar(AppPaths::templateFarmFile(), ruta, o);
    if (eventos > 0) {
        auto c = fincaprueba::abrir(ruta);
        for (int e = 0; e < eventos; ++e)
            c->execute(QStringLiteral("INSERT INTO Evento (Nombre, Fecha) VALUES (?, ?)"),
                       {QStringLiteral("Esquila y vacunación del rebaño"), o.fin.addMonths(-(e % std::max(1, n)))});
    }

    ConPulsoManual pulso;
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    p.pulsar(826);
    auto* w = ventana<frmSeleccionVideodata>(frmSeleccionVideodata::kNombre);
    ASSERT_NE(w, nullptr);
    // Three indicators, one of them later on the secondary axis.
    for (int i = 0; i < 3; ++i)
        pasar(w->lvwIndicadores, 12, w->cmdAgrega);
    ASSERT_EQ(w->lvwIndicadoresSeleccionados->topLevelItemCount(), 3);
    Paseo::clic(w->btnSiguiente);
    ASSERT_EQ(w->pagina(), 2);
    // Without a main indicator the wizard says so and sends the focus to
    // its list: the arrow picks the first.
    p.responder(QStringLiteral("Debe seleccionar el indicador principal."));
    Paseo::clic(w->btnSiguiente);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return Paseo::foco() == w->cboIndicadorPrincipal; }));
    Paseo::tecla(Qt::Key_Down);
    ASSERT_GE(w->cboIndicadorPrincipal->currentIndex(), 0);
    teclear(w->txtNumeroPeriodos, QString::number(n));
    teclear(w->dtpFechaFinal, o.fin.toString(QStringLiteral("ddMMyyyy")));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_EQ(w->dtpFechaFinal->date(), o.fin);
    Paseo::clic(w->btnSiguiente);
    ASSERT_EQ(w->pagina(), 3);
    Paseo::clic(w->btnSiguiente);
    ASSERT_EQ(w->pagina(), 4);
    pasar(w->lvwIndicadoresEjeY, 2, w->cmdAgregaEjeYSecundario);
    ASSERT_EQ(w->lvwIndicadoresEjeYSecundario->topLevelItemCount(), 1);
    Paseo::clic(w->btnTerminar);

    auto* v = ventana<frmVideodata>(frmVideodata::kNombre);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(PulsoManual::ultimo, nullptr);
    while (PulsoManual::ultimo->disparar()) {
    }
    Paseo::asentar();
    Paseo::captura(QStringLiteral("videodata-mil-animales"), v);
    QChart* g = v->grafico();

    // A colour of its own per series, not black, its legend square alike.
    QSet<QRgb> colores;
    int lineas = 0;
    for (QAbstractSeries* s : g->series()) {
        auto* l = qobject_cast<QLineSeries*>(s);
        if (!l || qobject_cast<QScatterSeries*>(s))
            continue;
        ++lineas;
        SCOPED_TRACE(l->name().toStdString());
        const QColor c = l->pen().color();
        EXPECT_NE(c, QColor(Qt::black));
        colores.insert(c.rgb());
        const QList<QLegendMarker*> marcas = g->legend()->markers(l);
        ASSERT_EQ(marcas.size(), 1);
        EXPECT_EQ(marcas.front()->brush().color().rgb(), c.rgb());
        EXPECT_EQ(l->pointLabelsColor().rgb(), c.rgb());
        EXPECT_EQ(l->count(), n);
    }
    EXPECT_EQ(lineas, 3);
    EXPECT_EQ(colores.size(), 3);

    // One label per period, its window's dates, under its own point.
    auto* x = qobject_cast<QCategoryAxis*>(v->ejeX());
    ASSERT_NE(x, nullptr);
    const QStringList rotulos = x->categoriesLabels();
    ASSERT_EQ(rotulos.size(), n);
    EXPECT_EQ(rotulos.back(), QStringLiteral("%1 a %2")
                                  .arg(o.fin.addMonths(-1).addDays(1).toString(Qt::ISODate), o.fin.toString(Qt::ISODate)));
    for (int i = 0; i < rotulos.size(); ++i)
        EXPECT_EQ(x->endValue(rotulos[i]), i + 1) << rotulos[i].toStdString();
    EXPECT_TRUE(x->isVisible());
    EXPECT_TRUE(x->labelsVisible());
    EXPECT_EQ(x->labelsAngle(), 270);

    // Every period's label drawn whole, none cut short.
    QStringList dibujados;
    for (QGraphicsItem* item : g->scene()->items())
        if (auto* t = qgraphicsitem_cast<QGraphicsTextItem*>(item); t && t->isVisible())
            dibujados << t->toPlainText();
    for (const QString& r : rotulos)
        if (x->endValue(r) >= x->min() && x->endValue(r) <= x->max()) {
            EXPECT_TRUE(dibujados.contains(r)) << r.toStdString() << " | " << dibujados.join(QStringLiteral(" | ")).toStdString();
        }

    // Labels apart: the upright period labels narrower than the room of a
    // period, and the secondary axis on the right in use.
    const QFontMetrics medida(x->labelsFont());
    const double anchoPeriodo = g->plotArea().width() / (x->max() - x->min());
    EXPECT_LT(medida.height(), anchoPeriodo);
    bool derecha = false;
    for (QAbstractAxis* a : g->axes(Qt::Vertical))
        if (a->alignment() == Qt::AlignRight && a->isVisible())
            for (QAbstractSeries* s : g->series())
                derecha = derecha || s->attachedAxes().contains(a);
    EXPECT_TRUE(derecha);

    // Every point in view shows its value label, whatever labels it
    // covers; none out of view.
    int enVista = 0;
    for (QAbstractSeries* s : g->series()) {
        auto* l = qobject_cast<QLineSeries*>(s);
        if (!l || qobject_cast<QScatterSeries*>(s))
            continue;
        for (int i = 0; i < l->count(); ++i) {
            const auto conf = l->pointConfiguration(i);
            const auto it = conf.find(QXYSeries::PointConfiguration::LabelVisibility);
            const bool visible = it == conf.end() || it->toBool();
            const bool dentro = l->at(i).x() >= x->min() && l->at(i).x() <= x->max();
            EXPECT_EQ(visible, dentro) << l->name().toStdString() << " periodo " << l->at(i).x();
            enVista += dentro;
        }
    }
    EXPECT_GT(enVista, 0);
    const double linea = QFontMetricsF(qobject_cast<QLineSeries*>(g->series().front())->pointLabelsFont()).height();

    // Every value label shown stands whole inside the plot, clear of the
    // legend: the labels over the top points are not cut.
    const QRectF plot = g->plotArea();
    const QRectF leyenda = g->mapRectFromScene(g->legend()->sceneBoundingRect());
    for (QAbstractSeries* s : g->series()) {
        auto* l = qobject_cast<QLineSeries*>(s);
        if (!l || qobject_cast<QScatterSeries*>(s))
            continue;
        const QFontMetricsF medidaValor(l->pointLabelsFont());
        for (int i = 0; i < l->count(); ++i) {
            const auto conf = l->pointConfiguration(i);
            const auto it = conf.find(QXYSeries::PointConfiguration::LabelVisibility);
            if ((it != conf.end() && !it->toBool()) || l->at(i).x() < x->min() || l->at(i).x() > x->max())
                continue;
            const QPointF en = g->mapToPosition(l->at(i), l);
            const QString texto = QString::number(l->at(i).y());
            const double ancho = medidaValor.horizontalAdvance(texto);
            const QRectF caja(en.x() - ancho / 2, en.y() - l->pen().widthF() / 2 - 2 - medidaValor.ascent(), ancho,
                              medidaValor.height());
            EXPECT_GE(caja.top(), plot.top()) << texto.toStdString() << " en el periodo " << l->at(i).x();
            EXPECT_FALSE(caja.intersects(leyenda)) << texto.toStdString();
        }
    }

    // Each vertical axis ends a little above its highest value: room for
    // the labels over the top points, the lines not squeezed to the bottom.
    for (QAbstractAxis* a : g->axes(Qt::Vertical)) {
        auto* eje = qobject_cast<QValueAxis*>(a);
        ASSERT_NE(eje, nullptr);
        double alto = 0, bajo = 0, techo = 0;
        bool hay = false;
        QAbstractSeries* serie = nullptr;
        for (QAbstractSeries* s : g->series()) {
            auto* xy = qobject_cast<QXYSeries*>(s);
            if (!xy || !s->attachedAxes().contains(a))
                continue;
            serie = s;
            for (const QPointF& pt : xy->points()) {
                techo = std::max(techo, pt.y());
                if (qobject_cast<QScatterSeries*>(s))
                    continue;
                alto = hay ? std::max(alto, pt.y()) : pt.y();
                bajo = hay ? std::min(bajo, pt.y()) : pt.y();
                hay = true;
            }
        }
        if (!hay)
            continue;
        EXPECT_GT(eje->max(), alto);
        // No more than three lines of type above the highest point.
        const double arriba = g->mapToPosition(QPointF(x->min(), std::max(alto, techo)), serie).y() - plot.top();
        EXPECT_LE(arriba, 3 * linea + 2) << eje->max();
        EXPECT_LE(eje->min(), bajo);
    }
}

TEST(PaseoVideodataGranja, DoceMesesEnUnaGranjaDeMilAnimales) { recorrer(12); }

TEST(PaseoVideodataGranja, CuarentaMesesSiguenAlMasNuevo) { recorrer(40); }

// A year with a dozen farm events on a desktop whose type is 11 points: the
// legend grows by a name each, and the period and value labels are still
// whole at 1280 × 720.
TEST(PaseoVideodataGranja, DoceEventosConLetraGrandeNoCortanLosRotulos)
{
    const QFont antes = QApplication::font();
    QFont grande = antes;
    grande.setPointSizeF(11);
    QApplication::setFont(grande);
    recorrer(12, 12);
    QApplication::setFont(antes);
}

}  // namespace
