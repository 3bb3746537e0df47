#pragma once

#include <QWidget>

class ChartControl;
class QLabel;
class QPushButton;
class QTabBar;
class QTableWidget;

// "Entrada de datos": one animal's valuation history, read only: its
// monthly rows (a heading sorts them), its entry and exit values, and its
// value against its age. Built again each time the window becomes active.
class frmDatosGrafico : public QWidget {
    Q_OBJECT
public:
    explicit frmDatosGrafico(QWidget* parent = nullptr);

    qint64 lIDAnimal = 0;
    QLabel *Label1 = nullptr, *lblValorEntrada = nullptr, *lblEtiquetaValorSalida = nullptr, *lblValorSalida = nullptr;
    QTabBar* tabDatos = nullptr;
    QTableWidget* grdDatos = nullptr;
    ChartControl* chartGeneral = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The opener's one tab: "Valorizacion", shown as "Valorización".
    void PonerTab(const QString& clave, const QString& titulo);
    void Construir();
    // The rows in the order of the heading `titulo` (year and month when empty).
    void AlistarRejillaValorizacion(qint64 idAnimal, const QString& titulo);

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void MostrarValoresAnimal();
    bool GraficaGeneral();
};

namespace ComandosEconomia {
// The animal window's value button: the history of that animal, shown.
frmDatosGrafico* AbrirHistorialValor(qint64 idAnimal);
}  // namespace ComandosEconomia
