#pragma once

#include <QDate>
#include <QDialog>

class QLineEdit;
class QPushButton;
class SelectorFecha;
class frmRazas;

// "Padre por Referencia" / "Madre por Referencia": creates a sire or dam the
// farm knows only by name, so the animal being entered can name it as a
// parent. On acceptance the parent exists with its breed row and
// PadreCreado() tells the animal window to reload and select it.
class frmAnimalRef : public QDialog {
    Q_OBJECT
public:
    // bSexoPadres: true for a dam, false for a sire.
    explicit frmAnimalRef(bool bSexoPadres, QWidget* parent = nullptr);

    bool SexoPadres() const { return m_hembra; }
    // The birth date of the animal being entered (the parent's is checked against it).
    void setNacimientoHijo(const QDate& d) { m_nacimientoHijo = d; }

    QLineEdit* txtIDAnimal() const { return m_nombre; }
    QLineEdit* txtNumAsoc() const { return m_numAsoc; }
    QLineEdit* txtRaza() const { return m_raza; }
    QLineEdit* txtNumero() const { return m_numero; }
    SelectorFecha* DTNacimiento() const { return m_nacimiento; }
    SelectorFecha* DTIngGranja() const { return m_ingreso; }
    // The breed window the "..." button shows (tests reach it while it is open).
    frmRazas* ventanaRazas() const { return m_razas; }

    // Leaving the name box: a taken name is refused, a free one reserves the number.
    void txtIDAnimal_LostFocus();
    void cmdRaza_Click();
    void cmdAceptar_Click();
    void cmdCancelar_Click();

signals:
    void PadreCreado(qint64 idAnimal, bool esHembra);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void reject() override;
    void showEvent(QShowEvent* ev) override;
    // Neither button is the default or the cancel one: Enter presses only a
    // button in focus (leaving the name first), Esc does nothing.
    void keyPressEvent(QKeyEvent* ev) override;

private:
    bool m_hembra;
    QDate m_nacimientoHijo;
    QLineEdit* m_nombre = nullptr;
    QLineEdit* m_numAsoc = nullptr;
    QLineEdit* m_raza = nullptr;
    QLineEdit* m_numero = nullptr;
    SelectorFecha* m_nacimiento = nullptr;
    SelectorFecha* m_ingreso = nullptr;
    frmRazas* m_razas = nullptr;
    bool m_grabado = false;
};
