#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

// "Opciones": medians or sums for the comparison pages and trees. Sums
// are chosen when it opens; Enter accepts, Esc cancels.
class frmOpcionesWeb : public QDialog {
    Q_OBJECT
public:
    explicit frmOpcionesWeb(QWidget* principal = nullptr);

    bool bolFlag = false;       // accepted
    bool bolIndicador = false;  // medians

    QLabel* Label1 = nullptr;
    QRadioButton* radSumatoria = nullptr;
    QRadioButton* radMediana = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    // Shows it modally over `principal`: true when accepted, with the
    // choice in `medianas`.
    static bool Elegir(QWidget* principal, bool* medianas);

protected:
    void showEvent(QShowEvent* e) override;
};
