/*
 * Shows the registry's check-list window through the window manager and gives the listing writers
 * that form's routine for completing the farm data.
 */
#include "registry/ComandosRegistro.h"

#include "core/ui/WindowManager.h"
#include "registry/ListadosIlvo.h"
#include "registry/frmIlvoEnvioDatos.h"

namespace ComandosRegistro {

void AbrirEnvioDatos(QWidget*, int asociacion)
{
    auto& wm = WindowManager::instancia();
    const QString nombre = QString::fromLatin1(frmIlvoEnvioDatos::kNombre);
    // A window already loaded keeps the association it was created with.
    if (!wm.estaCargada(nombre))
        wm.registrar(nombre, [asociacion] { return new frmIlvoEnvioDatos(asociacion); });
    if (QWidget* w = wm.mostrar(nombre))
        w->setFocus();
}

void Instalar()
{
    ListadosIlvo::RegistrarEscritores(&frmIlvoEnvioDatos::CompletarDatosFinca);
}

}  // namespace ComandosRegistro
