#pragma once

// The supplies ledger's own windows from the ribbon: each one instance, a
// child of the main window that stays open beside the others and comes to
// the front when its command is pressed again.
namespace ComandosKardex {

// "Inventario" (602), "Entradas" (603), "Salidas" (604).
void AbrirInventarioKardex();
void AbrirEntradasKardex();
void AbrirSalidasKardex();
// The compact "Kardex" editor; the main window opens it, no command does.
void AbrirKardex();

}  // namespace ComandosKardex
