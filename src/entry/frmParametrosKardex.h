#pragma once

#include <QDialog>

class QKeyEvent;
class QPushButton;
class QRadioButton;

// "Parámetros kárdex": which ledgers the farm keeps (health, semen,
// embryos), each "SI" or "NO". Nothing is written before "Aceptar".
class frmParametrosKardex : public QDialog {
    Q_OBJECT
public:
    explicit frmParametrosKardex(QWidget* parent = nullptr);

    // Index 0 "SI", index 1 "NO" of each group.
    QRadioButton* optKardex[2] = {};
    QRadioButton* optSemenKardex[2] = {};
    QRadioButton* optEmbrionKardex[2] = {};
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void Form_Load();
    void cmdAceptar_Click();

protected:
    // Neither button is the default or the cancel one: Enter presses only a
    // button in focus, Esc does nothing.
    void keyPressEvent(QKeyEvent* e) override;
};
