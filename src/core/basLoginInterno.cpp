/*
 * Decides whether a kardex movement may go ahead, taking the login from a window function that the
 * window layer installs beforehand. The tests run in order, and the window comes up only when none
 * of them settles the answer.
 */
#include "basLoginInterno.h"

#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/db/Connection.h"

namespace basLoginInterno {

namespace {
MostrarVentanaLogin& mostrarVentana()
{
    static MostrarVentanaLogin m;
    return m;
}
}  // namespace

void setMostrarVentanaLogin(MostrarVentanaLogin mostrar)
{
    mostrarVentana() = std::move(mostrar);
}

bool ValidarLoginInterno(std::shared_ptr<CLoginInterno>& login)
{
    bool aceptado = false;
    AtraparErrores(QStringLiteral("ValidarLoginInterno"), QStringLiteral("basLoginInterno"), [&] {
        const auto c = CParametrosVarios::conexionFincaAbierta();
        // The null test comes first because *c is read right after it. A login already accepted
        // ends here too, without a second window.
        if (!c || !CParametrosVarios::UsuarioKardex(*c) || (login && login->Aceptar())) {
            aceptado = true;
            return;
        }
        std::shared_ptr<CLoginInterno> deVentana = mostrarVentana() ? mostrarVentana()() : nullptr;
        if (!deVentana) {
            aceptado = false;
            return;
        }
        login = deVentana;
        aceptado = login->Aceptar();
    });
    return aceptado;
}

}  // namespace basLoginInterno
