/*
 * Carries a grid event to the code that answers it, and that answer back through the event's
 * arguments. Tabs with their own behaviour are handed to oGrid; the others are wrapped in a
 * FilaGrid, which shows the current row to the ReglasEntrada functions and to GuardarEntrada. A
 * cell goes through BeforeColEdit, an optional ComboSelect and BeforeColUpdate, then the row
 * through BeforeUpdate and AfterUpdate. The handlers are tied together by m_vars, which remembers
 * values from row to row, and by two flags kept outside the object: ComboSeleccionado for a pick
 * and bCancelar for a refusal.
 */
#include "entry/EventosEntrada.h"

#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "entry/DialogosPartoVentana.h"
#include "entry/GuardarEntrada.h"
#include "entry/IGrid.h"
#include "entry/ReglasEntradaCalculadas.h"
#include "entry/ReglasEntradaCeldas.h"
#include "entry/ReglasEntradaFila.h"
#include "entry/ReglasEntradaSeleccion.h"
#include "entry/ReglasEntradaUtil.h"
#include "entry/VariablesEntrada.h"
#include "entry/frmDatos.h"
#include "inventory/CListasKardex.h"

#include <QPointer>
#include <QTimer>

#include <set>

namespace {

using ReglasEntradaUtil::Val;

// Edits, picks and row checks of these tabs go to oGrid alone, and without an oGrid they pass
// unchecked. The other handlers keep lists of their own: Transferencia is here but not in
// OnAddNew's list, so its new rows still take the remembered date.
const std::set<QString> kTabsConComportamiento{QStringLiteral("Calores"), QStringLiteral("EmbrionInventario"),
                                               QStringLiteral("EmbrionEntrada"), QStringLiteral("EmbrionSalida"),
                                               QStringLiteral("Transferencia")};

bool en(const QString& tab, std::initializer_list<const char*> tabs)
{
    for (const char* t : tabs)
        if (tab == QLatin1String(t))
            return true;
    return false;
}

// The current row of frmDatos' grid as the rules see it.
class FilaGrid : public FilaEntrada {
public:
    // Made on the stack for one event, since it keeps references to the window and its grid. It
    // stores no row number, so moving the grid's cursor changes the row it reads and writes. Only
    // ComboSelect passes `propios`.
    explicit FilaGrid(frmDatos& w, IDialogosParto* propios = nullptr) : m_w(w), m_g(w.grdDatos()), m_propios(propios) {}

    QString tab() const override { return m_w.TabActual(); }
    QVariant valor(int col) const override { return existe(col) ? m_g.Columns()[col].Value() : QVariant(); }
    QString texto(int col) const override { return existe(col) ? m_g.Columns()[col].Text() : QString(); }
    void setValor(int col, const QVariant& v) override
    {
        if (existe(col))
            m_g.Columns()[col].setValue(v);
    }
    QString titulo(int col) const override { return existe(col) ? m_g.Columns()[col].Caption() : QString(); }
    int columnas() const override { return m_g.Columns().Count(); }
    // The first column bound to the field, whatever the case of the name, or -1. The result may go
    // straight to valor() or setValor(), which ignore a column that does not exist.
    int columnaDeCampo(const QString& campo) const override
    {
        for (int i = 0; i < columnas(); ++i)
            if (m_g.Columns()[i].DataField().compare(campo, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    bool esListaDesplegable(int col) const override
    {
        return existe(col) && m_g.Columns()[col].ValueItems().Presentation() == dbgSortedComboBox;
    }
    // The blank line and a row begun but not yet stored both count as new, so the rules get the
    // same answer before and after the first value goes in.
    bool esNueva() const override { return m_g.isPendingNewRow(m_g.Row()) || m_g.isAddNewLine(m_g.Row()); }
    void agregarALista(int col, const QVariant& v, const QString& t) override
    {
        if (existe(col))
            m_g.Columns()[col].ValueItems().Add(v, t);
    }
    QString textoDeLista(int col, const QVariant& v) const override
    {
        if (!existe(col))
            return {};
        const auto& items = m_g.Columns()[col].ValueItems();
        const int i = items.indexOfValue(v);
        // A value that is not in the list gives an empty text, which a caller cannot tell from an
        // item with an empty display text.
        return i >= 0 ? items.Item(i).DisplayValue : QString();
    }
    void cargarHembras(int col, const QDate& fecha, bool incluir) override
    {
        m_w.CargarComboIDhembra(col, 0, 1, QStringLiteral("Nombre"), fecha, incluir);
    }
    void cargarAnimales(const QString& tabla, int col, const QDate& fecha) override
    {
        m_w.CargarComboGeneral(tabla, col, 0, 1, tabla == QLatin1String("TipoDestete") ? QStringLiteral("TipoDestete")
                                                                                       : QStringLiteral("Nombre"),
                               fecha);
    }
    void setBloqueada(int col, bool b) override
    {
        if (existe(col))
            m_g.Columns()[col].setLocked(b);
    }
    bool bloqueada(int col) const override { return existe(col) && m_g.Columns()[col].Locked(); }
    void setColumnaActual(int col) override { m_g.setCol(col); }
    int columnaActual() const override { return m_g.Col(); }
    int filaActual() const override { return m_g.Row(); }
    void reenlazar() override { m_g.ReBind(); }
    void refrescar() override { m_g.Refresh(); }
    void darFoco() override { m_g.setFocus(); }
    // Dialogs installed in ServiciosEntrada win over the window's own. The result is null when
    // none are installed and the row was made without `propios`.
    IDialogosParto* dialogosParto() const override
    {
        if (IDialogosParto* instalados = ServiciosEntrada::dialogosParto())
            return instalados;
        return m_propios;
    }

private:
    // Lets a failed look-up go through harmlessly: for a field the tab lacks, columnaDeCampo gives
    // -1, valor(-1) an invalid QVariant, and its toString() an empty text.
    bool existe(int col) const { return col >= 0 && col < m_g.Columns().Count(); }
    frmDatos& m_w;
    DataGrid& m_g;
    IDialogosParto* m_propios;
};

}  // namespace

EventosEntrada::EventosEntrada()
{
    // Today stands in until a row with a date is accepted; GuardarEntrada::AntesDeActualizar then
    // puts that row's date here.
    m_vars.dFechaAnterior = Reloj::Hoy();
}

// Defined here and not in the header because m_dialogos can only be destroyed where
// DialogosPartoVentana is a complete type.
EventosEntrada::~EventosEntrada() = default;

FabricaEventosEntrada EventosEntrada::fabrica()
{
    // A new object at each call, so the remembered date, technicians and weaning type are not
    // shared between handlers.
    return [] { return std::make_unique<EventosEntrada>(); };
}

void EventosEntrada::LayoutChanged(frmDatos&)
{
    // A pick made under the former layout must not let the first typed value of the new one skip
    // its check.
    basEntrada::ComboSeleccionado = false;
}

void EventosEntrada::BeforeColEdit(frmDatos& w, ColEditArgs& a)
{
    // An edit means that any earlier delete is over; left set, the flag would make Error tell this
    // edit's failure as a failed delete.
    m_borrando = false;
    DataGrid& g = w.grdDatos();
    const QString tab = w.TabActual();
    if (a.ColIndex >= 0 && a.ColIndex < g.Columns().Count()) {
        auto& col = g.Columns()[a.ColIndex];
        // Lifts any lock the rules left on the column. The refusals further down work through
        // Cancel and not through the lock.
        col.setLocked(false);
        const int p = col.ValueItems().Presentation();
        // Entering a list cell forgets the previous pick, so a value typed now is checked in
        // BeforeColUpdate.
        if (p == dbgComboBox || p == dbgSortedComboBox)
            basEntrada::ComboSeleccionado = false;
    }
    if (kTabsConComportamiento.count(tab)) {
        if (w.oGrid)
            w.oGrid->BeforeColEdit(a);
    } else if (tab == QLatin1String("Leche") && a.ColIndex > 2) {
        // Columns 0 to 2 can be edited and those from 3 on are refused.
        a.Cancel = -1;
        return;
    } else if (tab == QLatin1String("Mastitis") && a.ColIndex == 4) {
        a.Cancel = -1;
        return;
    } else if (tab == QLatin1String("Secado") && a.ColIndex == 2) {
        a.Cancel = -1;
    } else if (tab == QLatin1String("Insumos") && !g.DataChanged()) {
        // The supply's name as the row's edit begins: the commit renames the
        // treatment that bears it (later edits of the same row keep it).
        FilaGrid f(w);
        m_vars.sInsumoActual = f.esNueva() ? QString() : f.valor(f.columnaDeCampo(QStringLiteral("Descripcion"))).toString();
    }
    // The key that opened the first column tells OnAddNew whether the user is typing a date. A
    // refused edit must not replace it.
    if (a.Cancel == 0 && a.ColIndex == 0)
        m_vars.iKeyAscii = a.KeyAscii;
}

void EventosEntrada::BeforeColUpdate(frmDatos& w, ColUpdateArgs& a)
{
    const QString tab = w.TabActual();
    // The flag serves for one update. It is cleared as it is read, otherwise the next typed value
    // would go unchecked too.
    if (basEntrada::ComboSeleccionado) {
        basEntrada::ComboSeleccionado = false;  // the pick was checked already
    } else if (kTabsConComportamiento.count(tab)) {
        if (w.oGrid)
            w.oGrid->BeforeColUpdate(a);
    } else {
        // What reaches the checks in a list column was typed, not picked:
        // each tab's rule says whether it is refused or a new entry.
        FilaGrid f(w);
        // The three groups only choose which function knows the tab's columns. A tab named in no
        // branch, such as Insumos, has no cell check here, and its value goes on to the row's own
        // check.
        if (en(tab, {"Palpaciones", "Partos", "Castraciones"}))
            ReglasEntradaCeldas::ValidaReproduccion(f, a.ColIndex);
        else if (en(tab, {"Leche", "Peso", "Lana", "CondicionCorporal", "Destetes", "Secado", "Ordeno", "MedicionUltrasonido"}))
            ReglasEntradaCeldas::ValidaProduccion(f, a.ColIndex);
        else if (en(tab, {"Preventiva", "Curativa", "Mastitis"}))
            ReglasEntradaCeldas::ValidaSalud(f, a.ColIndex);
        else if (tab == QLatin1String("DispositivoGravilo"))
            ReglasEntradaCeldas::ValidarGraviloImei(f, a.ColIndex);
    }
    // The rules refuse by raising bCancelar and not by a return value. It is read after every
    // branch, so a refusal raised during a pick counts as well, and it is lowered at once so that
    // the next event does not inherit it.
    if (EstadoEntrada::bCancelar) {
        a.Cancel = -1;
        EstadoEntrada::bCancelar = false;
    }
}

void EventosEntrada::ComboSelect(frmDatos& w, int col)
{
    if (kTabsConComportamiento.count(w.TabActual())) {
        // Both flags are set before the behaviour runs, so whatever it changes in them stands. The
        // raised ComboSeleccionado makes BeforeColUpdate skip the check of the picked value.
        EstadoEntrada::bCancelar = false;
        basEntrada::ComboSeleccionado = true;
        if (w.oGrid)
            w.oGrid->ComboSelect(col);
        return;
    }
    // The dialogs keep the window of the first pick, both as parent and in the callback that
    // suspends its relayout while one is open. One handler must therefore serve one window and not
    // be used after it is gone.
    if (!m_dialogos)
        m_dialogos = std::make_unique<DialogosPartoVentana>(&w, [&w](bool abierto) { w.SuspenderRelayout(abierto); });
    FilaGrid f(w, m_dialogos.get());
    ReglasEntradaSeleccion::ComboSelect(f, m_vars, col);
}

void EventosEntrada::BeforeUpdate(frmDatos& w, CancelArgs& a)
{
    // Storing a row also ends any delete, so a failure from here on is not told as one.
    m_borrando = false;
    // The users tab checks its names in its behaviour.
    if (kTabsConComportamiento.count(w.TabActual()) || (w.TabActual() == QLatin1String("Usuarios") && w.oGrid)) {
        if (w.oGrid)
            w.oGrid->BeforeUpdate(a);
        return;
    }
    FilaGrid f(w);
    // True means refused. The function lowers bCancelar itself before returning, so nothing is
    // left to clear here. Usuarios without an oGrid also comes this way, but ColumnasDeTab gives
    // -1 for it and no row check runs.
    if (GuardarEntrada::AntesDeActualizar(f, m_vars))
        a.Cancel = -1;
}

void EventosEntrada::AfterUpdate(frmDatos& w)
{
    const QString tab = w.TabActual();
    if (tab == QLatin1String("Insumos")) {
        FilaGrid f(w);
        const QString nuevo = f.valor(f.columnaDeCampo(QStringLiteral("Descripcion"))).toString();
        // A new supply has no treatment to rename (and an empty name must
        // not rename the treatments without one).
        if (m_vars.sInsumoActual.isEmpty())
            basFunciones::CrearElementosFaltantes();
        else
            basFunciones::ActualizarElemento(m_vars.sInsumoActual, nuevo);
        // The next rename starts from the name now stored. After "Sal" becomes "Sal fina", a
        // change to "Sal gruesa" must look for "Sal fina", as nothing bears the first name any
        // more.
        m_vars.sInsumoActual = nuevo;
    }
    else if (en(tab, {"EmbrionInventario", "EmbrionEntrada", "EmbrionSalida"}) && w.oGrid)
        w.oGrid->AfterUpdate();
}

void EventosEntrada::AfterInsert(frmDatos& w)
{
    // Calores is told of inserts only, while the embryo tabs are told of updates too.
    const QString tab = w.TabActual();
    if (tab == QLatin1String("Insumos"))
        basFunciones::CrearElementosFaltantes();
    else if (en(tab, {"Calores", "EmbrionInventario", "EmbrionEntrada", "EmbrionSalida"}) && w.oGrid)
        w.oGrid->AfterInsert();
}

namespace {

// The tabs whose new row takes the remembered date.
bool tomaFechaRecordada(const QString& tab)
{
    // A list of exceptions: a tab not named here takes the date. It names the same tabs that
    // OnAddNew leaves before writing the date, and the two must change together, or the space bar
    // would start a row that gets no date from there.
    return !en(tab, {"Calores", "EmbrionInventario", "EmbrionEntrada", "EmbrionSalida", "Destetes", "Proveedores",
                     "Capitalizacion", "Valorizacion", "Insumos", "Eventos", "Castraciones", "ProgramarToros",
                     "DispositivoGravilo", "RegistroDispositivo", "Usuarios"});
}

}  // namespace

void EventosEntrada::KeyPress(frmDatos& w, KeyPressArgs& a)
{
    // The space bar on the empty line's date starts the row on the
    // remembered date, the whole date selected so that typing replaces it;
    // left to the grid, the blank would be typed over the date.
    DataGrid& g = w.grdDatos();
    // Any other key, an open editor, a row already begun or a tab without the remembered date
    // leaves the key to the grid.
    if (a.KeyAscii != 32 || g.EditActive() || !g.isAddNewLine(g.Row()) || !tomaFechaRecordada(w.TabActual()))
        return;
    FilaGrid f(w);
    if (!f.esColumna(f.columnaActual(), QStringLiteral("Fecha")))
        return;
    // Zero uses up the key, so the blank does not reach the cell.
    a.KeyAscii = 0;
    // Put off until the key event has ended. With the grid as the timer's context, the call is
    // dropped if the grid is destroyed first, and the row's state is tested again because it may
    // have changed meanwhile.
    QTimer::singleShot(0, &g, [this, &w, grid = QPointer<DataGrid>(&g), fila = g.Row(), col = g.Col()] {
        // The view's search by the key may have moved the cursor: back.
        if (!grid || grid->EditActive() || !grid->isAddNewLine(fila)
            || ((grid->Row() != fila || grid->Col() != col) && !grid->moveTo(fila, col)))
            return;
        // Must come before the value is set: setting it fires OnAddNew, which on the Fecha column
        // writes the remembered date only when the key is 32.
        m_vars.iKeyAscii = 32;
        FilaGrid(w).setValorCampo(QStringLiteral("Fecha"), m_vars.dFechaAnterior);  // starts the row: OnAddNew
        // The editor opens last, on a cell that already holds the date.
        static_cast<QAbstractItemView*>(grid.data())->edit(grid->currentIndex());
    });
}

void EventosEntrada::OnAddNew(frmDatos& w)
{
    const QString tab = w.TabActual();
    FilaGrid f(w);
    if (en(tab, {"Calores", "EmbrionInventario", "EmbrionEntrada", "EmbrionSalida"})) {
        if (w.oGrid)
            w.oGrid->OnAddNew();
        return;
    }
    if (tab == QLatin1String("Destetes")) {
        const QString tipo = QStringLiteral("idTipoDestete");
        // With the cursor on the type column the user is choosing it, so it is left alone. Zero
        // means that no weaning has been accepted yet in this window.
        if (!f.esColumna(f.columnaActual(), tipo) && m_vars.iTipoDesteteAnterior != 0)
            f.setValorCampo(tipo, m_vars.iTipoDesteteAnterior);
        return;
    }
    if (en(tab, {"Proveedores", "Capitalizacion", "Valorizacion", "Insumos", "Eventos", "Castraciones", "ProgramarToros",
                 "DispositivoGravilo", "RegistroDispositivo", "Usuarios"}))
        return;
    if (tab == QLatin1String("MedicionUltrasonido")) {
        // The technicians of the last accepted measurement, stored by AntesDeActualizar, are
        // offered again.
        f.setValorCampo(QStringLiteral("CodigoTecnicoMuestra"), m_vars.sCodigoTecnicoMuestra);
        f.setValorCampo(QStringLiteral("CodigoTecnicoInterpreta"), m_vars.sCodigoTecnicoInterpreta);
    }
    // The remembered date, unless the row was started by typing a date.
    const QString fecha = QStringLiteral("Fecha");
    // With the cursor on Fecha and the key "5" (53), the typed date is kept; with the space (32)
    // the remembered date is written. From any other column it is written whatever the key.
    if (!(f.esColumna(f.columnaActual(), fecha) && m_vars.iKeyAscii != 32))
        f.setValorCampo(fecha, m_vars.dFechaAnterior);
    // Forgets the key, so an old space does not put the date over one the user types in a later
    // row.
    m_vars.iKeyAscii = -1;
}

void EventosEntrada::BeforeDelete(frmDatos& w, CancelArgs& a)
{
    // Stays set after this handler returns, because the delete itself can still fail. Error, the
    // next edit or the next row update clears it.
    m_borrando = true;
    const QString tab = w.TabActual();
    FilaGrid f(w);
    // The tabs whose rows their recordset deletes; a table's owner writes
    // its own tombstone.
    static const std::map<QString, std::pair<int, QString>> tumbas{};
    // A birth row goes unasked; its young keep their records.
    if (tab == QLatin1String("Partos"))
        return;
    if (tab == QLatin1String("Insumos")) {
        // An item in use stays; one that may go takes its treatment and embryo with it.
        const QString elemento = f.valor(f.columnaDeCampo(QStringLiteral("Descripcion"))).toString();
        // The item is found by its name, as the row holds it. When it may go, control continues,
        // so a behaviour on the tab can still refuse the delete.
        if (!basKardex::EliminarInsumoDesdeElementos(*FarmHandles::connection()->connection(), elemento)) {
            a.Cancel = -1;
            return;
        }
    }
    if (const auto it = tumbas.find(tab); it != tumbas.end()) {
        // The tombstone goes in the grid's transaction, before the delete; a
        // delete the other copies would never hear of is not made.
        QString guid = f.valor(f.columnaDeCampo(it->second.second)).toString();
        if (!basFunciones::RegistrarEliminacion(it->second.first, guid, 0)) {
            Dialogos::MsgBox(QStringLiteral("No se pudo registrar la eliminación para la sincronización. "
                                            "El registro no se eliminó."),
                             Dialogos::vbOKOnly | Dialogos::vbExclamation);
            a.Cancel = -1;
        }
        return;
    }
    if (en(tab, {"Preventiva", "Curativa"})) {
        // With no ledger service installed the treatment is deleted without any return of
        // supplies.
        if (ISalidaKardex* k = ServiciosEntrada::salidaKardex()) {
            const bool cur = tab == QLatin1String("Curativa");
            const QVariant trat = f.valor(f.columnaDeCampo(cur ? QStringLiteral("IDTratamiento") : QStringLiteral("IDPreventiva")));
            // A treatment whose supplies cannot go back to the ledger stays;
            // the ledger's trap has told the central handler why.
            if (!k->EliminarSalidaKardexDesdePreventiva(
                    long(Val(trat)), ReglasEntradaUtil::Fecha(f.valorCampo(QStringLiteral("Fecha"))).value_or(QDate()),
                    cur ? 2 : 3, Val(f.valor(f.columnaDeCampo(QStringLiteral("Valor")))),
                    long(Val(f.valor(f.columnaDeCampo(QStringLiteral("IDListaCuentasKardex")))))))
                a.Cancel = -1;
        }
        return;
    }
    if (w.oGrid)
        w.oGrid->BeforeDelete(a);
}

void EventosEntrada::ButtonClick(frmDatos& w, int col)
{
    if (w.TabActual() == QLatin1String("Usuarios") && w.oGrid)
        w.oGrid->ButtonClick(col);
}

void EventosEntrada::UnboundColumnFetch(frmDatos& w, UnboundFetchArgs& a)
{
    // Runs for the cell being shown, whose row need not be the current one, so the row comes from
    // the event's bookmark and not from a FilaGrid.
    const QString tab = w.TabActual();
    if (en(tab, {"Calores", "EmbrionInventario", "EmbrionEntrada", "EmbrionSalida"})) {
        if (w.oGrid)
            w.oGrid->UnboundColumnFetch(a);
        return;
    }
    if (!ReglasEntradaCalculadas::CalculaColumnas(tab) || !w.m_rsClon)
        return;
    // The clone shares the grid's rows, pending edits included.
    adodb::Recordset& clon = *w.m_rsClon;
    try {
        // Moves the clone's own position; the grid's current row stays where it is.
        clon.setBookmark(a.Bookmark);
    } catch (const db::Error&) {
        return;  // the row is gone: its cells stay empty
    }
    // A field that cannot be read counts as empty, so one absent column does not stop the
    // calculation.
    const auto campo = [&clon](const QString& nombre) -> QVariant {
        try {
            return clon.value(nombre);
        } catch (const db::Error&) {
            return {};
        }
    };
    // Without a result the event's value is left as it came.
    if (auto v = ReglasEntradaCalculadas::ValorColumna(tab, a.Col, campo, m_vars))
        a.Value = *v;
}

void EventosEntrada::Error(frmDatos& w, DataErrorArgs& a)
{
    // The specific errors are tested before m_borrando, so a duplicate or an owner's refusal keeps
    // its own text even during a delete. An error that fits no branch gets no box here, only the
    // behaviour's handling.
    if (a.DataError == DataGrid::ErrorRegistroExistente) {
        Dialogos::MsgBox(QStringLiteral("El registro ya existe. Revise los datos."), Dialogos::vbOKOnly);
    } else if (a.DataError == kMismoDatoOtraColumna) {
        // A choice equal to another column's value: the cell is emptied.
        Dialogos::MsgBox(QStringLiteral("No puede seleccionar el mismo dato de la otra columna"), Dialogos::vbOKOnly);
        DataGrid& g = w.grdDatos();
        if (g.Col() >= 0 && g.Col() < g.Columns().Count())
            g.Columns()[g.Col()].setValue(QVariant());
    } else if (a.DataError == db::err::kOwnerRefused)
        Dialogos::MsgBox(a.Description, Dialogos::vbOKOnly | Dialogos::vbExclamation);  // the row stays to be mended
    else if (m_borrando)
        Dialogos::MsgBox(QStringLiteral("El registro no se eliminó: ") + a.Description,
                         Dialogos::vbOKOnly | Dialogos::vbExclamation);
    // Cleared after any error, so the next one is not told as the delete's.
    m_borrando = false;
    if (w.oGrid)
        w.oGrid->Error(a);
    // Set after the behaviour has run, so it overrides any Response put there.
    a.Response = 0;
}

