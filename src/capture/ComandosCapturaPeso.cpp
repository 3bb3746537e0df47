/*
 * Registers three reader windows as factories under their kNombre and opens each through one
 * shared template, which closes the other reader windows before it shows the one asked for.
 * Registration has to come before the first opening, because the window manager is handed nothing
 * but the name.
 */
#include "capture/ComandosCapturaPeso.h"

#include "capture/ComandosLector.h"
#include "capture/frmMicrochipCondicionCorporal.h"
#include "capture/frmMicrochipDestetes.h"
#include "capture/frmMicrochipPesajes.h"
#include "core/ui/WindowManager.h"

namespace ComandosCapturaPeso {

namespace {

template <class V>
void abrir()
{
    // One reader window at a time: the others let go of the port first.
    ComandosLector::CerrarFormasMicrochip();
    // The name is the only link to the factory, so it must match the registered one exactly.
    WindowManager::instancia().mostrar(QString::fromLatin1(V::kNombre));
}

} // namespace

void RegistrarVentanas()
{
    auto& wm = WindowManager::instancia();
    wm.registrar(QString::fromLatin1(frmMicrochipPesajes::kNombre), [] { return new frmMicrochipPesajes; });
    wm.registrar(QString::fromLatin1(frmMicrochipCondicionCorporal::kNombre), [] { return new frmMicrochipCondicionCorporal; });
    wm.registrar(QString::fromLatin1(frmMicrochipDestetes::kNombre), [] { return new frmMicrochipDestetes; });
}

void AbrirMicrochipPesajes()
{
    abrir<frmMicrochipPesajes>();
}

void AbrirMicrochipCondicionCorporal()
{
    abrir<frmMicrochipCondicionCorporal>();
}

void AbrirMicrochipDestetes()
{
    abrir<frmMicrochipDestetes>();
}

} // namespace ComandosCapturaPeso
