/*
 * Runs the milk-market report in a fixed order: dialog, connection, emptied filter, report, with
 * an early return at the first step that fails. Choices travel through the shared
 * ParametrosInforme rather than as arguments.
 */
#include "reports/ComandosMercado.h"

#include "core/AtraparErrores.h"
#include "core/ParametrosInforme.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmInforme.h"
#include "reports/MotorReportes.h"
#include "reports/frmPeriodoInforme.h"
#include "utilities/basReportes.h"

#include <QCheckBox>

#include <memory>

using namespace Qt::StringLiterals;

namespace ComandosMercado {

void mnuReMercadoLeche_Click(QWidget* principal)
{
    ParametrosInforme& e = ParametrosInforme::actual();
    e.TipoInforme = 6;
    {
        frmPeriodoInforme periodo(e, principal);
        // The invoices have no animals to filter.
        periodo.chkFiltro->setChecked(false);
        // Hiding a box does not untick it, so it is unticked as well.
        periodo.chkFiltro->setVisible(false);
        periodo.exec();
        if (!periodo.bResponse)
            return;
    }
    // The state is shared between commands, so a true left by an earlier one is cleared here.
    e.VerFiltro = false;
    std::shared_ptr<db::Connection> c;
    if (!AtraparErrores(u"mnuReMercadoLeche_Click"_s, u"frmPrincipal"_s, [&] { c = basFunciones::ConexionFinca(); }, 1))
        return;
    if (!basReportes::BorrarFiltro(*c, u"mnuReMercadoLeche_Click"_s, u"frmPrincipal"_s, 1))
        return;
    MotorReportes::CorrerYMostrar(principal, Informe::MercadoLeche);
}

}  // namespace ComandosMercado
