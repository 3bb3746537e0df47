#include "capture/VentanaLector.h"

#include <QCloseEvent>
#include <QLabel>

VentanaLector::VentanaLector(QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    connect(&m_conexion, &ConexionLector::cerrarVentana, this, &QWidget::close, Qt::QueuedConnection);
}

VentanaLector::~VentanaLector() = default;

QLabel* VentanaLector::crearEstado()
{
    m_lblEstado = new QLabel(this);
    m_lblEstado->setObjectName(QStringLiteral("lblEstado"));
    return m_lblEstado;
}

void VentanaLector::iniciarLector(ConexionLector::Operacion operacion)
{
    m_conexion.setOperacion([this, op = std::move(operacion)](const QString& codigo) {
        if (m_lblEstado)
            m_lblEstado->clear();
        op(codigo);
    });
    m_conexion.Iniciar();
}

void VentanaLector::closeEvent(QCloseEvent* e)
{
    m_conexion.Cerrar();
    QDialog::closeEvent(e);
}
