#pragma once

#include "core/grid/GridEvents.h"

#include <functional>
#include <memory>

class frmDatos;

// The row checks and saving of the entry grid. frmDatos owns the layouts
// and lists; every grid event of the tab on show is handed to one of these
// (one per window, made by the installed factory), which reads and writes
// the window through frmDatos' public face: TabActual(), grdDatos(), the
// date range, the lists and the program-wide values of basAnimales.
// Default bodies let nothing through unchecked only where the grid itself
// checks; with no factory installed the grid stores rows as typed.
class IEventosEntrada {
public:
    virtual ~IEventosEntrada() = default;

    virtual void BeforeColEdit(frmDatos&, ColEditArgs&) {}
    virtual void BeforeColUpdate(frmDatos&, ColUpdateArgs&) {}
    virtual void ComboSelect(frmDatos&, int /*col*/) {}
    virtual void BeforeUpdate(frmDatos&, CancelArgs&) {}
    virtual void AfterUpdate(frmDatos&) {}
    virtual void AfterInsert(frmDatos&) {}
    virtual void OnAddNew(frmDatos&) {}
    virtual void KeyPress(frmDatos&, KeyPressArgs&) {}
    virtual void BeforeDelete(frmDatos&, CancelArgs&) {}
    virtual void ButtonClick(frmDatos&, int /*col*/) {}
    virtual void UnboundColumnFetch(frmDatos&, UnboundFetchArgs&) {}
    virtual void Error(frmDatos&, DataErrorArgs&) {}
    // Called on focus loss before the window hands it to oGrid or re-lays
    // out the grid; the window, not this, tells the behaviour.
    virtual void LostFocus(frmDatos&) {}
    // A new layout is in place (tab change, activation): per-tab state to reset.
    virtual void LayoutChanged(frmDatos&) {}
};

using FabricaEventosEntrada = std::function<std::unique_ptr<IEventosEntrada>()>;

// Installs the factory every frmDatos opened afterwards uses; an empty
// function uninstalls it.
void instalarEventosEntrada(FabricaEventosEntrada fabrica);
// A new handler from the installed factory, or the do-nothing one.
std::unique_ptr<IEventosEntrada> crearEventosEntrada();
