#pragma once

#include <QDialog>

#include <memory>

class CajaFecha;
class QComboBox;
class QLabel;
class QPushButton;

namespace db {
class Connection;
}

// The period, activity and item of the income or expense listing. Its
// caption, set by the opener, is the listing's kind ("Ingresos" or
// "Egresos"). Aceptar writes the listing's page and opens it in a new
// economy page window, one per run; the dates and texts go as they are.
class frmPeriodoListado : public QDialog {
    Q_OBJECT
public:
    explicit frmPeriodoListado(std::shared_ptr<db::Connection> c, QWidget* parent = nullptr);

    QLabel* lblFechaIni = nullptr;
    CajaFecha* dtpFechaIni = nullptr;
    QLabel* lblFechaFin = nullptr;
    CajaFecha* dtpFechaFin = nullptr;
    QLabel* lblActividad = nullptr;
    QComboBox* cboActividad = nullptr;
    QLabel* lblConcepto = nullptr;
    QComboBox* cboConcepto = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    // The farm it lists.
    const db::Connection* Conexion() const { return m_c.get(); }
    // Makes it a dialog of the cut-off date alone.
    void Redimensionar();

protected:
    // No default and no cancel button: Enter presses only a focused button
    // and Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::shared_ptr<db::Connection> m_c;
};

namespace ComandosEconomia {
// Commands 1310 (28, income: modal) and 1311 (29, expenses: left open
// beside the main window), after the economy gate: the one dialog over the
// last 30 days, the open one brought forward by a later click of either.
void AbrirListadoEconomia(std::shared_ptr<db::Connection> c, QWidget* parent, int codigo);
}  // namespace ComandosEconomia
