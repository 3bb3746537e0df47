#pragma once

#include <QDialog>

class CajaFecha;
class QComboBox;
class QLabel;
class QPushButton;

namespace db {
class Connection;
}

// The period (or cut-off date) and the sire of the semen pages. Its caption
// carries the kind ("Semen Entradas", "Semen Salidas" or "Saldos"); OK writes
// that page and shows it in a new report window, one more per run.
class frmPeriodoListadoSemen : public QDialog {
    Q_OBJECT
public:
    explicit frmPeriodoListadoSemen(db::Connection& c, QWidget* principal = nullptr);

    // Ribbon commands 614 to 616: kinds 34 (entries), 35 (exits), 36
    // (balances); any other kind does nothing. Modal.
    static void AbrirListadoSemen(db::Connection& c, QWidget* principal, int tipo);
    // Lays the dialog out for the kind, as the command does.
    void Preparar(int tipo);

    void cmdOK_Click();

    QLabel* Picture1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label1 = nullptr;
    CajaFecha* dtpFechaIni = nullptr;
    QLabel* Label2 = nullptr;
    CajaFecha* dtpFechaFin = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* cboConcepto = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    // No default and no cancel button: Enter presses only a focused button
    // and Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;

private:
    db::Connection& m_c;
    QWidget* m_principal;
};
