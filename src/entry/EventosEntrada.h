#pragma once

#include "entry/IEventosEntrada.h"
#include "entry/ReglasEntradaEstado.h"

#include <memory>

class DialogosPartoVentana;

// The entry rules behind frmDatos: routes every grid event of the tab on
// show to the tab's grid behaviour (oGrid) or to the rules (cell checks,
// row check and saving), keeps the window's remembered values, and answers
// the grid through Cancel and Response. Install once at start-up with
// instalarEventosEntrada(EventosEntrada::fabrica()).
class EventosEntrada : public IEventosEntrada {
public:
    EventosEntrada();
    ~EventosEntrada() override;
    static FabricaEventosEntrada fabrica();
    // The grid's data error for a list choice equal to another column's value.
    static constexpr int kMismoDatoOtraColumna = -3703;

    void BeforeColEdit(frmDatos& w, ColEditArgs& a) override;
    void BeforeColUpdate(frmDatos& w, ColUpdateArgs& a) override;
    void ComboSelect(frmDatos& w, int col) override;
    void BeforeUpdate(frmDatos& w, CancelArgs& a) override;
    void AfterUpdate(frmDatos& w) override;
    void AfterInsert(frmDatos& w) override;
    void OnAddNew(frmDatos& w) override;
    void KeyPress(frmDatos& w, KeyPressArgs& a) override;
    void BeforeDelete(frmDatos& w, CancelArgs& a) override;
    void ButtonClick(frmDatos& w, int col) override;
    void UnboundColumnFetch(frmDatos& w, UnboundFetchArgs& a) override;
    void Error(frmDatos& w, DataErrorArgs& a) override;
    void LayoutChanged(frmDatos& w) override;

    VariablesVentanaEntrada& variables() { return m_vars; }

private:
    VariablesVentanaEntrada m_vars;
    // A delete is under way: an error now is the delete's, told as such.
    bool m_borrando = false;
    // The birth dialogs over this window, made at the first pick.
    std::unique_ptr<DialogosPartoVentana> m_dialogos;
};
