#pragma once

#include <QDialog>

class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace basListados {

// "Opciones": how many rows a printed listing page holds. Aplicar and
// Aceptar store a changed number (and the identification mode in the
// per-user settings); Cancelar stores nothing.
class frmOpciones : public QDialog {
    Q_OBJECT
public:
    explicit frmOpciones(QWidget* parent = nullptr);

    QLineEdit* txtFilasListado = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    // No default and no cancel button: Enter presses only a button in
    // focus, Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool guardar(const QString& procedimiento);
    bool m_cambiado = false;
};

}  // namespace basListados
