#include "capture/VentanaLector.h"

#include "core/db/DbError.h"
#include "core/ui/TeclasDialogo.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

#include <exception>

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
        // A failure anywhere in a read (the look-up, the checks, the writes)
        // ends that read without a word: what was written stays, the window
        // waits for the next tag.
        try {
            op(codigo);
        } catch (const db::Error&) {
            return;
        } catch (const std::exception&) {
            return;
        }
    });
    m_conexion.Iniciar();
}

void VentanaLector::closeEvent(QCloseEvent* e)
{
    m_conexion.Cerrar();
    QDialog::closeEvent(e);
}

void VentanaLector::keyPressEvent(QKeyEvent* e)
{
    if (!m_escCancela && TeclasDialogo::SinCancelar(e))
        return;
    QDialog::keyPressEvent(e);
}
