#pragma once

#include "paddocks/ServiciosPotreros.h"
#include "records/CCalorServicio.h"

#include <QDialog>

class QComboBox;
class CajaFecha;
class QFormLayout;
class QKeyEvent;
class QLabel;
class QPushButton;

// "Servicios Múltiple": one heat or service for the workspace's selected
// animals. Its accept fills the service (without an animal) and the straw's
// exit reason, kardex account and employee; the workspace records them.
class frmServicios : public QDialog {
    Q_OBJECT
public:
    // The seasonal mating: its service has an end date.
    static constexpr int kTipoEstacional = 6;
    // The account and exit reason a straw's exit takes unless changed.
    static constexpr int kCuentaPorDefecto = 2;
    static constexpr int kMotivoPorDefecto = 9;
    static inline const QString kPreguntaEmpleado =
        QStringLiteral("No ha seleccionado un elemento de la lista. ¿Desea crear el nuevo dato \"{dato}\"?");

    explicit frmServicios(QWidget* parent = nullptr);

    // The accepted values (valid after exec() returned Accepted).
    const CCalorServicio& servicio() const { return m_servicio; }
    const ServiciosPotreros::Salida& salida() const { return m_salida; }

    CajaFecha* dpFecha() const { return m_dpFecha; }
    CajaFecha* dpFechaSalida() const { return m_dpFechaSalida; }
    QComboBox* cboTipoServicio() const { return m_cboTipo; }
    QComboBox* cboToro() const { return m_cboToro; }
    QComboBox* cboEmpleado() const { return m_cboEmpleado; }
    QComboBox* cboCuentaKardex() const { return m_cboCuenta; }
    QComboBox* cboMotivoSalida() const { return m_cboMotivo; }

protected:
    // No default and no cancel button: Enter presses only a focused button
    // and Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CargarComboToro();
    void ConfigurarControles();
    void dpFecha_LostFocus();
    void cboEmpleado_LostFocus();
    void cmdAceptar_Click();

    QFormLayout* m_formulario = nullptr;
    CajaFecha* m_dpFecha = nullptr;
    CajaFecha* m_dpFechaSalida = nullptr;
    QComboBox* m_cboTipo = nullptr;
    QComboBox* m_cboToro = nullptr;
    QComboBox* m_cboEmpleado = nullptr;
    QComboBox* m_cboMotivo = nullptr;
    QComboBox* m_cboCuenta = nullptr;
    // The employee list was just opened with the mouse: its focus does not
    // open it a second time.
    bool m_empleadoConRaton = false;
    CCalorServicio m_servicio;
    ServiciosPotreros::Salida m_salida;
};
