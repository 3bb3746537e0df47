#pragma once

#include <QDialog>

#include <memory>

class CLoginInterno;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class SelectorFecha;

namespace db {
class Connection;
}

// "Transferir elementos": a quantity of one supply item handed over to
// another farm file (CKardexSalida::TransferirElemento). The form's problems
// come in one box and keep the window; a run's answer closes it. The kardex
// login lives as long as the window.
class frmTransferirElemento : public QDialog {
    Q_OBJECT
public:
    explicit frmTransferirElemento(db::Connection& c, QWidget* parent = nullptr);
    ~frmTransferirElemento() override;

    SelectorFecha* dpFecha = nullptr;
    QComboBox* cboElemento = nullptr;
    QLineEdit* txtCantidad = nullptr;
    QComboBox* cboCuentaKardex = nullptr;
    QPushButton* cmdTransferir = nullptr;
    QPushButton* cmdCancelar = nullptr;

    // The problems of the form, one line each ending in CR LF; empty when valid.
    QString ValidarTransferencia();
    void cmdTransferir_Click();

protected:
    // No cancel button: Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;

private:
    db::Connection& m_c;
    std::shared_ptr<CLoginInterno> m_login;
};
