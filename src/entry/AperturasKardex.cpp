#include "entry/AperturasKardex.h"

#include "core/ClavesSeccion.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmAutenticar.h"
#include "entry/frmDatos.h"
#include "entry/frmKardexAdministracion.h"
#include "entry/frmParametrosKardex.h"

namespace AperturasKardex {

namespace {

bool autenticar(QWidget* padre)
{
    bool& hecho = ContabilidadAutenticada();
    if (hecho || !ClavesSeccion::ContabilidadTieneClave())
        return true;
    frmAutenticar d(1, padre);
    d.setWindowTitle(QStringLiteral("Autenticación Contabilidad"));
    d.exec();
    hecho = d.bAceptar();
    return hecho;
}

}  // namespace

bool& ContabilidadAutenticada()
{
    static bool autenticada = false;
    return autenticada;
}

void AbrirParametrosKardex(QWidget* padre)
{
    frmParametrosKardex d(padre);
    d.exec();
}

void AbrirUsuariosKardex(QWidget* padre)
{
    if (autenticar(padre))
        frmDatos::AbrirDesdeComando(1344);
}

void AbrirAdministracionKardex(QWidget* padre)
{
    if (!autenticar(padre))
        return;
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
