/*
 * Opens the semen windows through one template that registers each with WindowManager on first
 * use, with errors trapped under the name of the command.
 */
#include "inventory/ComandosSemen.h"

#include "inventory/FrmSemenEntradas.h"
#include "inventory/FrmSemenInventario.h"
#include "inventory/FrmSemenSalidas.h"

#include "core/AtraparErrores.h"
#include "core/ui/WindowManager.h"

namespace ComandosSemen {

namespace {

template <class Ventana>
void mostrar(const char* nombre, const QString& procedimiento)
{
    AtraparErrores(procedimiento, QStringLiteral("frmPrincipal"), [&] {
        auto& wm = WindowManager::instancia();
        const QString n = QString::fromLatin1(nombre);
        static bool registrada = false;
        if (!registrada) {
            wm.registrar(n, [] { return new Ventana; });
            // Set only after registering: if that throws, the next press tries again. Each window
            // class has its own flag.
            registrada = true;
        }
        if (QWidget* w = wm.mostrar(n))
            w->raise();
    });
}

}  // namespace

void mnuDaSemenInventario_Click(QWidget*)
{
    mostrar<FrmSemenInventario>("FrmSemenInventario", QStringLiteral("mnuDaSemenInventario_Click"));
}

void AbrirEntradasSemen(QWidget*)
{
    // Failures here are reported as mnuDaSemenEntrada_Click, not under this function's name.
    mostrar<FrmSemenEntradas>("FrmSemenEntradas", QStringLiteral("mnuDaSemenEntrada_Click"));
}

void mnuDaSemenSalidas_Click(QWidget*)
{
    mostrar<FrmSemenSalidas>("FrmSemenSalidas", QStringLiteral("mnuDaSemenSalidas_Click"));
}

}  // namespace ComandosSemen
