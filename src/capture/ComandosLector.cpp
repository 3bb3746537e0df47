/*
 * Registers the reader windows with the window manager and opens them by name, one at a time. An
 * opening first unloads every loaded window on a fixed list of names, so the reader's port is free
 * when the new window asks for it. Registration also installs the hook through which the keyboard
 * entry window gets its scale connection. RegistrarVentanas must run before the first opening,
 * since the openers pass only a name.
 */
#include "capture/ComandosLector.h"

#include "capture/ConexionBascula.h"
#include "capture/frmMicrochipAnimal.h"
#include "capture/frmMicrochipCambioPotrero.h"
#include "capture/frmMicrochipCurativa.h"
#include "capture/frmMicrochipGeneral.h"
#include "capture/frmMicrochipGrupos.h"
#include "capture/frmMicrochipPreventiva.h"
#include "capture/frmMicrochipSalida.h"
#include "capture/frmMicrochipServicios.h"
#include "capture/frmMicrochipPalpacion.h"
#include "capture/frmMicrochipPartos.h"
#include "capture/frmMicrochipControlLechero.h"
#include "capture/frmMicrochipSecado.h"
#include "core/ui/WindowManager.h"
#include "entry/frmDatosGeneral.h"

#include <QStringList>

namespace ComandosLector {

namespace {

// Every reader window, in the order they are closed.
const QStringList& ventanasLector()
{
    // The names are literals and have to equal the names the windows are registered under. A
    // reader window missing from this list would stay open, and could keep the port, when another
    // one opens. Names registered elsewhere belong here too, such as the weighing, scoring and
    // weaning windows.
    static const QStringList v = {
        QStringLiteral("frmMicrochipAnimal"),    QStringLiteral("frmMicrochipCambioPotrero"),
        QStringLiteral("frmMicrochipCaptura"),   QStringLiteral("frmMicrochipCondicionCorporal"),
        QStringLiteral("frmMicrochipControlLechero"), QStringLiteral("frmMicrochipCurativa"),
        QStringLiteral("frmMicrochipDestetes"),  QStringLiteral("frmMicrochipGrupos"),
        QStringLiteral("frmMicrochipPalpacion"), QStringLiteral("frmMicrochipPartos"),
        QStringLiteral("frmMicrochipPesajes"),   QStringLiteral("frmMicrochipPreventiva"),
        QStringLiteral("frmMicrochipSalida"),    QStringLiteral("frmMicrochipSecado"),
        QStringLiteral("frmMicrochipServicios"), QStringLiteral("frmMicrochipGeneral"),
    };
    return v;
}

} // namespace

// Children of the main window, but the chip's animal record window, which
// stands apart beside the animal window it opens.
void RegistrarVentanas()
{
    // The keyboard multi-event window's scale: one per window, opened again
    // at each click of its weighing box, its failures quiet.
    frmDatosGeneral::aperturaBascula() = [](QWidget* ventana) {
        // The object name is the key that makes this one connection per window: a second click
        // finds the child created by the first. The search stays with direct children, so a
        // connection held deeper in the window under the same name is not picked up.
        auto* bascula = ventana->findChild<ConexionBascula*>(QStringLiteral("basculaTeclado"), Qt::FindDirectChildrenOnly);
        if (!bascula) {
            // The window is the parent and so owns the connection: it is destroyed with the
            // window, and its destructor closes the port. Nothing else here keeps a pointer to it.
            bascula = new ConexionBascula(ventana);
            bascula->setObjectName(QStringLiteral("basculaTeclado"));
            bascula->setFallosCallados(true);
        }
        // Runs at every click, not just at creation. With the port already open it returns at
        // once; after a lost scale or a failed opening it tries again. The result is dropped,
        // since the weight can still be typed.
        bascula->InicializarCommBascula();
    };
    // The final false is what makes this window stand apart; the registrations below leave that
    // argument at its default.
    WindowManager::instancia().registrar(QString::fromLatin1(frmMicrochipAnimal::kNombre),
                                         [] { return new frmMicrochipAnimal; }, false);
    WindowManager::instancia().registrar(QString::fromLatin1(frmMicrochipCambioPotrero::kNombre),
                                         [] { return new frmMicrochipCambioPotrero; });
    WindowManager::instancia().registrar(QString::fromLatin1(frmMicrochipSalida::kNombre),
                                         [] { return new frmMicrochipSalida; });
    WindowManager::instancia().registrar(QString::fromLatin1(frmMicrochipServicios::kNombre),
                                         [] { return new frmMicrochipServicios; });
    WindowManager::instancia().registrar(QString::fromLatin1(frmMicrochipPreventiva::kNombre),
                                         [] { return new frmMicrochipPreventiva; });
    WindowManager::instancia().registrar(QString::fromLatin1(frmMicrochipGrupos::kNombre),
                                         [] { return new frmMicrochipGrupos; });
    WindowManager::instancia().registrar(QString::fromLatin1(frmMicrochipCurativa::kNombre),
                                         [] { return new frmMicrochipCurativa; });
    WindowManager::instancia().registrar(QString::fromLatin1(frmMicrochipPalpacion::kNombre),
                                         [] { return new frmMicrochipPalpacion; });
    WindowManager::instancia().registrar(QString::fromLatin1(frmMicrochipPartos::kNombre),
                                         [] { return new frmMicrochipPartos; });
    WindowManager::instancia().registrar(QString::fromLatin1(frmMicrochipControlLechero::kNombre),
                                         [] { return new frmMicrochipControlLechero; });
    WindowManager::instancia().registrar(QString::fromLatin1(frmMicrochipSecado::kNombre),
                                         [] { return new frmMicrochipSecado; });
    WindowManager::instancia().registrar(QString::fromLatin1(frmMicrochipGeneral::kNombre),
                                         [] { return new frmMicrochipGeneral; });
}

void CerrarFormasMicrochip()
{
    auto& wm = WindowManager::instancia();
    // Names that are not loaded are skipped, so the call does no harm when no reader window is
    // open, or before some of them have ever been shown.
    for (const QString& n : ventanasLector())
        if (wm.estaCargada(n))
            wm.descargar(n);
}

void AbrirMicrochipAnimal()
{
    // The list includes this very window, so choosing the command again while it is open unloads
    // it first and then shows it anew. The same holds for the openers below.
    CerrarFormasMicrochip();
    auto& wm = WindowManager::instancia();
    // The animal record is not a reader window and is not on the closing list, so it needs its own
    // check here. No other opener touches it.
    if (wm.estaCargada(QStringLiteral("frmAnimal")))
        wm.descargar(QStringLiteral("frmAnimal"));
    wm.mostrar(QString::fromLatin1(frmMicrochipAnimal::kNombre));
}

void AbrirMicrochipCambioPotrero()
{
    CerrarFormasMicrochip();
    WindowManager::instancia().mostrar(QString::fromLatin1(frmMicrochipCambioPotrero::kNombre));
}

void AbrirMicrochipSalida()
{
    CerrarFormasMicrochip();
    WindowManager::instancia().mostrar(QString::fromLatin1(frmMicrochipSalida::kNombre));
}

void AbrirMicrochipServicios()
{
    CerrarFormasMicrochip();
    WindowManager::instancia().mostrar(QString::fromLatin1(frmMicrochipServicios::kNombre));
}

void AbrirMicrochipPreventiva()
{
    CerrarFormasMicrochip();
    WindowManager::instancia().mostrar(QString::fromLatin1(frmMicrochipPreventiva::kNombre));
}

void AbrirMicrochipGrupos()
{
    CerrarFormasMicrochip();
    WindowManager::instancia().mostrar(QString::fromLatin1(frmMicrochipGrupos::kNombre));
}

void AbrirMicrochipCurativa()
{
    CerrarFormasMicrochip();
    WindowManager::instancia().mostrar(QString::fromLatin1(frmMicrochipCurativa::kNombre));
}

void AbrirMicrochipPalpacion()
{
    CerrarFormasMicrochip();
    WindowManager::instancia().mostrar(QString::fromLatin1(frmMicrochipPalpacion::kNombre));
}

void AbrirMicrochipPartos()
{
    CerrarFormasMicrochip();
    WindowManager::instancia().mostrar(QString::fromLatin1(frmMicrochipPartos::kNombre));
}

void AbrirMicrochipControlLechero()
{
    CerrarFormasMicrochip();
    WindowManager::instancia().mostrar(QString::fromLatin1(frmMicrochipControlLechero::kNombre));
}

void AbrirMicrochipSecado()
{
    CerrarFormasMicrochip();
    WindowManager::instancia().mostrar(QString::fromLatin1(frmMicrochipSecado::kNombre));
}

// Follows the common order: close first, then show. Showing first would let the new window meet a
// port still held by the old one, and the closing pass would then unload the new window as well.
void AbrirMicrochipGeneral()
{
    CerrarFormasMicrochip();
    WindowManager::instancia().mostrar(QString::fromLatin1(frmMicrochipGeneral::kNombre));
}

} // namespace ComandosLector
