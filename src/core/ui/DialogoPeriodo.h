#pragma once

#include <QDialog>

class QCheckBox;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;

// What every period dialog shares: a modal box of fixed size with "Ver
// Filtro", Aceptar (the default button, where the dialog has one) and
// Cancelar. Aceptar runs the
// dialog's own checks; only a passed check closes it answering true.
// Cancelar, Escape (where Cancelar is the cancel button) and the close box
// answer false and leave what a cancelled run leaves.
class DialogoPeriodo : public QDialog {
    Q_OBJECT
public:
    bool bResponse = false;

    QCheckBox* chkFiltro = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    virtual void cmdAceptar_Click() = 0;
    void cmdCancelar_Click();

    // The critical "Fechas Inconsistentes" box of a projection date or an
    // interval end that cannot be read (an emptied box too).
    static void FechasInconsistentes();

public slots:
    void reject() override;

protected:
    DialogoPeriodo(const QString& nombre, const QString& titulo, QWidget* parent,
                   const QString& aceptar = QStringLiteral("&Aceptar"),
                   const QString& cancelar = QStringLiteral("&Cancelar"), Qt::WindowFlags extra = {});

    // Closes answering true, after the dialog has stored its period.
    void aceptar();
    // What closing without Aceptar leaves besides the answer.
    virtual void alCancelar() {}
    // The two buttons after a stretch (and before one, `centrados`).
    QHBoxLayout* filaBotones(bool centrados = false);
    // Called once the dialog's own boxes are made: Tab reaches them first,
    // then "Ver Filtro", Aceptar and Cancelar, as the farmer fills it in.
    void botonesAlFinal();
    // A dialog whose Cancelar is no cancel button: Esc leaves it open.
    void setEscCancela(bool cancela) { m_escCancela = cancela; }
    // A dialog whose Aceptar is no default button: Enter presses only a
    // button that has the focus.
    void setAceptarPorDefecto(bool porDefecto);
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool m_escCancela = true;
    bool m_aceptarPorDefecto = true;
};
