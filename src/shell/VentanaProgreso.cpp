#include "VentanaProgreso.h"

#include <QCoreApplication>
#include <QProgressDialog>

VentanaProgreso::VentanaProgreso(const QString& titulo, QWidget* padre) : m_titulo(titulo), m_padre(padre) {}

VentanaProgreso::~VentanaProgreso() = default;

Progreso VentanaProgreso::progreso()
{
    return [this](const QString& paso, int porcentaje) {
        // Made at the task's first report, so the dialog's timer does not
        // run while the command still asks the user for a file.
        if (!m_dialogo) {
            m_dialogo = std::make_unique<QProgressDialog>(m_padre);
            m_dialogo->setWindowTitle(m_titulo);
            m_dialogo->setWindowModality(Qt::WindowModal);
            m_dialogo->setCancelButtonText(QStringLiteral("Cancelar"));
            m_dialogo->setRange(0, 100);
            m_dialogo->setMinimumDuration(700);
        }
        m_dialogo->setLabelText(paso);
        if (porcentaje < 0) {
            m_dialogo->setRange(0, 0);  // a busy bar: the step's length is unknown
            m_dialogo->setValue(0);
        } else {
            m_dialogo->setRange(0, 100);
            m_dialogo->setValue(porcentaje);
        }
        QCoreApplication::processEvents();
        return !m_dialogo->wasCanceled();
    };
}
