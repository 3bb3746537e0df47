#include "listings/VentanasListado.h"

#include "core/DialogService.h"
#include "core/ui/WindowManager.h"
#include "listings/frmListado.h"
#include "listings/frmPeriodoProyeccion.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {

const QString kNoDisponible = u"Esta función aún no está disponible en esta versión."_s;

void noDisponible(EstadoListado& e)
{
    Dialogos::MsgBox(kNoDisponible, Dialogos::vbOKOnly | Dialogos::vbInformation);
    e.bListadoCancelado = true;
}

}  // namespace

void VentanasListado::PeriodoProyeccion(EstadoListado& e)
{
    frmPeriodoProyeccion dialogo(e, QApplication::activeWindow());
    // The period is asked with the pointer as usual.
    const bool espera = QApplication::overrideCursor() != nullptr;
    if (espera)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    dialogo.exec();
    if (espera)
        QApplication::restoreOverrideCursor();
}

void VentanasListado::PeriodoContable(EstadoListado& e) { noDisponible(e); }

QString VentanasListado::FiltroPotreros(EstadoListado& e)
{
    noDisponible(e);
    return {};
}

void VentanasListado::AsistenteCriterios(EstadoListado& e) { noDisponible(e); }

void VentanasListado::NuevaVentana(EstadoListado& e)
{
    // A window not shown by its run (cancelled, chart) goes with the next.
    if (m_actual && !m_actual->isVisible())
        m_actual->deleteLater();
    m_actual = new frmListado();
    e.fListadoActual = m_actual;
}

void VentanasListado::Titulo(EstadoListado&, const QString& titulo)
{
    if (m_actual)
        m_actual->setCaption(titulo);
}

void VentanasListado::MostrarVentana(EstadoListado&)
{
    if (!m_actual)
        return;
    m_actual->Cargar();
    WindowManager::instancia().mostrarNueva(m_actual);
}

bool VentanasListado::Grafico(int)
{
    Dialogos::MsgBox(kNoDisponible, Dialogos::vbOKOnly | Dialogos::vbInformation);
    return false;
}

void VentanasListado::Espera(bool activa)
{
    if (activa) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_esperas;
    } else if (m_esperas > 0) {
        QApplication::restoreOverrideCursor();
        --m_esperas;
    }
}

void VentanasListado::instalar()
{
    static VentanasListado ventanas;
    basListados::instalarVentanas(&ventanas);
}
