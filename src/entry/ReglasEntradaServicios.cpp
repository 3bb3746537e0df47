#include "entry/ReglasEntradaFila.h"

namespace ServiciosEntrada {

namespace {
IDialogosParto* g_dialogos = nullptr;
ISalidaKardex* g_kardex = nullptr;
}  // namespace

void instalarDialogosParto(IDialogosParto* d) { g_dialogos = d; }
IDialogosParto* dialogosParto() { return g_dialogos; }
void instalarSalidaKardex(ISalidaKardex* s) { g_kardex = s; }
ISalidaKardex* salidaKardex() { return g_kardex; }

}  // namespace ServiciosEntrada

IDialogosParto* FilaEntrada::dialogosParto() const
{
    return ServiciosEntrada::dialogosParto();
}
