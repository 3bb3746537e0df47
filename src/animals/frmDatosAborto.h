#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;

// "Edad": the age of the foetus and an observation when an abortion is
// recorded. The caller reads Edad() and Observaciones() only when
// Aceptado(): the close box cancels.
class frmDatosAborto : public QDialog {
    Q_OBJECT
public:
    explicit frmDatosAborto(QWidget* parent = nullptr);

    QLabel* lblMensaje() const { return m_mensaje; }
    QLineEdit* txtEdadAborto() const { return m_edad; }
    QLineEdit* txtObservaciones() const { return m_observaciones; }

    bool Aceptado() const { return m_aceptado; }
    qint16 Edad() const;
    QString Observaciones() const;

    void cmdAceptar_Click();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    // There is no cancel button: Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLabel* m_mensaje = nullptr;
    QLineEdit* m_edad = nullptr;
    QLineEdit* m_observaciones = nullptr;
    bool m_aceptado = false;
};
