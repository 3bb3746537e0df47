/*
 * Fixes the shared embryo intake grid to its purchase variant; the column numbers follow the field
 * order of that variant's SELECT.
 */
#pragma once

#include "entry/CGridEmbrionIngreso.h"

// The embryo purchase tab ("EmbrionEntrada").
class CGridEmbrionEntrada : public CGridEmbrionIngreso {
public:
    enum Columna : int {
        kFecha = 0, kNombre = 1, kPadre = 2, kMadre = 3, kProveedor = 4, kValor = 5, kFactura = 6,
        kMotivo = 7, kModificado = 8, kGuid = 9, kIDKardex = 10, kIDEmbrion = 11,
    };
    CGridEmbrionEntrada(DataGrid& grid, frmDatos& contexto) : CGridEmbrionIngreso(grid, contexto, Tipo::Entrada) {}
};
