#pragma once

#include "entry/SaludMultiple.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class CLoginInterno;
class QComboBox;
class CajaFecha;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

// "Salud Múltiple": one preventive or curative treatment for every animal
// selected in the paddock workspace. The selection is read when the user
// accepts; a save closes the window and shows the rows written on the
// entry window's tab of the treatment.
class frmSalud : public QDialog {
    Q_OBJECT
public:
    // `seleccion` answers the selected animals in list order.
    explicit frmSalud(std::function<QList<qint64>()> seleccion, QWidget* parent = nullptr);
    ~frmSalud() override;

    void tabSalud_Click();
    void cargarCboTratamiento(int tipo);
    void cboTratamientoDiagnostico_LostFocus();
    void cboTratamiento_LostFocus();
    // The box's answer: 6 Yes (a treatment), 7 No (also a supply), 2 Cancel.
    int CrearEventoInsumo(const QString& descripcion, QComboBox* lista, int tipo);
    QString ValidarCampos();
    void cmdAceptar_Click();

    // The window's values as the logic takes them.
    SaludMultiple::Datos datos() const;
    // The rows of the last save, shown on the entry window.
    static void MostrarResultado(const SaludMultiple::Datos& d, const QList<qint64>& animales);

    QTabBar* tabSalud() const { return m_tab; }
    CajaFecha* dpFecha() const { return m_fecha; }
    QComboBox* cboTratamientoDiagnostico() const { return m_cboTratDiag; }
    QComboBox* cboCuenta() const { return m_cboCuenta; }
    QLineEdit* txtValor() const { return m_txtValor; }
    QComboBox* cboTratamiento() const { return m_cboTratamiento; }
    QLineEdit* txtDetalle() const { return m_txtDetalle; }
    QLineEdit* txtUsuario() const { return m_txtUsuario; }
    QLineEdit* txtPassword() const { return m_txtPassword; }

protected:
    // No cancel button: Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    std::function<QList<qint64>()> m_seleccion;
    std::unique_ptr<CLoginInterno> m_login;
    bool m_textoEscrito = false;
    QLabel* m_label1 = nullptr;
    QLabel* m_lblTrat = nullptr;
    QLabel* m_lblTratCurativa = nullptr;
    QLabel* m_lblDetalle = nullptr;
    QTabBar* m_tab = nullptr;
    CajaFecha* m_fecha = nullptr;
    QComboBox* m_cboTratDiag = nullptr;
    QComboBox* m_cboCuenta = nullptr;
    QLineEdit* m_txtValor = nullptr;
    QComboBox* m_cboTratamiento = nullptr;
    QLineEdit* m_txtDetalle = nullptr;
    QLineEdit* m_txtUsuario = nullptr;
    QLineEdit* m_txtPassword = nullptr;
    QPushButton* m_cmdAceptar = nullptr;
    QPushButton* m_cmdCancelar = nullptr;
};
