/*
 * Opens the shared movement window in entries mode over CSemenEntrada's row owner.
 */
#include "inventory/FrmSemenEntradas.h"

#include "inventory/CSemenEntrada.h"

FrmSemenEntradas::FrmSemenEntradas(QWidget* parent)
    : frmSemenMovimiento(MovimientoSemen::Modo::Entradas, std::make_shared<CSemenEntrada::Filas>(), parent)
{
}
