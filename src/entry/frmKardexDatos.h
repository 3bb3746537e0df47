#pragma once

#include <QDialog>

class QComboBox;
class QKeyEvent;
class QPushButton;

// "Datos cuenta kárdex": the ledger account and exit reason of the semen a
// service uses. Announces the two choices (account first) or the cancel;
// closing by the title bar announces nothing.
class frmKardexDatos : public QDialog {
    Q_OBJECT
public:
    explicit frmKardexDatos(QWidget* parent = nullptr);

    QComboBox* cboMotivoSalida = nullptr;
    QComboBox* cboCuentaKardex = nullptr;
    QPushButton* cmbAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void Form_Load();
    bool Validar();
    void cmbAceptar_Click();
    void cmdCancelar_Click();

protected:
    // Neither button is the default or the cancel one: Enter presses only a
    // button in focus, Esc does nothing.
    void keyPressEvent(QKeyEvent* e) override;

signals:
    void DatosKardexAceptados(long cuenta, long motivo);
    void DatosKardexCancelados();
};
