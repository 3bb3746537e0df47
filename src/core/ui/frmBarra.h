#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The shared progress window of long runs: a message `lbMensaje` and a bar
// `ProgressBar1`. A caller sets the message and the maximum, shows it
// without waiting, advances the value and closes it.
class frmBarra : public QWidget {
    Q_OBJECT
public:
    explicit frmBarra(QWidget* parent = nullptr);

    QLabel* lbMensaje = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    void setMensaje(const QString& texto);
    void setMaximo(int maximo);
    // A value beyond the range is held at its end. Repaints at once.
    void setValor(int valor);
    int valor() const;
    int maximo() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ajustar();
};
