#pragma once

#include <QDate>
#include <QDialog>

class QComboBox;
class QKeyEvent;
class QPushButton;

namespace db {
class Connection;
}

// "Dispositivos ITH": which logger a climate report is about, "Todos" (0)
// or one device with readings in the report's range. The choice accepted
// is kept for the next report (ClimaPorTiempo::Dispositivo); "Cancelar" or
// the close box ends the report.
class frmDispositivosITH : public QDialog {
    Q_OBJECT
public:
    static inline const QString kNombre = QStringLiteral("frmDispositivosITH");
    static inline const QString kSinEleccion = QStringLiteral("Debe seleccionar un Dispositivo ITH para graficar");

    frmDispositivosITH(db::Connection& c, const QDate& fechaInicial, const QDate& fechaFinal, QWidget* parent = nullptr);

    // The device chosen: 0 for every device.
    int iSeleccionado = 0;

    QComboBox* cmbDispositivo = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

protected:
    // No cancel button: Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cmdAceptar_Click();
};
