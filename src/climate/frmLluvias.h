#pragma once

#include "climate/InformeLluvias.h"

#include <QWidget>

#include <array>

class ChartControl;
class QPushButton;
class QResizeEvent;
class QStandardItemModel;
class QTabBar;
class QTableView;

// "Informe de lluvias": a tab per year with rain, the chosen year's monthly
// totals, and "&Graficar", which compares chosen years in a new bar chart.
class frmLluvias : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombre = QStringLiteral("frmLluvias");

    explicit frmLluvias(QWidget* parent = nullptr);

    QPushButton* cmdGraficar = nullptr;
    QTabBar* tabLluvias = nullptr;
    QTableView* dbgLluvias = nullptr;

    // Refills the table for the selected tab.
    void ActualizarTabla();
    // Adds one year's twelve months to the chart as a bar series.
    void GraficaLluvia(qint16 ano, const std::array<double, 12>& meses, ChartControl* grafico);
    void cmdGraficar_Click();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void CargarTabs();
    QStandardItemModel* m_modelo = nullptr;
    // The totals the tabs were made from; each tab's table shows its year's.
    InformeLluvias::Lluvias m_lluvias;
};
