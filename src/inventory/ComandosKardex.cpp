/*
 * Opens the supply ledger windows through one template, which registers a window class with
 * WindowManager at its first use and then asks for it by name.
 */
#include "inventory/ComandosKardex.h"

#include "inventory/frmKardex.h"
#include "inventory/frmKardexEntradas.h"
#include "inventory/frmKardexInventario.h"
#include "inventory/frmKardexSalidas.h"

#include "core/ui/WindowManager.h"

namespace ComandosKardex {

namespace {

template <class Ventana>
void mostrar()
{
    auto& wm = WindowManager::instancia();
    // A static of the template: each window class has its own flag and is registered once per run.
    static bool registrada = false;
    if (!registrada) {
        registrada = true;
        wm.registrar(Ventana::kNombreVentana, [] { return new Ventana; });
    }
    if (QWidget* w = wm.mostrar(Ventana::kNombreVentana)) {
        w->raise();
        w->activateWindow();
    }
}

}  // namespace

void AbrirInventarioKardex()
{
    mostrar<frmKardexInventario>();
}

void AbrirEntradasKardex()
{
    mostrar<frmKardexEntradas>();
}

void AbrirSalidasKardex()
{
    mostrar<frmKardexSalidas>();
}

void AbrirKardex()
{
    mostrar<frmKardex>();
}

}  // namespace ComandosKardex
