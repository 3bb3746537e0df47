#pragma once

#include <QDate>
#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// "Valor animal": the purchase, current and sale values of one animal and
// the origin of its entry. The animal window's save shows it for the animal
// and farm-entry date it holds; the dialog writes its values itself.
class frmValorActual : public QDialog {
    Q_OBJECT
public:
    // numeroAnimal: the text of the animal window's number box.
    frmValorActual(const QString& numeroAnimal, const QDate& ingresoGranja, QWidget* parent = nullptr);

    QLineEdit* txtValorCompra() const { return m_valores[0]; }
    QLineEdit* txtValorActual() const { return m_valores[1]; }
    QLineEdit* txtValorVenta() const { return m_valores[2]; }
    QComboBox* cboOrigen() const { return m_origen; }
    QLabel* lblOrigen() const { return m_lblOrigen; }
    QCheckBox* chkNuevo() const { return m_nuevo; }
    QLineEdit* txtNuevo() const { return m_txtNuevo; }
    QLineEdit* TxtOrigen() const { return m_txtOrigen; }
    QLineEdit* TxtDestino() const { return m_txtDestino; }

    void CargarCombo(const QString& tabla, int columnaDato, int columnaTexto);
    void Form_Activate();
    void cmdCrear_Click();
    void cmdAceptar_Click();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void showEvent(QShowEvent* e) override;
    // "Aceptar" is neither the default nor a cancel button: Enter presses
    // only a button in focus, Esc does nothing.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void alDejarValor(int i);
    void fijarTamano();
    QString m_numero;
    QDate m_ingreso;
    std::array<QLineEdit*, 3> m_valores{};
    QComboBox* m_origen = nullptr;
    QLabel* m_lblOrigen = nullptr;
    QCheckBox* m_nuevo = nullptr;
    QFrame* m_panel = nullptr;
    QLineEdit* m_txtNuevo = nullptr;
    QLineEdit* m_txtOrigen = nullptr;
    QLineEdit* m_txtDestino = nullptr;
    bool m_cargando = false;
};
