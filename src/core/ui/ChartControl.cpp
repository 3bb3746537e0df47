/*
 * Turns a chart's content, a list of series with points, into Qt Charts objects, and maps between
 * points and mouse positions. Actualizar rebuilds the drawing from m_contenido: a pie alone, or
 * axes, then bars, then lines, and last the axis ranges, once the bounds of the values drawn are
 * known. Along the way it fills m_dibujadas, where each entry refers back to its series by
 * position. HitTest and posicionPunto read both lists together, so after series or points are
 * removed the chart must be rebuilt before either is asked. Images and printing go through the
 * same rebuild when one is pending.
 */
#include "core/ui/ChartControl.h"

#include "core/ui/ServicioImpresion.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QImageWriter>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPieSeries>
#include <QPrinter>
#include <QScatterSeries>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

// ---- Content ---------------------------------------------------------------

PuntoGrafico& SerieGrafico::agregarPunto(const QVariant& argumento, double valor, const QString& tag)
{
    // The reference given back is to the stored point, not a copy, so the caller can go on filling
    // it in. Don't keep it across later changes to the list.
    puntos.push_back(PuntoGrafico{argumento, valor, tag});
    return puntos.back();
}

SerieGrafico& ContenidoGrafico::agregarSerie(const QString& nombre, EstiloSerie estilo)
{
    SerieGrafico s;
    s.nombre = nombre;
    s.estilo = estilo;
    series.push_back(s);
    return series.back();
}

// A position below zero or past the end gives nullptr, so callers can probe without checking the
// size first.
SerieGrafico* ContenidoGrafico::serie(int posicion)
{
    return posicion >= 0 && posicion < int(series.size()) ? &series[size_t(posicion)] : nullptr;
}

// Names need not be unique: with two series of the same name the first added is found, and the
// other is reached by position.
SerieGrafico* ContenidoGrafico::serie(const QString& nombre)
{
    for (auto& s : series)
        if (s.nombre == nombre)
            return &s;
    return nullptr;
}

// The series after the one removed move down a place: with 1 removed from 0, 1, 2, the old 2
// becomes 1. Positions held elsewhere, such as those in m_dibujadas, then no longer match.
bool ContenidoGrafico::quitarSerie(int posicion)
{
    if (posicion < 0 || posicion >= int(series.size()))
        return false;
    series.erase(series.begin() + posicion);
    return true;
}

void ContenidoGrafico::quitarSeries() { series.clear(); }

// Empties the series but keeps them, with their names, styles and colours, ready for new data.
void ContenidoGrafico::quitarPuntos()
{
    for (auto& s : series)
        s.puntos.clear();
}

// ---- Control ---------------------------------------------------------------

namespace {

// Goes by the type held, not by what the text looks like: the string "12" is no number, and
// neither is a date. One such argument is enough for Actualizar to use categories on the x axis.
bool esNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// This text is also the identity of a category: two arguments with the same text share one place
// on the axis.
QString textoArgumento(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    return v.toString();
}

void aplicarEje(QAbstractAxis* eje, const EjeGrafico& e)
{
    eje->setTitleText(e.titulo);
    eje->setTitleVisible(e.tituloVisible && !e.titulo.isEmpty());
    eje->setLabelsAngle(e.anguloEtiquetas);
    eje->setLabelsVisible(e.etiquetasVisibles);
}

// A fixed range counts only when its maximum is above its minimum; otherwise the range comes from
// the data. With no data the bounds arrive inverted (minDatos above maxDatos) and the axis keeps
// the range it has.
void aplicarEjeValor(QValueAxis* eje, const EjeGrafico& e, double minDatos, double maxDatos)
{
    aplicarEje(eje, e);
    if (!e.rangoAutomatico && e.maximo > e.minimo) {
        eje->setRange(e.minimo, e.maximo);
    } else if (minDatos <= maxDatos) {
        double lo = minDatos, hi = maxDatos;
        // A single value would give a range of no height: 5 becomes 4 to 6 before the margin is
        // added.
        if (lo == hi) {
            lo -= 1;
            hi += 1;
        }
        const double margen = (hi - lo) * 0.05;
        // The 5% margin may not push data without negatives below zero: 2 to 10 gives 1.6 to 10.4,
        // but 0 to 10 gives 0 to 10.5.
        eje->setRange(lo >= 0 && lo - margen < 0 ? 0 : lo - margen, hi + margen);
        eje->applyNiceNumbers();
    }
    // Comes after the range is set, because the ticks are counted from the axis minimum.
    if (e.espaciado > 0) {
        eje->setTickType(QValueAxis::TicksDynamic);
        eje->setTickAnchor(eje->min());
        eje->setTickInterval(e.espaciado);
    }
    if (e.decimales >= 0) {
        eje->setLabelFormat(QStringLiteral("%.%1f").arg(e.decimales));
        // Ticks closer than the labels' last decimal would repeat labels
        // ("2", "2", "3"): the step goes up to it.
        const double paso = (eje->max() - eje->min()) / std::max(1, eje->tickCount() - 1);
        const double minimo = std::pow(10.0, -e.decimales);
        // With no decimals, a range of 2 to 4 and five ticks, the step is 0.5, less than the 1 the
        // labels can tell apart; the ticks become 2, 3, 4. Over long ranges the step grows in
        // whole multiples of that unit, to leave about ten at most. The 1e-9 absorbs rounding
        // error.
        if (e.espaciado <= 0 && paso < minimo * (1 - 1e-9)) {
            eje->setTickType(QValueAxis::TicksDynamic);
            eje->setTickAnchor(std::ceil(eje->min() / minimo - 1e-9) * minimo);
            eje->setTickInterval(minimo * std::max(1.0, std::ceil((eje->max() - eje->min()) / minimo / 10)));
        }
    }
}

}  // namespace

ChartControl::ChartControl(QWidget* parent) : QWidget(parent)
{
    m_chart = new QChart();
    m_chart->setTheme(QChart::ChartThemeLight);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_vista = new QChartView(m_chart, this);
    m_vista->setRenderHint(QPainter::Antialiasing);
    // Mouse events of a graphics view arrive at its viewport, so the filter goes there and not on
    // the view.
    m_vista->viewport()->installEventFilter(this);
    m_vista->setMouseTracking(true);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(m_vista);
}

ChartControl::~ChartControl() = default;

// For example 0xFF8000 is red 0, green 128, blue 255.
QColor ChartControl::colorOle(qint64 ole)
{
    // The low byte is red, then green, then blue.
    return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

void ChartControl::showEvent(QShowEvent* ev)
{
    // A pending rebuild is done here, before the widget is seen.
    if (m_sucio)
        Actualizar();
    QWidget::showEvent(ev);
}

// Where the chart is drawn: its axes, the category of each text argument
// and the bounds of the values drawn.
struct ChartControl::Trazado {
    QAbstractAxis* ejeX = nullptr;
    QValueAxis* ejeY = nullptr;
    bool categorias = false;
    QStringList cats;
    // The bounds start inverted, so the first value sets both ends and an untouched pair means
    // nothing was drawn. minX must stay declared first, as the others are initialised from it.
    double minX = std::numeric_limits<double>::max(), maxX = -minX;
    double minY = minX, maxY = -minX;

    // On a category axis the x of a point is the index of its text in cats, which is where Qt
    // places that category.
    double x(const PuntoGrafico& p) const
    {
        return categorias ? double(cats.indexOf(textoArgumento(p.argumento))) : p.argumento.toDouble();
    }
};

void ChartControl::Actualizar()
{
    m_sucio = false;
    // Removing the series deletes them, so the pointers in m_dibujadas are dead from here until it
    // is cleared below. A removed axis, in contrast, passes to the caller and has to be deleted by
    // hand.
    m_chart->removeAllSeries();
    for (QAbstractAxis* eje : m_chart->axes())
        m_chart->removeAxis(eje), delete eje;
    m_dibujadas.clear();

    const ContenidoGrafico& c = m_contenido;
    m_chart->setTitle(c.titulos.join(QLatin1Char('\n')));
    m_chart->legend()->setVisible(c.leyendaVisible);
    if (dibujarTorta())
        return;

    // Categories when a series has bars or text arguments.
    Trazado t;
    // The choice is for the whole chart: one bar series or one text argument turns the numbers of
    // the other series into categories too, 3 becoming "3".
    for (const auto& s : c.series) {
        if (s.estilo == EstiloSerie::Barra)
            t.categorias = true;
        for (const auto& p : s.puntos)
            if (!esNumero(p.argumento))
                t.categorias = true;
    }
    // Categories keep the order in which they are first met, unsorted: "ene", "feb" in one series
    // and "feb", "mar" in the next give ene, feb, mar.
    if (t.categorias)
        for (const auto& s : c.series)
            for (const auto& p : s.puntos)
                if (!t.cats.contains(textoArgumento(p.argumento)))
                    t.cats.append(textoArgumento(p.argumento));

    if (t.categorias) {
        auto* ejeCat = new QBarCategoryAxis();
        ejeCat->append(t.cats);
        aplicarEje(ejeCat, c.ejeX);
        t.ejeX = ejeCat;
    } else {
        t.ejeX = new QValueAxis();
    }
    t.ejeY = new QValueAxis();
    m_chart->addAxis(t.ejeX, Qt::AlignBottom);
    m_chart->addAxis(t.ejeY, Qt::AlignLeft);
    // The axes are already in the chart, as attaching a series to them requires. Bars go before
    // lines so that lines lie on top, and both widen the bounds in t that the ranges below are
    // taken from.
    dibujarBarras(t);
    dibujarLineas(t);

    // On a category axis the fixed limits are positions: 1 to 3 shows the second to the fourth
    // category. A position outside the list falls back to the first or the last one.
    if (auto* ejeValorX = qobject_cast<QValueAxis*>(t.ejeX))
        aplicarEjeValor(ejeValorX, c.ejeX, t.minX, t.maxX);
    else if (!c.ejeX.rangoAutomatico && !t.cats.isEmpty())
        static_cast<QBarCategoryAxis*>(t.ejeX)->setRange(
            t.cats.value(int(c.ejeX.minimo), t.cats.first()), t.cats.value(int(c.ejeX.maximo), t.cats.last()));
    aplicarEjeValor(t.ejeY, c.ejeY, t.minY, t.maxY);
}

// A pie stands alone: the first pie series is drawn, without axes.
bool ChartControl::dibujarTorta()
{
    const ContenidoGrafico& c = m_contenido;
    for (int i = 0; i < int(c.series.size()); ++i) {
        const SerieGrafico& s = c.series[i];
        if (s.estilo != EstiloSerie::Torta)
            continue;
        auto* torta = new QPieSeries();
        torta->setName(s.nombre);
        for (const auto& p : s.puntos) {
            QPieSlice* porcion = torta->append(textoArgumento(p.argumento), p.valor);
            porcion->setLabelVisible(s.etiquetasValor);
        }
        torta->setVisible(s.visible);
        m_chart->addSeries(torta);
        // No x positions are kept for a pie, so posicionPunto finds no point in it; HitTest passes
        // it over by its style.
        m_dibujadas.append(Dibujada{torta, i, {}, false, 0, 1});
        return true;
    }
    return false;
}

// Bars of every bar series side by side in one group.
void ChartControl::dibujarBarras(Trazado& t)
{
    const ContenidoGrafico& c = m_contenido;
    QList<int> deBarras;
    for (int i = 0; i < int(c.series.size()); ++i)
        if (c.series[i].estilo == EstiloSerie::Barra)
            deBarras.append(i);
    if (!deBarras.isEmpty()) {
        auto* barras = new QBarSeries();
        for (int k = 0; k < deBarras.size(); ++k) {
            const SerieGrafico& s = c.series[deBarras[k]];
            auto* conjunto = new QBarSet(s.nombre);
            // A bar set needs one value per category, in axis order, so gaps are filled with 0:
            // with ene, feb, mar and just feb = 7 the set is 0, 7, 0. If an argument repeats, its
            // last value stays.
            QList<double> valores(t.cats.size(), 0.0);
            for (const auto& p : s.puntos) {
                valores[t.cats.indexOf(textoArgumento(p.argumento))] = p.valor;
                // Bars grow from zero, so zero must be within the y range even when the values are
                // far from it.
                t.minY = std::min(t.minY, std::min(0.0, p.valor));
                t.maxY = std::max(t.maxY, std::max(0.0, p.valor));
            }
            for (double v : valores)
                conjunto->append(v);
            if (s.color.isValid())
                conjunto->setColor(s.color);
            barras->append(conjunto);
        }
        // Labels are switched for the whole group at once, so the first bar series decides for the
        // rest.
        barras->setLabelsVisible(c.series[deBarras[0]].etiquetasValor);
        m_chart->addSeries(barras);
        barras->attachAxis(t.ejeX);
        barras->attachAxis(t.ejeY);
        for (int k = 0; k < deBarras.size(); ++k) {
            // Each set gets its own entry, though they share one QBarSeries; its place k among the
            // sets lets HitTest work out which bar was hit.
            Dibujada d{barras, deBarras[k], {}, true, k, int(deBarras.size())};
            for (const auto& p : c.series[deBarras[k]].puntos)
                d.xs.append(t.x(p));
            m_dibujadas.append(d);
        }
    }
}

// Adds a line or point series to the chart and widens the bounds by its points, even when the
// series is hidden. The series must be in the chart before its axes are attached. An origen of -1
// marks a line with no series in the content; it is left out of m_dibujadas, so the mouse never
// finds it.
void ChartControl::agregarXY(Trazado& t, QXYSeries* xy, const SerieGrafico& s, int origen, const QList<QPointF>& pts)
{
    for (const QPointF& p : pts) {
        xy->append(p);
        t.minX = std::min(t.minX, p.x());
        t.maxX = std::max(t.maxX, p.x());
        t.minY = std::min(t.minY, p.y());
        t.maxY = std::max(t.maxY, p.y());
    }
    xy->setName(s.nombre);
    if (s.color.isValid())
        xy->setColor(s.color);
    xy->setPointLabelsVisible(s.etiquetasValor);
    xy->setPointLabelsFormat(QStringLiteral("@yPoint"));
    xy->setVisible(s.visible);
    m_chart->addSeries(xy);
    xy->attachAxis(t.ejeX);
    xy->attachAxis(t.ejeY);
    Dibujada d{xy, origen, {}, false, 0, 1};
    for (const QPointF& p : pts)
        d.xs.append(p.x());
    if (origen >= 0)
        m_dibujadas.append(d);
}

// The line and point series, each with its trend line when asked.
void ChartControl::dibujarLineas(Trazado& t)
{
    const ContenidoGrafico& c = m_contenido;
    for (int i = 0; i < int(c.series.size()); ++i) {
        const SerieGrafico& s = c.series[i];
        if (s.estilo == EstiloSerie::Barra || s.estilo == EstiloSerie::Torta)
            continue;
        QList<QPointF> pts;
        // One position per point, in the same order: HitTest and posicionPunto use a single index
        // for both the x kept here and the point in the content.
        for (const auto& p : s.puntos)
            pts.append(QPointF(t.x(p), p.valor));
        QXYSeries* xy = nullptr;
        if (s.estilo == EstiloSerie::Puntos) {
            auto* puntos = new QScatterSeries();
            puntos->setMarkerSize(9);
            puntos->setBorderColor(Qt::transparent);
            xy = puntos;
        } else {
            auto* linea = new QLineSeries();
            linea->setPointsVisible(s.marcadores);
            xy = linea;
        }
        agregarXY(t, xy, s, i, pts);
        if (s.lineaTendencia && pts.size() >= 2)
            dibujarTendencia(t, s, pts);
    }
}

// The least-squares line through the points, dashed, across their x range.
void ChartControl::dibujarTendencia(Trazado& t, const SerieGrafico& s, const QList<QPointF>& pts)
{
    // For (0,1), (1,3), (2,5) the sums are 3, 9, 5 and 13, so den is 3*5 - 3*3 = 6, the slope (39
    // - 27) / 6 = 2 and the intercept (9 - 6) / 3 = 1.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const QPointF& p : pts) {
        sx += p.x();
        sy += p.y();
        sxx += p.x() * p.x();
        sxy += p.x() * p.y();
    }
    const double n = pts.size();
    const double den = n * sxx - sx * sx;
    // den is zero when the points share one x; no slope exists then and no line is drawn.
    if (std::abs(den) > 1e-12) {
        const double m = (n * sxy - sx * sy) / den;
        const double b = (sy - m * sx) / n;
        // The points may come in any x order, so both ends are searched for.
        double x0 = pts.first().x(), x1 = x0;
        for (const QPointF& p : pts) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
        }
        auto* tendencia = new QLineSeries();
        SerieGrafico st;
        st.nombre = QStringLiteral("Tendencia %1").arg(s.nombre);
        st.color = s.color.isValid() ? s.color.darker(140) : QColor();
        agregarXY(t, tendencia, st, -1, {QPointF(x0, m * x0 + b), QPointF(x1, m * x1 + b)});
        // The pen is taken after agregarXY has set the colour, and just its style is changed, so
        // the colour stays.
        QPen pluma = tendencia->pen();
        pluma.setStyle(Qt::DashLine);
        tendencia->setPen(pluma);
    }
}

// Answers in this widget's coordinates, going from value to chart, scene, viewport and widget. A
// null QPoint means the point has no position to give: a bar, a pie, a series not drawn or an
// index out of range.
QPoint ChartControl::posicionPunto(int serie, int punto) const
{
    for (const Dibujada& d : m_dibujadas) {
        if (d.origen != serie || d.barra || punto < 0 || punto >= d.xs.size())
            continue;
        const SerieGrafico& s = m_contenido.series[serie];
        const QPointF enEscena = m_chart->mapToPosition(QPointF(d.xs[punto], s.puntos[punto].valor), d.serie);
        const QPoint enVista = m_vista->mapFromScene(m_chart->mapToScene(enEscena));
        return m_vista->viewport()->mapTo(this, enVista);
    }
    return QPoint();
}

// Takes a position in this widget's coordinates and goes the opposite way to posicionPunto. The
// element returned is not valid when nothing is hit.
ElementoGrafico ChartControl::HitTest(const QPoint& posicion) const
{
    ElementoGrafico r;
    if (m_dibujadas.isEmpty())
        return r;
    const QPoint enVista = m_vista->viewport()->mapFrom(this, posicion);
    const QPointF enChart = m_chart->mapFromScene(m_vista->mapToScene(enVista));
    const double tolerancia = 7.0;
    // Distances are compared squared, starting from 49: a point 5 across and 4 down (41) is hit,
    // one 5 and 5 away (50) is not. Each hit lowers the limit, so a nearer point replaces it.
    double mejor = tolerancia * tolerancia;

    // Points and lines first (they are drawn over bars), the last series on top.
    for (int k = m_dibujadas.size() - 1; k >= 0; --k) {
        const Dibujada& d = m_dibujadas[k];
        if (d.barra || !d.serie->isVisible() || d.origen < 0)
            continue;
        const SerieGrafico& s = m_contenido.series[d.origen];
        if (s.estilo == EstiloSerie::Torta)
            continue;
        for (int i = 0; i < d.xs.size(); ++i) {
            const QPointF p = m_chart->mapToPosition(QPointF(d.xs[i], s.puntos[i].valor), d.serie);
            const double dx = p.x() - enChart.x(), dy = p.y() - enChart.y();
            if (dx * dx + dy * dy <= mejor) {
                mejor = dx * dx + dy * dy;
                r = ElementoGrafico{d.origen, i, s.nombre, s.puntos[i].tag, s.puntos[i].valor};
            }
        }
    }
    if (r.valido())
        return r;

    // Bars: each category holds its sets side by side over half its width
    // (the bar series' default bar width).
    for (const Dibujada& d : m_dibujadas) {
        if (!d.barra)
            continue;
        auto* barras = static_cast<QBarSeries*>(d.serie);
        const QPointF v = m_chart->mapToValue(enChart, barras);
        const SerieGrafico& s = m_contenido.series[d.origen];
        const double ancho = barras->barWidth();
        for (int i = 0; i < d.xs.size(); ++i) {
            // With a width of 0.5 and two sets, category 1 spans 0.75 to 1.25: the first set has
            // 0.75 to 1, the second 1 to 1.25.
            const double desde = d.xs[i] - ancho / 2 + ancho * d.conjunto / d.conjuntos;
            const double hasta = desde + ancho / d.conjuntos;
            const double y = s.puntos[i].valor;
            // The bar lies between zero and its value on either side: -4 covers -4 to 0.
            if (v.x() >= desde && v.x() <= hasta && v.y() >= std::min(0.0, y) && v.y() <= std::max(0.0, y))
                return ElementoGrafico{d.origen, i, s.nombre, s.puntos[i].tag, y};
        }
    }
    return r;
}

// Watches the mouse without consuming it: the event goes on to the base class, so the view still
// handles it.
bool ChartControl::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == m_vista->viewport()) {
        switch (ev->type()) {
        case QEvent::MouseButtonDblClick:
            emit DblClick();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            // The event speaks in viewport coordinates; HitTest and the signals use this widget's.
            const QPoint p = m_vista->viewport()->mapTo(this, static_cast<QMouseEvent*>(ev)->position().toPoint());
            const ElementoGrafico e = HitTest(p);
            if (ev->type() == QEvent::MouseButtonPress)
                emit MouseDown(p, e);
            else if (ev->type() == QEvent::MouseMove)
                emit MouseMove(p, e);
            else
                emit MouseUp(p, e);
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(obj, ev);
}

// Grabs the widget at its present size. The pending rebuild is done first, so a chart changed but
// not yet shown comes out up to date.
QImage ChartControl::imagen()
{
    if (m_sucio)
        Actualizar();
    return grab().toImage();
}

bool ChartControl::GuardarImagen(const QString& archivo)
{
    if (archivo.isEmpty())
        return false;
    const QImage img = imagen();
    if (img.isNull())
        return false;
    QImageWriter escritor(archivo);
    const QString ext = QFileInfo(archivo).suffix().toLower();
    // With no extension, or one Qt cannot write, the file holds a PNG under the name given.
    if (ext.isEmpty() || !QImageWriter::supportedImageFormats().contains(ext.toLatin1()))
        escritor.setFormat("png");
    return escritor.write(img);
}

bool ChartControl::Imprimir(bool preguntar, const QString& titulo, const Impresion::OpcionesImpresion& opciones)
{
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageOrientation(QPageLayout::Landscape);
    // False when the printer choice is not confirmed; without asking, the printer Qt picks by
    // default is used.
    if (preguntar && !Impresion::servicio().ElegirImpresora(impresora, titulo, opciones))
        return false;
    const QImage img = imagen();
    QPainter pintor;
    if (!pintor.begin(&impresora))
        return false;
    const QRect area = pintor.viewport();
    // The largest size that fits with the proportions kept: an 800 x 400 image on an area of 3000
    // x 2000 prints at 3000 x 1500.
    const QSize tam = img.size().scaled(area.size(), Qt::KeepAspectRatio);
    pintor.setViewport(area.x(), area.y(), tam.width(), tam.height());
    // The window makes one drawing unit one image pixel, so drawing at 0, 0 fills the viewport set
    // above.
    pintor.setWindow(img.rect());
    pintor.drawImage(0, 0, img);
    return pintor.end();
}
