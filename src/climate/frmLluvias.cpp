#include "climate/frmLluvias.h"

#include "climate/InformeLluvias.h"
#include "climate/frmLluviaAnos.h"
#include "core/AtraparErrores.h"
#include "core/FarmHandles.h"
#include "core/grid/GridFormat.h"
#include "core/grid/Twips.h"
#include "core/ui/ChartControl.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmGraficas.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>

#include <algorithm>

frmLluvias::frmLluvias(QWidget* parent) : QWidget(parent)
{
    setObjectName(kNombre);
    setWindowTitle(QStringLiteral("Informe de lluvias"));
    cmdGraficar = new QPushButton(QStringLiteral("&Graficar"), this);
    cmdGraficar->setObjectName(QStringLiteral("cmdGraficar"));
    tabLluvias = new QTabBar(this);
    tabLluvias->setObjectName(QStringLiteral("tabLluvias"));
    tabLluvias->setExpanding(false);
    dbgLluvias = new QTableView(this);
    dbgLluvias->setObjectName(QStringLiteral("dbgLluvias"));
    dbgLluvias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgLluvias->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_modelo = new QStandardItemModel(0, 4, this);
    m_modelo->setHorizontalHeaderLabels(
        {QStringLiteral("Año"), QStringLiteral("Mes"), QStringLiteral("Mes"), QStringLiteral("Total")});
    dbgLluvias->setModel(m_modelo);
    // The grid's own headings: at the left, as every grid of the program.
    dbgLluvias->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    dbgLluvias->setColumnHidden(0, true);
    dbgLluvias->setColumnHidden(1, true);
    // 900 twips each.
    dbgLluvias->setColumnWidth(2, 60);
    dbgLluvias->setColumnWidth(3, 60);

    // The designed places, in twips; the tabs and the table follow the
    // window's size (resizeEvent). 10000 twips wide at opening.
    Twips::place(cmdGraficar, 225, 120, 1095, 300);
    resize(Twips::toPixels(10000), Twips::toPixels(5175));

    // Every click shows the year as it is now, the selected tab's too.
    connect(tabLluvias, &QTabBar::currentChanged, this, [this](int) { ActualizarTabla(); });
    connect(tabLluvias, &QTabBar::tabBarClicked, this, [this](int i) {
        if (i >= 0 && i == tabLluvias->currentIndex())
            ActualizarTabla();
    });
    connect(cmdGraficar, &QPushButton::clicked, this, &frmLluvias::cmdGraficar_Click);
    CargarTabs();
}

// Tabs 500 twips short of the inner width and 800 of its height; the table
// inside them 400 and 800 short of the tabs. Sizes stay at zero or above
// when the window is small, and alone while it is minimised.
void frmLluvias::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (isMinimized())
        return;
    const auto tw = [](int t) { return Twips::toPixels(t); };
    const int ancho = std::max(0, width() - tw(500)), alto = std::max(0, height() - tw(800));
    tabLluvias->setGeometry(tw(240), tw(600), ancho, tabLluvias->sizeHint().height());
    dbgLluvias->setGeometry(tw(360), tw(960), std::max(0, ancho - tw(400)), std::max(0, alto - tw(800)));
}

void frmLluvias::CargarTabs()
{
    const QSignalBlocker b(tabLluvias);
    while (tabLluvias->count() > 0)
        tabLluvias->removeTab(0);
    m_lluvias = {};
    // A failed read goes to the central handler: a retry reads again; going
    // on leaves the window without tabs.
    if (auto c = FarmHandles::farmConnection())
        AtraparErrores(QStringLiteral("Form_Load"), kNombre, [&] {
            // One read gives the tabs and every tab's table.
            m_lluvias = InformeLluvias::Leer(*c);
            for (int ano : m_lluvias.anos()) {
                const int i = tabLluvias->addTab(QString::number(ano));
                tabLluvias->setTabData(i, QStringLiteral("k") + QString::number(ano));
            }
        }, 2);
    if (tabLluvias->count() > 0)
        tabLluvias->setCurrentIndex(0);
    ActualizarTabla();
}

void frmLluvias::ActualizarTabla()
{
    m_modelo->removeRows(0, m_modelo->rowCount());
    const int i = tabLluvias->currentIndex();
    if (i < 0)
        return;
    const int ano = tabLluvias->tabData(i).toString().mid(1, 4).toInt();
    // Rain entered since the last read shows here; the tabs stay as the
    // window opened with them.
    // Past a failed read the table stays empty: the totals held from before
    // would show as the year's.
    if (auto c = FarmHandles::farmConnection()) {
        const bool leido = AtraparErrores(QStringLiteral("ActualizarTabla"), kNombre, [&] {
            if (!m_lluvias.vigente(*c))
                m_lluvias = InformeLluvias::Leer(*c);
        }, 2);
        if (!leido)
            return;
    }
    for (const InformeLluvias::TotalMes& t : m_lluvias.delAno(ano)) {
        QList<QStandardItem*> fila{new QStandardItem(QString::number(t.ano)), new QStandardItem(QString::number(t.mes)),
                                   new QStandardItem(InformeLluvias::NombreMes(t.mes)),
                                   new QStandardItem(GridFormat::formatValue(t.total, {}, db::ColumnType::Real))};
        fila[3]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_modelo->appendRow(fila);
    }
}

void frmLluvias::GraficaLluvia(qint16 ano, const std::array<double, 12>& meses, ChartControl* grafico)
{
    ContenidoGrafico& g = grafico->Content();
    SerieGrafico& s = g.agregarSerie(QString::number(ano), EstiloSerie::Barra);
    for (int m = 1; m <= 12; ++m)
        s.agregarPunto(InformeLluvias::NombreMes(m), meses[size_t(m - 1)]);
    s.etiquetasValor = false;
    g.ejeY.titulo = QStringLiteral("Total");
    g.ejeY.tituloVisible = true;
    g.ejeY.decimales = 0;
    g.ejeX.titulo = QStringLiteral("Mes");
    g.ejeX.tituloVisible = true;
    g.ejeX.anguloEtiquetas = 270;
}

void frmLluvias::cmdGraficar_Click()
{
    QList<int> anos;
    {
        // A fresh dialog each time, so it lists the years as they are now.
        frmLluviaAnos d(this);
        d.exec();
        if (!d.bAceptar)
            return;
        anos = d.Marcados();
    }
    std::map<int, std::array<double, 12>> meses;
    // The years' totals are the series' read: past a failure no chart is
    // drawn, as months of 0 would read as a dry year.
    if (auto c = FarmHandles::farmConnection())
        if (!AtraparErrores(QStringLiteral("GraficaLluvia"), kNombre,
                            [&] { meses = InformeLluvias::DoceMesesDe(*c, anos, m_lluvias); }, 1))
            return;
    auto* w = new frmGraficas;
    // No caption of its own: the window keeps its "Gráfica de...". Its
    // style state stays as made: its first double-click draws the bars anew.
    for (int ano : anos)
        GraficaLluvia(qint16(ano), meses[ano], w->MyChart);
    w->MyChart->Content().leyendaVisible = true;
    w->MyChart->Actualizar();
    WindowManager::instancia().mostrarNueva(w);
}
