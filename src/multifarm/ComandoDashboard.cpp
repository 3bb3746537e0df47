#include "multifarm/ComandoDashboard.h"

#include "core/AtraparErrores.h"
#include "core/CDatosFinca.h"
#include "core/DialogService.h"
#include "listings/VentanasListado.h"
#include "multifarm/DashboardGranja.h"

using namespace Qt::StringLiterals;

namespace ComandoDashboard {

basListados::frmListado* mnuDashBoard_Click(QWidget* principal, const Dependencias& d)
{
    Q_UNUSED(principal);
    if (Dialogos::MsgBox(DashboardGranja::Pregunta(), Dialogos::vbYesNo) != Dialogos::vbYes)
        return nullptr;
    bool subido = false;
    Trampa trampa(1);
    // The upload has sent what it sent: a retry would send it again.
    trampa.unaVez = true;
    if (!AtraparErrores(u"mnuDashBoard_Click"_s, u"frmPrincipal"_s, [&] { subido = d.subir && d.subir(); }, trampa) ||
        !subido)
        return nullptr;

    const DashboardGranja::Configuracion configuracion = DashboardGranja::DeAjustes();
    if (const QString error = DashboardGranja::ErrorDireccion(configuracion); !error.isEmpty()) {
        Dialogos::MsgBox(error, Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return nullptr;
    }
    // The farm's data read under the command's trap, step 1: leaving ends
    // the command with no window.
    const CDatosFinca datos(CDatosFinca::conexionFincaAbierta(),
                            {u"mnuDashBoard_Click"_s, u"frmPrincipal"_s, 1, {}});
    if (datos.LecturaAbandonada())
        return nullptr;
    // The service takes the farm's alias and password in the login
    // address's path: the browser goes there straight, and the service's
    // answer is the page.
    return basListados::MostrarFrmListado(
        true, DashboardGranja::Titulo(),
        DashboardGranja::DireccionLogin(configuracion.direccion, datos.AliasFinca(), datos.Password()), d.guardar);
}

}  // namespace ComandoDashboard
