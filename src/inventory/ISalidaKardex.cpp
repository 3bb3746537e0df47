/*
 * Holds one non-owning pointer to the installed exit; installing again replaces it.
 */
#include "inventory/ISalidaKardex.h"

namespace ServiciosEntrada {

namespace {
ISalidaKardex* g_kardex = nullptr;
}  // namespace

void instalarSalidaKardex(ISalidaKardex* s) { g_kardex = s; }
ISalidaKardex* salidaKardex() { return g_kardex; }

}  // namespace ServiciosEntrada
