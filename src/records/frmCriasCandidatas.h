#pragma once

#include <QDate>
#include <QDialog>

class QKeyEvent;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// Links an animal born on the day of a birth to that birth as its next
// offspring. The opener sets pIdMadre and pNacimiento, then calls exec().
// The work is CAsignacionCria's; this window only lists and asks.
class frmCriasCandidatas : public QDialog {
    Q_OBJECT
public:
    explicit frmCriasCandidatas(QWidget* parent = nullptr);

    qint32 pIdMadre = 0;
    QDate pNacimiento;

    QListWidget* lstCriasCandidatas() const { return m_lista; }
    QPushButton* cmdAceptar() const { return m_aceptar; }
    QPushButton* cmdCancelar() const { return m_cancelar; }

    // Fills the list (done on showing; tests call it directly).
    void CargarCandidatas();

protected:
    void showEvent(QShowEvent* e) override;
    // Neither button is the default or the cancel one: Enter presses only a
    // button in focus, Esc does nothing.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void marcado(QListWidgetItem* item);
    void aceptar();

    QListWidget* m_lista;
    QPushButton* m_aceptar;
    QPushButton* m_cancelar;
    bool m_cargado = false;
};
