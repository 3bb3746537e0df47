#include "entry/AperturasKardex.h"

#include "core/ui/WindowManager.h"
#include "entry/frmDatos.h"
#include "entry/frmKardexAdministracion.h"
#include "entry/frmParametrosKardex.h"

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
    static bool registrada = false;
    if (!registrada) {
        registrada = true;
        wm.registrar(frmKardexAdministracion::kNombreVentana, [] { return new frmKardexAdministracion; });
    }
    if (auto* w = wm.ventana<frmKardexAdministracion>(frmKardexAdministracion::kNombreVentana))
        w->Form_Load();  // the setting as it is now
    wm.mostrar(frmKardexAdministracion::kNombreVentana);
}

}  // namespace AperturasKardex
