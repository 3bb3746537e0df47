#pragma once

#include "core/grid/GridEvents.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class DataGrid;
class frmDatos;

// A grid behaviour: takes over the entry grid of frmDatos for the tabs whose
// rows another model owns (heats and services, embryos, supplies-ledger
// users). The opener makes it by number and attaches it as frmDatos::oGrid;
// the window hands it the layout and the focus loss, and the entry handling
// hands it the row and cell events of its tab.
class IGrid {
public:
    virtual ~IGrid() = default;

    virtual frmDatos* Context() const = 0;
    virtual DataGrid* Grid() const = 0;

    // An empty text: the behaviour's own default query; otherwise that query
    // (same fields, same order as the default one) with its '?' parameters
    // bound in order.
    virtual void AlistarRejilla(QString& sql, const QVariantList& parametros = {}) = 0;
    virtual void LostFocus() {}

    virtual void ComboSelect(int /*col*/) {}
    virtual void ValidaFila(CancelArgs&) {}
    virtual void UnboundColumnFetch(UnboundFetchArgs&) {}
    virtual void AfterInsert() {}
    virtual void OnAddNew() {}
    virtual void BeforeColUpdate(ColUpdateArgs&) {}
    virtual void BeforeDelete(CancelArgs&) {}
    virtual void BeforeUpdate(CancelArgs&) {}
    virtual void BeforeColEdit(ColEditArgs&) {}
    virtual void AfterUpdate() {}
    virtual void Error(DataErrorArgs&) {}
    virtual void ButtonClick(int /*col*/) {}
};

// Behaviour numbers of the openers: 1 heats and services, 2 embryo stock
// count, 3 embryo entries, 4 embryo exits, 5 embryo transfers, 6
// supplies-ledger users. A number the installed factory does not know gives
// no behaviour (nullptr), never another one: until a factory makes 5 the
// transfers tab opens without a behaviour and says so.
using FabricaGrid = std::function<std::unique_ptr<IGrid>(int numero, DataGrid& grid, frmDatos& contexto)>;

// Installed by the module of the behaviours; until then behaviour tabs open
// without one and say so.
void instalarFabricaGrid(FabricaGrid fabrica);
std::unique_ptr<IGrid> CrearGrid(int numero, DataGrid& grid, frmDatos& contexto);
