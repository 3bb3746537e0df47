#pragma once

#include "entry/IGrid.h"

#include <memory>

namespace adodb {
class Recordset;
}

// The ledger users tab ("Usuarios"): the in-system users of Usuario in
// name order, edited in place (CUsuario's rows refuse a blank or repeated
// name), with a button per row that sets the user's password. The password
// column is never part of the grid.
class CGridUsuarioKardex : public IGrid {
public:
    enum Columna : int { kID = 0, kUsuario = 1, kNombre = 2, kContrasena = 3, kModificado = 4, kGuid = 5 };

    CGridUsuarioKardex(DataGrid& grid, frmDatos& contexto) : m_g(grid), m_w(contexto) {}

    frmDatos* Context() const override { return &m_w; }
    DataGrid* Grid() const override { return &m_g; }

    void AlistarRejilla(QString& sql, const QVariantList& parametros = {}) override;
    void ButtonClick(int col) override;

    void DefinirContrasena();

private:
    DataGrid& m_g;
    frmDatos& m_w;
    std::shared_ptr<adodb::Recordset> m_clon;
};
