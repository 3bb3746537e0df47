/*
 * Opens the supplies windows: the parameters as a modal dialog, the users through a frmDatos
 * command, and the administration form through the window manager, which keeps its factory and
 * whose frame is then fixed in size and centred.
 */
#include "entry/AperturasKardex.h"

#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesVentanas.h"
#include "entry/frmDatos.h"
#include "entry/frmKardexAdministracion.h"
#include "entry/frmParametrosKardex.h"

#include <QMdiSubWindow>

namespace AperturasKardex {

void AbrirParametrosKardex(QWidget* padre)
{
    frmParametrosKardex d(padre);
    d.exec();
}

void AbrirUsuariosKardex()
{
    frmDatos::AbrirDesdeComando(1344);
}

void AbrirAdministracionKardex()
{
    auto& wm = WindowManager::instancia();
    // The factory is registered once per run of the program, at the first opening.
    static bool registrada = false;
    if (!registrada) {
        registrada = true;
        wm.registrar(frmKardexAdministracion::kNombreVentana, [] { return new frmKardexAdministracion; });
    }
    if (auto* w = wm.ventana<frmKardexAdministracion>(frmKardexAdministracion::kNombreVentana))
        w->Form_Load();  // the setting as it is now
    QWidget* w = wm.mostrar(frmKardexAdministracion::kNombreVentana);
    QMdiSubWindow* marco = WindowManager::marco(w);
    if (!marco)
        return;
    // A fixed dialog border without minimise or maximise buttons, centred
    // in the main window.
    const Qt::WindowFlags fijo = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                 | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // setWindowFlags hides a widget, hence the show() after it. The comparison spares a frame that
    // already has these flags from being hidden and shown again.
    if (marco->windowFlags() != fijo) {
        marco->setWindowFlags(fijo);
        marco->show();
    }
    marco->setFixedSize(marco->size());
    basFunciones::CentrarFormulario(w);
}

}  // namespace AperturasKardex
