#include "reports/ComandosInformeDron.h"

#include "core/AtraparErrores.h"
#include "core/ParametrosInforme.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "drones/frmPotreroDron.h"
#include "reports/InformeDron.h"
#include "reports/MotorReportes.h"
#include "reports/frmPeriodoInforme.h"
#include "utilities/basReportes.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace ComandosInformeDron {

void mnuFincaGraficoDron_Click(QWidget* principal)
{
    ParametrosInforme& e = ParametrosInforme::actual();
    e.TipoInforme = 9;
    {
        frmPeriodoInforme periodo(e, principal);
        periodo.exec();
        if (!periodo.bResponse)
            return;
    }
    std::shared_ptr<db::Connection> c;
    if (!AtraparErrores(u"mnuFincaGraficoDron_Click"_s, u"frmPrincipal"_s, [&] { c = basFunciones::ConexionFinca(); }, 1))
        return;
    if (!basReportes::BorrarFiltro(*c, u"mnuFincaGraficoDron_Click"_s, u"frmPrincipal"_s, 2))
        return;
    // The progress window comes up first, the paddock dialog over it. One
    // dialog for the program's run: after Cancelar (or the close box) the
    // report runs all the same, over the paddock accepted last (0, all
    // paddocks, before any).
    MotorReportes::CorrerYMostrar(principal, Informe::DronPorTiempo, [principal](QWidget* encima) {
        static QPointer<frmInformeDron> compartido;
        if (!compartido)
            compartido = new frmInformeDron(principal);
        const Qt::WindowFlags marco = compartido->windowFlags();
        compartido->setParent(encima, marco);
        compartido->exec();
        compartido->setParent(principal, marco);
        InformeDron::PotreroElegido() = compartido->iSeleccionado;
        return true;
    });
}

}  // namespace ComandosInformeDron
