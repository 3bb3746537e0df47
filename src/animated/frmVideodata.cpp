#include "animated/frmVideodata.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/grid/Twips.h"
#include "listings/pipeline/basListados.h"

#include <QCategoryAxis>
#include <QFontMetricsF>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPixmap>
#include <QPushButton>
#include <QScatterSeries>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

class PulsoTemporizador final : public PulsoVideodata {
public:
    PulsoTemporizador()
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(frmVideodata::kIntervalo);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_tick)
                m_tick();
        });
    }
    void programar(std::function<void()> tick) override
    {
        m_tick = std::move(tick);
        m_timer.start();
    }
    void detener() override { m_timer.stop(); }
    bool activo() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_tick;
};

frmVideodata::FabricaPulso& Fabrica()
{
    static frmVideodata::FabricaPulso f;
    return f;
}

// The top of a vertical axis starting at `minimo`: at least a tenth of the
// span above the highest value, and as much as a value label's line takes
// on a plot `alto` pixels high, so the labels over the highest points
// stand whole inside the plot.
double conMargen(double minimo, double maximo, double alto, double linea)
{
    const double tramo = std::max(1.0, maximo - minimo);
    double margen = std::max(1.0, (maximo - minimo) / 10);
    if (alto > 2 * linea)
        margen = std::max(margen, tramo * linea / (alto - linea));
    return std::ceil(maximo + margen);
}

// A period's label is its whole window, drawn upright: the largest type
// from `base` down to 6 points whose longest label takes no more than
// `alto` pixels (the chart gives the axis at most 40 % of its height).
QFont fuenteQueCabe(QFont base, const QStringList& rotulos, double alto)
{
    const double desde = base.pointSizeF();
    for (double puntos = desde; puntos >= 6.0; puntos -= 0.5) {
        base.setPointSizeF(puntos);
        const QFontMetricsF medida(base);
        double largo = 0;
        for (const QString& r : rotulos)
            largo = std::max(largo, medida.horizontalAdvance(r));
        if (largo <= alto)
            return base;
    }
    base.setPointSizeF(std::min(desde, 6.0));
    return base;
}

}  // namespace

void frmVideodata::InstalarPulso(FabricaPulso fabrica) { Fabrica() = std::move(fabrica); }

frmVideodata::~frmVideodata() = default;

frmVideodata::frmVideodata(QWidget* parent) : QWidget(parent)
{
    setObjectName(kNombre);
    setWindowTitle(QStringLiteral("Generación Videodata"));
    lblTitulo = new QLabel(QStringLiteral("VideoData"), this);
    lblTitulo->setAlignment(Qt::AlignCenter);
    QFont f = lblTitulo->font();
    f.setPointSize(24);
    f.setBold(true);
    lblTitulo->setFont(f);
    cmdExportarData = new QPushButton(QStringLiteral("Ver datos"), this);
    cmdExportarData->setObjectName(QStringLiteral("cmdExportarData"));
    cmdReplay = new QPushButton(QStringLiteral("Repetir Videodata"), this);
    cmdReplay->setObjectName(QStringLiteral("cmdReplay"));
    // Both buttons keep their designed width whatever their text asks.
    cmdExportarData->setFixedWidth(Twips::toPixels(2055));
    cmdReplay->setFixedWidth(Twips::toPixels(2055));
    m_chart = new QChart;
    m_chart->legend()->setVisible(true);
    // Beside the plot: each event's mark adds a name, and a legend over the
    // plot would take the height the period labels need.
    m_chart->legend()->setAlignment(Qt::AlignRight);
    m_chart->setTheme(QChart::ChartThemeLight);  // the plain primary colours
    m_vista = new QChartView(m_chart, this);
    m_vista->setObjectName(QStringLiteral("ChartVideodata"));
    m_pulso = Fabrica() ? Fabrica()() : std::make_unique<PulsoTemporizador>();

    // The picture at the top left, then the title and the buttons.
    auto* imagen = new QLabel(this);
    imagen->setObjectName(QStringLiteral("imgVideodata"));
    imagen->setPixmap(QPixmap(QDir(AppPaths::shareDir()).filePath(QStringLiteral("res/Videodata32.png"))));
    auto* botones = new QHBoxLayout;
    botones->addWidget(imagen);
    botones->addWidget(lblTitulo, 1);
    botones->addWidget(cmdExportarData);
    botones->addWidget(cmdReplay);
    auto* l = new QVBoxLayout(this);
    l->addLayout(botones);
    l->addWidget(m_vista, 1);
    // Narrower than this the title and both buttons no longer share a row.
    setMinimumSize(QSize(Twips::toPixels(9200), Twips::toPixels(2000)).expandedTo(minimumSizeHint()));
    resize(1000, 640);

    // A new size moves the labels: the axes make room for them again.
    connect(m_chart, &QChart::plotAreaChanged, this, [this] {
        ajustarEjes();
        rotulosEnVista();
    });
    connect(cmdReplay, &QPushButton::clicked, this, [this] { Cargar(); });
    connect(cmdExportarData, &QPushButton::clicked, this, [] {
        AtraparErrores(QStringLiteral("cmdExportarData_Click"), kNombre, [] { basListados::PasosListados(78); });
    });
}

bool frmVideodata::Cargar()
{
    m_pulso->detener();
    const ResultadoPaso r = AtraparErrores(QStringLiteral("Form_Load"), kNombre, [&] {
        auto c = FarmHandles::farmConnection();
        if (!c)
            throw db::makeError(db::err::kInvalidObject);
        m_rep.emplace(ReproductorVideodata::Leer(*c));
    });
    if (!r)
        return false;
    configurar();
    if (!m_rep->terminado())
        m_pulso->programar([this] { Tick(); });
    return true;
}

void frmVideodata::configurar()
{
    // Forgotten before the chart frees them: a relayout meanwhile sets no
    // label of a series that is gone.
    m_series.clear();
    m_chart->removeAllSeries();
    // A removed axis is handed back to us, not freed by the chart.
    for (QAbstractAxis* a : m_chart->axes()) {
        m_chart->removeAxis(a);
        delete a;
    }
    m_marcas.clear();
    m_valoresY.reset();
    m_minimoY2 = 0;
    m_maximoY2 = 1;
    // Each period is labelled by its window, at its own place on the axis.
    auto* categorias = new QCategoryAxis;
    categorias->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_categorias = categorias;
    m_ejeX = categorias;
    m_ejeX->setLabelsAngle(270);
    // A period's label is its whole window: a smaller type keeps it within
    // the room the chart gives the axis, uncut (ajustarEjes).
    m_fuenteRotulos = m_ejeX->labelsFont();
    m_fuenteRotulos.setPointSizeF(std::max(6.0, m_fuenteRotulos.pointSizeF() * 0.8));
    m_ejeX->setLabelsFont(m_fuenteRotulos);
    m_ejeX->setRange(m_rep->eje().visibleDesde, m_rep->eje().visibleHasta);
    m_ejeY = new QValueAxis;
    m_ejeY2 = new QValueAxis;
    m_ejeY2->setVisible(true);
    m_ejeY2->setRange(0, 1);
    m_chart->addAxis(m_ejeX, Qt::AlignBottom);
    m_chart->addAxis(m_ejeY, Qt::AlignLeft);
    m_chart->addAxis(m_ejeY2, Qt::AlignRight);
    for (const auto& s : m_rep->series()) {
        auto* l = new QLineSeries;
        l->setName(s.nombre);
        l->setPointLabelsVisible(true);
        l->setPointLabelsFormat(QStringLiteral("@yPoint"));
        // The theme gives each series its colour as it is added: the width
        // is set on that pen, not on a pen of our own.
        m_chart->addSeries(l);
        QPen p = l->pen();
        p.setWidth(2);
        l->setPen(p);
        l->setPointLabelsColor(p.color());
        // The newest point sits on the axis's end: its value is drawn whole.
        l->setPointLabelsClipping(false);
        l->attachAxis(m_ejeX);
        l->attachAxis(s.primario ? m_ejeY : m_ejeY2);
        m_series.push_back(l);
    }
    // The farmer's scroll of the horizontal axis is kept by the player.
    connect(m_ejeX, &QValueAxis::rangeChanged, this, [this](qreal desde, qreal hasta) {
        if (m_rep)
            m_rep->MoverVisible(desde, hasta);
        rotulosEnVista();
    });
}

void frmVideodata::Tick()
{
    m_pulso->detener();
    if (!m_rep || m_rep->terminado())
        return;
    const ReproductorVideodata::Paso p = m_rep->Avanzar();
    // The values drawn so far, not the axis's range with its margin.
    if (p.numero == 1)
        m_valoresY.reset();
    std::optional<std::pair<double, double>>& y = m_valoresY;
    for (size_t i = 0; i < m_series.size(); ++i) {
        // A null value leaves a gap: no point for that period.
        if (!p.valores[i])
            continue;
        m_series[i]->append(p.numero, *p.valores[i]);
        if (m_rep->series()[i].primario) {
            const double v = *p.valores[i];
            y = y ? std::pair{std::min(y->first, v), std::max(y->second, v)} : std::pair{v, v};
        } else {
            m_minimoY2 = std::min(m_minimoY2, *p.valores[i]);
            m_maximoY2 = std::max(m_maximoY2, *p.valores[i]);
        }
    }
    for (const auto& m : p.marcas) {
        auto* s = new QScatterSeries;
        s->setName(m.nombre);
        s->append(p.numero, m.altura);
        m_chart->addSeries(s);
        s->attachAxis(m_ejeX);
        s->attachAxis(m_ejeY2);
        m_marcas << m.nombre;
        m_maximoY2 = std::max(m_maximoY2, double(m.altura));
    }
    {
        const QSignalBlocker b(m_ejeX);
        m_categorias->append(p.rotulo, p.numero);
        m_ejeX->setRange(p.eje.visibleDesde, p.eje.visibleHasta);
    }
    ajustarEjes();
    rotulosEnVista();
    if (!m_rep->terminado())
        m_pulso->programar([this] { Tick(); });
}

void frmVideodata::ajustarEjes()
{
    if (!m_ejeY || !m_ejeY2 || !m_categorias)
        return;
    const QRectF plot = m_chart->plotArea();
    const double linea = m_series.empty() ? 0.0 : QFontMetricsF(m_series.front()->pointLabelsFont()).height() + 6;
    if (m_valoresY) {
        const double desde = std::floor(m_valoresY->first);
        m_ejeY->setRange(desde, conMargen(desde, m_valoresY->second, plot.height(), linea));
    }
    const double desde2 = std::floor(m_minimoY2);
    m_ejeY2->setRange(desde2, conMargen(desde2, m_maximoY2, plot.height(), linea));

    // The chart's layout gives the period labels at most 40 % of its height
    // within its margins; the labels' padding and the axis line come off it.
    const QMargins margenes = m_chart->margins();
    const double alto = 0.4 * (m_chart->size().height() - margenes.top() - margenes.bottom()) - 12;
    const QFont fuente = fuenteQueCabe(m_fuenteRotulos, m_categorias->categoriesLabels(), alto);
    if (fuente != m_ejeX->labelsFont())
        m_ejeX->setLabelsFont(fuente);
}

void frmVideodata::rotulosEnVista()
{
    // Every point in view shows its value; labels are not clipped, so a
    // point scrolled out of view drops its own.
    for (QLineSeries* l : m_series)
        for (int i = 0; i < l->count(); ++i) {
            const double x = l->at(i).x();
            l->setPointConfiguration(i, QXYSeries::PointConfiguration::LabelVisibility,
                                     x >= m_ejeX->min() && x <= m_ejeX->max());
        }
}

QStringList frmVideodata::marcas() const { return m_marcas; }
