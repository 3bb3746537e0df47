#pragma once

#include "core/CLoginInterno.h"

#include <functional>
#include <memory>

// The in-system login check of the kardex movements.
namespace basLoginInterno {

// Shows the login window modally and hands back the window's login object
// (nullptr when the user cancels). The window layer installs it; the
// default, with no screen, answers cancel.
using MostrarVentanaLogin = std::function<std::shared_ptr<CLoginInterno>()>;
void setMostrarVentanaLogin(MostrarVentanaLogin mostrar);

// True at once when UsuarioKardex is not "SI" or the login is already
// accepted. Otherwise shows the login window, puts its login object in the
// caller's variable and answers whether it was accepted; cancel answers
// false and leaves the caller's object. Errors go to the handler as
// "ValidarLoginInterno"/"basLoginInterno".
bool ValidarLoginInterno(std::shared_ptr<CLoginInterno>& login);

}  // namespace basLoginInterno
