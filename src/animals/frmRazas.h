#pragma once

#include "animals/EditorRazas.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// "Razas": the breed composition of one animal, up to four breeds with
// numerator and denominator. Accepting leaves the composition pending for
// the animal (basAnimales::SentenciaRazaPendiente) and its text in
// basAnimales::strRazaN; the save of the animal writes it. "&Cancelar", Esc
// and the close box leave both as they were.
class frmRazas : public QDialog {
    Q_OBJECT
public:
    explicit frmRazas(QWidget* parent = nullptr);

    EditorRazas& editor() { return m_editor; }
    double Animal() const { return m_editor.Animal; }
    void setAnimal(double id) { m_editor.Animal = id; }

    QLabel* lblTitulo() const { return m_titulo; }
    QLineEdit* txtNombre() const { return m_nombre; }
    QLineEdit* txtNumero() const { return m_numero; }
    QComboBox* cboRaza(int k) const { return m_razas[size_t(k - 1)]; }
    QLineEdit* txtNum(int k) const { return m_num[size_t(k - 1)]; }
    QLineEdit* txtDen(int k) const { return m_den[size_t(k - 1)]; }
    QCheckBox* chkNuevaRaza() const { return m_nuevaRaza; }
    QLineEdit* txtRaza() const { return m_txtRaza; }
    QLineEdit* txtAbreviacion() const { return m_txtAbreviacion; }

    void cmdAceptar_Click();
    void cmdCrear_Click();
    void cmdVolver_Click();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void cargar();
    void mostrarFilas();
    void leerFilas();
    void llenarListas();
    void nuevaRaza(bool marcada);
    void fijarTamano();
    void descartar();

    EditorRazas m_editor;
    QLabel* m_titulo = nullptr;
    QLineEdit* m_nombre = nullptr;
    QLineEdit* m_numero = nullptr;
    std::array<QComboBox*, 4> m_razas{};
    std::array<QLineEdit*, 4> m_num{};
    std::array<QLineEdit*, 4> m_den{};
    QCheckBox* m_nuevaRaza = nullptr;
    QFrame* m_panel = nullptr;
    QLineEdit* m_txtRaza = nullptr;
    QLineEdit* m_txtAbreviacion = nullptr;
    bool m_sincronizando = false;
};
