/*
 * Runs a report under a progress window and wait pointer, and opens its page only when the run
 * returns true. The commands and the wizard's entry point both go through Correr, so the waiting
 * and the dialog are handled in one place.
 */
#include "reports/MotorReportes.h"

#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmBarra.h"
#include "core/ui/frmInforme.h"
#include "reports/EsperaInforme.h"
#include "reports/basInformes.h"

#include <QApplication>

using namespace Qt::StringLiterals;

bool MotorReportes::Correr(QWidget* principal, Informe informe, const TrasLaBarra& trasLaBarra)
{
    EsperaInforme espera(principal, !trasLaBarra);
    if (trasLaBarra) {
        // The farmer answers the dialog with the ordinary pointer.
        QApplication::restoreOverrideCursor();
        QWidget* barra = espera.barra();
        const bool seguir = trasLaBarra(barra ? barra : principal);
        // Puts back the one override taken off above, before the early return, so the override
        // stack is as deep on both paths.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (!seguir)
            return false;
    }
    return basInformes::GenerarReporte(informe, espera.progreso());
}

void MotorReportes::CorrerYMostrar(QWidget* principal, Informe informe, const TrasLaBarra& trasLaBarra)
{
    if (!Correr(principal, informe, trasLaBarra))
        return;
    frmInforme* ventana = nullptr;
    basFunciones::MostrarFrmInforme(ventana, u"Reporte.htm"_s);
}

bool MotorReportes::GenerarReporte(int tipo, int capitulo, bool continuar)
{
    Q_UNUSED(continuar);  // every chapter writes its own page
    const DescriptorInforme* d = CatalogoInformes::DelAsistente(tipo, capitulo);
    return d && Correr(QApplication::activeWindow(), d->informe);
}

void MotorReportes::Instalar()
{
    // A function static lives until the program ends, so the pointer handed over stays valid, and
    // repeated calls install the same object.
    static MotorReportes motor;
    basListados::AsistenteReportes::instalarMotorReportes(&motor);
}
