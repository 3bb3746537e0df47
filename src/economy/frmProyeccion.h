#pragma once

#include <QDialog>

class CajaFecha;
class QLabel;
class QPushButton;

namespace db {
class Connection;
}

// "Fecha de proyección": the cut-off date of the general economic report.
// Aceptar refuses a date after today; otherwise it writes Economia.htm and
// opens a new page window on it, one per run.
class frmProyeccion : public QDialog {
    Q_OBJECT
public:
    explicit frmProyeccion(db::Connection& c, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    CajaFecha* dtpProyeccion = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();

private:
    db::Connection& m_c;
};

namespace ComandosEconomia {
// Command 1314, after the economy gate: the dialog, modally.
void AbrirInformeGeneral(db::Connection& c, QWidget* parent);
}  // namespace ComandosEconomia
