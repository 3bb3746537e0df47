#pragma once

#include "paddocks/ServiciosPotreros.h"
#include "records/CCalorServicio.h"

#include <QDialog>

class QComboBox;
class CajaFecha;
class QLabel;
class QPushButton;

// "Servicios Múltiple": one heat or service for the workspace's selected
// animals. Its accept fills the service (without an animal) and the straw's
// exit reason, kardex account and employee; the workspace records them.
class frmServicios : public QDialog {
    Q_OBJECT
public:
    explicit frmServicios(QWidget* parent = nullptr);

    // The accepted values (valid after exec() returned Accepted).
    const CCalorServicio& servicio() const { return m_servicio; }
    const ServiciosPotreros::Salida& salida() const { return m_salida; }

    CajaFecha* dtFecha() const { return m_dtFecha; }
    QComboBox* cboTipoServicio() const { return m_cboTipo; }
    QComboBox* cboToro() const { return m_cboToro; }

private:
    void cmdAceptar_Click();
    void tipoCambiado();

    CajaFecha* m_dtFecha = nullptr;
    CajaFecha* m_dtFechaFin = nullptr;
    QLabel* m_lblFechaFin = nullptr;
    QComboBox* m_cboTipo = nullptr;
    QComboBox* m_cboToro = nullptr;
    QComboBox* m_cboEmpleado = nullptr;
    QComboBox* m_cboMotivo = nullptr;
    QComboBox* m_cboCuenta = nullptr;
    CCalorServicio m_servicio;
    ServiciosPotreros::Salida m_salida;
};
