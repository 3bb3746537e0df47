/*
 * Adds no behaviour of its own: it names the grid's column positions and hands Tipo::Inventario to
 * CGridEmbrionIngreso, from which everything else is inherited.
 */
#pragma once

#include "entry/CGridEmbrionIngreso.h"

// The embryo stock-count tab ("EmbrionInventario").
class CGridEmbrionInventario : public CGridEmbrionIngreso {
public:
    enum Columna : int {
        kFecha = 0, kNombre = 1, kPadre = 2, kMadre = 3, kProveedor = 4, kValor = 5,
        kModificado = 6, kGuid = 7, kIDKardex = 8, kIDEmbrion = 9, kID = 10,
    };
    CGridEmbrionInventario(DataGrid& grid, frmDatos& contexto) : CGridEmbrionIngreso(grid, contexto, Tipo::Inventario) {}
};
