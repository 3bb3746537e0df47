/*
 * Opens the shared movement window in stock count mode over CSemenInventario's row owner.
 */
#include "inventory/FrmSemenInventario.h"

#include "inventory/CSemenInventario.h"

FrmSemenInventario::FrmSemenInventario(QWidget* parent)
    : frmSemenMovimiento(MovimientoSemen::Modo::Inventario, std::make_shared<CSemenInventario::Filas>(), parent)
{
}
