#include "reports/ComandosMercado.h"

#include "core/AtraparErrores.h"
#include "core/ParametrosInforme.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmInforme.h"
#include "reports/EsperaInforme.h"
#include "reports/basInformes.h"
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
        periodo.chkFiltro->setVisible(false);
        periodo.exec();
        if (!periodo.bResponse)
            return;
    }
    e.VerFiltro = false;
    std::shared_ptr<db::Connection> c;
    if (!AtraparErrores(u"mnuReMercadoLeche_Click"_s, u"frmPrincipal"_s, [&] { c = basFunciones::ConexionFinca(); }, 1))
        return;
    if (!basReportes::BorrarFiltro(*c))
        return;
    bool hecho = false;
    {
        EsperaInforme espera(principal);
        hecho = basInformes::GenerarReporte(6, 1, false, espera.progreso());
    }
    if (!hecho)
        return;
    frmInforme* ventana = nullptr;
    basFunciones::MostrarFrmInforme(ventana, u"Reporte.htm"_s);
}

}  // namespace ComandosMercado
