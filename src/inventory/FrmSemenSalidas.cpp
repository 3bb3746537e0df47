/*
 * Opens the shared movement window in exits mode over CSemenSalida's row owner.
 */
#include "inventory/FrmSemenSalidas.h"

#include "inventory/CSemenSalida.h"

FrmSemenSalidas::FrmSemenSalidas(QWidget* parent)
    : frmSemenMovimiento(MovimientoSemen::Modo::Salidas, std::make_shared<CSemenSalida::Filas>(), parent)
{
}
