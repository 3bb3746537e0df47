/*
 * Runs the data entry window, in which one grid is emptied and refilled for the tab chosen on a
 * strip. The openers replace the tabs and select the first one, which leads to tabDatos_Click;
 * that clears the grid and lets oGrid prepare it, or applies a table-driven layout through
 * llenarDiseno. Grid events are passed to m_eventos together with this window. The tabs and oGrid
 * must be in place before the dispatch runs, and m_enDespacho keeps a dispatch from starting
 * inside another.
 */
#include "entry/frmDatos.h"

#include "records/basAnimales.h"
#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/VariablesGlobales.h"
#include "core/Reloj.h"
#include "core/db/AdoConnection.h"
#include "core/db/DbError.h"
#include "core/db/KeyTable.h"
#include "core/grid/DataGrid.h"
#include "core/grid/Twips.h"
#include "core/grid/basFuncionesGrilla.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WindowManager.h"
#include "entry/IEventosEntrada.h"
#include "entry/IGrid.h"
#include "entry/ListasEntrada.h"
#include "entry/PropietariosEntrada.h"
#include "entry/VariablesEntrada.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabBar>

using namespace DisenosEntrada;

namespace {

const QString kModulo = QStringLiteral("frmDatos");
constexpr long kObjetoNoEstablecido = 91;

// Runs one step of a procedure under the central handler; false when it
// says to leave (going on past the step counts as done).
template <typename F>
bool paso(const QString& procedimiento, int numeroPaso, F&& f)
{
    return AtraparErrores(procedimiento, kModulo, std::forward<F>(f), numeroPaso).siguio();
}

std::shared_ptr<adodb::Connection> conexionAdo()
{
    // Throws instead of returning null, so callers need no check of their own but have to run
    // inside a paso step, where the central handler receives the error.
    auto c = FarmHandles::connection();
    if (!c)
        throw db::Error(kObjetoNoEstablecido,
                        QStringLiteral("Variable de objeto no establecida: no hay una granja abierta."));
    return c;
}

db::Connection& conexion()
{
    // The reference does not keep the connection alive, since the shared_ptr it comes through is a
    // temporary. Use it within the step and do not store it.
    return *conexionAdo()->connection();
}

void llenar(GridValueItems& lista, const ListasEntrada::Items& items)
{
    for (const auto& it : items)
        lista.Add(it.valor, it.texto);
}

// Shows the window (through the window list when it is the listed one) on
// the first tab of its strip.
void mostrarEnPrimerTab(frmDatos& w)
{
    // The name alone does not decide, because several frmDatos can exist at once: mostrar would
    // act on the listed window even when w is another one.
    auto& wm = WindowManager::instancia();
    if (wm.estaCargada(frmDatos::kNombreVentana) && wm.ventana(frmDatos::kNombreVentana) == &w)
        wm.mostrar(frmDatos::kNombreVentana);
    else
        w.show();
    w.SeleccionarPrimerTab();
    w.raise();
    // Comes after the tab is selected, because it looks for a visible column and the columns exist
    // only once the dispatch has filled the grid.
    w.EnfocarAlAbrir();
}

}  // namespace

// ---- construction ----------------------------------------------------------------

frmDatos::frmDatos(QWidget* parent) : QWidget(parent)
{
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Entrada de datos"));
    // Closing must not delete the object through Qt, so the window can outlive close().
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_marco = new QFrame(this);
    m_marco->setFrameShape(QFrame::StyledPanel);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabDatos"));
    m_tabs->setExpanding(false);
    m_grid = new DataGrid(this);
    // The window's keys start where its tab order starts: the tab strip.
    setFocusProxy(m_tabs);
    m_grid->setObjectName(QStringLiteral("grdDatos"));
    // The space that starts a new row takes the remembered date, clicked first or not.
    m_grid->setAltaPorTecla(true);
    m_cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    m_cerrar->setObjectName(QStringLiteral("cmdCancel"));
    m_lblFechaInicial = new QLabel(QStringLiteral("Fecha Inicial"), this);
    m_fechaInicial = new CajaFecha(Reloj::Hoy(), this);
    m_fechaInicial->setObjectName(QStringLiteral("dtpFechaInicial"));
    m_lblFechaInicial->setBuddy(m_fechaInicial);
    m_lblFechaFinal = new QLabel(QStringLiteral("Fecha Final"), this);
    m_fechaFinal = new CajaFecha(Reloj::Hoy(), this);
    m_fechaFinal->setObjectName(QStringLiteral("dtpFechaFinal"));
    m_lblFechaFinal->setBuddy(m_fechaFinal);
    for (CajaFecha* d : {m_fechaInicial, m_fechaFinal})
        d->setCalendarPopup(true);
    m_recomendacion = new QLabel(
        QStringLiteral("Desactive los eventos o insumos que no desee visualizar en las entradas múltiples."), this);
    m_recomendacion->setObjectName(QStringLiteral("lblRecomendacion"));
    m_aviso = new QLabel(this);
    m_aviso->setObjectName(QStringLiteral("lblAviso"));
    m_aviso->setWordWrap(true);

    // These start hidden and appear on demand: the dates through ConfigurarVisibilidadFechas, the
    // recommendation through Abrir and the notice through mostrarAviso.
    for (QWidget* w : {static_cast<QWidget*>(m_lblFechaInicial), static_cast<QWidget*>(m_fechaInicial),
                       static_cast<QWidget*>(m_lblFechaFinal), static_cast<QWidget*>(m_fechaFinal),
                       static_cast<QWidget*>(m_recomendacion), static_cast<QWidget*>(m_aviso)})
        w->hide();

    setTabOrder(m_tabs, m_cerrar);
    setTabOrder(m_cerrar, m_grid);
    setTabOrder(m_grid, m_fechaFinal);
    setTabOrder(m_fechaFinal, m_fechaInicial);

    // Designed size: the tab strip 4935 x 3975 twips at (120, 360).
    resize(Twips::toPixels(5300), Twips::toPixels(5000));

    // Needed before the first grid event or dispatch, since the connected handlers and
    // tabDatos_Click use m_eventos unconditionally.
    m_eventos = crearEventosEntrada();

    // Form_Load
    FechaNuevaFila = Reloj::Hoy();
    ColumnaEditada = -1;
    basFunciones::ModificarDisenoGrid(*m_grid, ModoPantalla::EsTableta());  // the mode of this run

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int) { tabDatos_Click(); });
    connect(m_cerrar, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    for (CajaFecha* d : {m_fechaInicial, m_fechaFinal}) {
        // Finishing an edit in either date box asks the behaviour to prepare the grid again,
        // without passing through tabDatos_Click. On a plain layout tab oGrid is null and the
        // dates change nothing.
        connect(d, &CajaFecha::editingFinished, this, [this] {
            if (oGrid) {
                QString sql;
                oGrid->AlistarRejilla(sql);
            }
        });
    }
    conectarGrilla();
    // Qt holds back the resize event of a window not yet shown, so the children are placed here by
    // hand once all of them exist.
    Form_Resize();
}

frmDatos::~frmDatos() = default;

void frmDatos::conectarGrilla()
{
    // The argument objects travel by reference, so what the handler writes in them, such as a
    // cancellation, gets back to the grid. LostFocus goes through grdDatos_LostFocus instead,
    // because the window has work of its own to do there.
    DataGrid* g = m_grid;
    connect(g, &DataGrid::BeforeColEdit, this, [this](ColEditArgs& a) { m_eventos->BeforeColEdit(*this, a); });
    connect(g, &DataGrid::BeforeColUpdate, this, [this](ColUpdateArgs& a) { m_eventos->BeforeColUpdate(*this, a); });
    connect(g, &DataGrid::ComboSelect, this, [this](int col) { m_eventos->ComboSelect(*this, col); });
    connect(g, &DataGrid::BeforeUpdate, this, [this](CancelArgs& a) { m_eventos->BeforeUpdate(*this, a); });
    connect(g, &DataGrid::AfterUpdate, this, [this] { m_eventos->AfterUpdate(*this); });
    connect(g, &DataGrid::AfterInsert, this, [this] { m_eventos->AfterInsert(*this); });
    connect(g, &DataGrid::OnAddNew, this, [this] { m_eventos->OnAddNew(*this); });
    connect(g, &DataGrid::KeyPress, this, [this](KeyPressArgs& a) { m_eventos->KeyPress(*this, a); });
    connect(g, &DataGrid::BeforeDelete, this, [this](CancelArgs& a) { m_eventos->BeforeDelete(*this, a); });
    connect(g, &DataGrid::ButtonClick, this, [this](int col) { m_eventos->ButtonClick(*this, col); });
    connect(g, &DataGrid::UnboundColumnFetch, this,
            [this](UnboundFetchArgs& a) { m_eventos->UnboundColumnFetch(*this, a); });
    connect(g, &DataGrid::Error, this, [this](DataErrorArgs& a) { m_eventos->Error(*this, a); });
    connect(g, &DataGrid::LostFocus, this, [this] { grdDatos_LostFocus(); });
}

// ---- the shared instance and the openers -------------------------------------------

void frmDatos::registrarVentana()
{
    // The flag lasts as long as the process: the factory is registered at the first opening and
    // later calls return at once.
    static bool registrada = false;
    if (registrada)
        return;
    registrada = true;
    WindowManager::instancia().registrar(kNombreVentana, [] { return new frmDatos; });
}

bool frmDatos::AbrirDesdeComando(int idComando)
{
    // A false result means that the command has no opening here or that no window was obtained; in
    // both cases no tab was touched.
    const Apertura* apertura = aperturaPorComando(idComando);
    if (!apertura)
        return false;
    registrarVentana();
    auto& wm = WindowManager::instancia();
    // An opening marked ventanaNueva gets a window of its own. The others take the one kept under
    // the name, whose tabs Abrir then replaces.
    auto* ventana = apertura->ventanaNueva ? qobject_cast<frmDatos*>(wm.ventanaNueva(kNombreVentana))
                                           : wm.ventana<frmDatos>(kNombreVentana);
    if (!ventana)
        return false;
    ventana->Abrir(*apertura);
    return true;
}

void frmDatos::Abrir(const Apertura& apertura)
{
    // The flag is only cleared here, never set. An opening without limpiaDesdeFicha keeps the
    // caller's value, which cmdCancel_Click reads later to decide whether to close.
    if (apertura.limpiaDesdeFicha)
        basAnimales::DesdeFichaAnimal = false;
    if (apertura.mostrarRecomendacion)
        m_recomendacion->show();
    LimpiarTabs();
    AgregarTab(QString::fromUtf8(apertura.clave), QString::fromUtf8(apertura.caption),
               QString::fromUtf8(apertura.tooltip));
    // Settled before the first tab is dispatched, which depends on it. A behaviour number creates
    // a new oGrid. Without one, a behaviour key drops the previous oGrid, so the tab does not run
    // the behaviour of an earlier opening; for other keys the dispatch itself drops it.
    if (apertura.comportamiento != 0)
        oGrid = CrearGrid(apertura.comportamiento, *m_grid, *this);
    else if (esClaveComportamiento(QString::fromUtf8(apertura.clave)))
        oGrid.reset();

    mostrarEnPrimerTab(*this);
}

void frmDatos::CargarDestinosClientes()
{
    CargarTabUnico(QStringLiteral("Destinos"), QStringLiteral("Destinos/Clientes"));
}

void frmDatos::CargarMercadoLeche()
{
    CargarTabUnico(QStringLiteral("Mercado"), QStringLiteral("Comercio Leche"));
}

void frmDatos::CargarTabUnico(const QString& clave, const QString& caption)
{
    // With the flag off, cmdCancel_Click keeps the window open after a change has been dropped.
    basAnimales::DesdeFichaAnimal = false;
    LimpiarTabs();
    AgregarTab(clave, caption);
    if (!isVisible())
        show();
    SeleccionarPrimerTab();
    raise();
    EnfocarAlAbrir();
}

void frmDatos::EnfocarAlAbrir()
{
    // Keeps the grid's current column when it is visible and otherwise takes the first visible
    // one: with columns 0 and 1 hidden and Col() at -1, col ends at 2. If no column is visible the
    // loop ends at Count() and the current column is left alone.
    auto& cols = m_grid->Columns();
    int col = m_grid->Col();
    if (col < 0 || col >= cols.Count() || !cols[col].Visible())
        for (col = 0; col < cols.Count() && !cols[col].Visible(); ++col) {
        }
    if (col < cols.Count() && col != m_grid->Col())
        m_grid->setCol(col);
    // The focus proxy set in the constructor sends this to the tab strip, not to the grid.
    setFocus(Qt::OtherFocusReason);
}

// ---- tabs and dispatch ----------------------------------------------------------------

void frmDatos::LimpiarTabs()
{
    // Removing tabs moves the current index, and without the blocker each move would dispatch a
    // tab that is about to go.
    const QSignalBlocker bloqueo(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
}

void frmDatos::AgregarTab(const QString& clave, const QString& caption, const QString& tooltip)
{
    // The first tab added to an empty strip becomes current at once. Unblocked, that would
    // dispatch before setTabData has stored the key.
    const QSignalBlocker bloqueo(m_tabs);
    const int i = m_tabs->addTab(caption);
    m_tabs->setTabData(i, clave);
    if (!tooltip.isEmpty())
        m_tabs->setTabToolTip(i, tooltip);
}

void frmDatos::SeleccionarPrimerTab()
{
    if (m_tabs->count() == 0)
        return;
    // A strip just filled by AgregarTab already has index 0 current, so setCurrentIndex would emit
    // nothing and the dispatch has to be called directly. Either branch runs it once.
    if (m_tabs->currentIndex() != 0)
        m_tabs->setCurrentIndex(0);  // raises the dispatch
    else
        tabDatos_Click();
}

QString frmDatos::TabActual() const
{
    const int i = m_tabs->currentIndex();
    // The key is kept as tab data, so a caption can change without affecting the dispatch. With no
    // tab the key is empty.
    return i < 0 ? QString() : m_tabs->tabData(i).toString();
}

void frmDatos::limpiarGrilla()
{
    m_grid->ClearFields();
    while (m_grid->Columns().Count() > 0)
        m_grid->Columns().Remove(0);
    // Besides the columns, the data source goes too, and adding and deleting are allowed again, so
    // a limit set by one tab does not carry over to the next.
    m_grid->unbind();
    m_grid->setAllowAddNew(true);
    m_grid->setAllowDelete(true);
}

void frmDatos::mostrarAviso(const QString& texto)
{
    m_aviso->setText(texto);
    // An empty text hides the label, which is how the dispatch removes the notice of the previous
    // tab.
    m_aviso->setVisible(!texto.isEmpty());
}

void frmDatos::tabDatos_Click()
{
    // Filling the grid can raise events that lead back here, such as a loss of focus. The flag
    // drops the nested call, which would otherwise remove columns while they are being built. A
    // return added before the flag is cleared would leave the tabs dead.
    if (m_enDespacho)
        return;
    m_enDespacho = true;
    limpiarGrilla();
    mostrarAviso({});

    basEntrada::ComboSeleccionado = false;
    const QString clave = TabActual();
    // Stored before anything is filled, because the combo loaders pass it to ListasEntrada with
    // their queries.
    m_disenoActual = clave;
    // A behaviour key is served by oGrid if there is one. Without it, Transferencia still gets its
    // table layout plus a notice, and any other such key leaves the grid empty with a notice only.
    if (esClaveComportamiento(clave)) {
        if (oGrid) {
            QString sql;
            oGrid->AlistarRejilla(sql);
        } else if (clave == QLatin1String("Transferencia")) {
            AlistarRejillaPorClave(clave);
            mostrarAviso(kAvisoTransferencia);
        } else {
            mostrarAviso(kAvisoSinComportamiento);
        }
    } else {
        // A plain layout has no behaviour. Dropping the old one keeps the date boxes and the loss
        // of focus from reaching it while this tab is shown.
        oGrid.reset();
        if (clave == QLatin1String("Valorizacion"))
            AlistarRejillaValorizacion(lIDAnimal);
        else
            AlistarRejillaPorClave(clave);
    }
    m_enDespacho = false;
    // Called once the columns are in place and the flag is cleared, so the handler sees the
    // finished layout.
    m_eventos->LayoutChanged(*this);
    ajustarAlContenido();
}

bool frmDatos::puedeReordenar() const
{
    // A row being typed stays until it is saved or dropped.
    return !m_grid->DataChanged() && !m_grid->EditActive();
}

void frmDatos::Form_Activate()
{
    // The row counter restarts at every activation, but the tab is dispatched again only if no row
    // is in progress. The window then goes back to its first tab, whichever one was current.
    basEntrada::ContadorFilas = 0;
    if (!puedeReordenar())
        return;
    SeleccionarPrimerTab();
}

void frmDatos::grdDatos_LostFocus()
{
    m_eventos->LostFocus(*this);
    // The behaviour hears of the loss from here only, once.
    if (oGrid) {
        oGrid->LostFocus();
        return;
    }
    // On a plain layout tab, leaving the grid reads the data again and rebuilds the columns. That
    // is skipped during a dispatch, while m_relayoutSuspendido is set, and while a row is unsaved,
    // since the rebuild would discard it.
    if (m_relayoutSuspendido || m_enDespacho || !puedeReordenar())
        return;
    m_grid->ReBind();
    tabDatos_Click();
}

void frmDatos::ConfigurarVisibilidadFechas()
{
    // Set before the two calls below: Form_Resize uses it to move the strip and the grid down, and
    // sizeHint to ask for enough width for both date boxes.
    m_fechasVisibles = true;
    for (QWidget* w : {static_cast<QWidget*>(m_lblFechaInicial), static_cast<QWidget*>(m_fechaInicial),
                       static_cast<QWidget*>(m_lblFechaFinal), static_cast<QWidget*>(m_fechaFinal)})
        w->show();
    Form_Resize();
    ajustarAlContenido();
}

bool frmDatos::fechasVisibles() const
{
    return m_fechasVisibles;
}

QDate frmDatos::FechaInicial() const
{
    return m_fechaInicial->date();
}

QDate frmDatos::FechaFinal() const
{
    return m_fechaFinal->date();
}

void frmDatos::setFechaInicial(const QDate& d)
{
    m_fechaInicial->setDate(d);
}

void frmDatos::setFechaFinal(const QDate& d)
{
    m_fechaFinal->setDate(d);
}

// ---- lists ----------------------------------------------------------------------------------

void frmDatos::CargarComboIDhembra(int indice, int columna1, int columna2, const QString& campo, const QDate& fecha,
                                   bool incluirNoPresentes)
{
    paso(QStringLiteral("CargarComboIDhembra"), 0, [&] {
        GridValueItems& lista = m_grid->Columns()[indice].ValueItems();
        lista.Clear();
        lista.setTranslate(true);
        lista.setPresentation(dbgSortedComboBox);
        llenar(lista, ListasEntrada::Hembras(conexion(), m_disenoActual, columna1, columna2, campo, fecha,
                                             incluirNoPresentes));
    });
    // Placed outside the step, so the grid is refreshed even when loading the list failed.
    m_grid->Refresh();
}

void frmDatos::CargarComboIDtoro(int indice, int columna1, int columna2, const QString& campo, const QDate& fecha)
{
    paso(QStringLiteral("CargarComboIDtoro"), 0, [&] {
        // The query runs before the list is touched, so if it throws the column keeps the items it
        // had.
        const auto items = ListasEntrada::Toros(conexion(), m_disenoActual, columna1, columna2, campo, fecha);
        GridValueItems& lista = m_grid->Columns()[indice].ValueItems();
        lista.Clear();
        lista.setTranslate(true);
        lista.setPresentation(dbgSortedComboBox);
        llenar(lista, items);
    });
    m_grid->Refresh();
}

void frmDatos::CargarComboGeneral(const QString& tabla, int indice, int columna1, int columna2, const QString& campo,
                                  const QDate&)
{
    paso(QStringLiteral("CargarComboGeneral"), 0, [&] {
        GridValueItems& lista = m_grid->Columns()[indice].ValueItems();
        lista.Clear();
        lista.setTranslate(true);
        lista.setPresentation(dbgSortedComboBox);
        llenar(lista, ListasEntrada::General(conexion(), m_disenoActual, tabla, indice, columna1, columna2, campo));
    });
    m_grid->Refresh();
}

qint64 frmDatos::AdicionaDatosCombo(const QString& tabla, int indice, int columna1, int columna2, const QVariant& id)
{
    // Stays 0 when the row is not found or the step fails, so 0 tells the caller that there is no
    // usable id. The return inside the lambda leaves only the step.
    qint64 valor = 0;
    paso(QStringLiteral("AdicionaDatosCombo"), 0, [&] {
        const auto fila = ListasEntrada::FilaPorId(conexion(), tabla, columna1, columna2, id);
        if (!fila)
            return;
        m_grid->Columns()[indice].ValueItems().Add(fila->valor, fila->texto);
        valor = fila->valor.toLongLong();
    });
    return valor;
}

void frmDatos::CargarComboFijo(const QString& datos, int indice)
{
    paso(QStringLiteral("CargarComboFijo"), 0, [&] {
        // Not cleared: the dispatch always starts from new columns.
        GridValueItems& lista = m_grid->Columns()[indice].ValueItems();
        lista.setTranslate(true);
        lista.setPresentation(dbgSortedComboBox);
        llenar(lista, ListasEntrada::Fija(datos));
    });
}

// ---- layouts -----------------------------------------------------------------------------------

bool frmDatos::AlistarRejillaPorClave(const QString& clave)
{
    // An unknown key gives false. The dispatch does not look at the result, so such a tab simply
    // stays empty after the clearing.
    const Diseno* d = porClave(clave);
    if (!d)
        return false;
    // A per-animal layout takes lIDAnimal as its single query parameter, so the animal has to be
    // set before its tab is dispatched.
    if (d->porAnimal)
        return aplicarDiseno(*d, {lIDAnimal});
    return aplicarDiseno(*d);
}

void frmDatos::AlistarRejillaPartos()
{
    if (const Diseno* d = porClave(QStringLiteral("Partos")))
        aplicarDiseno(*d);
}

void frmDatos::AlistarRejillaValorizacion(qint64 idAnimal)
{
    if (const Diseno* d = porClave(QStringLiteral("Valorizacion")))
        aplicarDiseno(*d, {idAnimal});
}

bool frmDatos::aplicarDiseno(const Diseno& diseno, const QVariantList& parametros)
{
    // The frame is adjusted even when filling stopped halfway, because some columns may already be
    // there.
    const bool ok = llenarDiseno(diseno, parametros);
    ajustarAlContenido();
    return ok;
}

// A tab's columns are known only once it is filled: the frame then grows to
// show them, never past the area and never shrinking what the user made wider.
void frmDatos::ajustarAlContenido()
{
    // Only a window in its normal state inside the main area is adjusted; a maximized, minimized
    // or free-standing one keeps its size.
    QMdiSubWindow* sub = WindowManager::marco(this);
    if (!sub || !sub->mdiArea() || sub->isMaximized() || sub->isMinimized())
        return;
    const QRect area = sub->mdiArea()->viewport()->rect();
    // The difference between sub and this widget is the border and title bar. With a hint of 700 x
    // 500, a frame of 10 x 30 and an area of 1000 x 520, pide is 710 x 520; a window already 800
    // wide stays 800.
    const QSize pide = (sizeHint() + (sub->size() - size())).boundedTo(area.size());
    QRect r(sub->pos(), sub->size().expandedTo(pide));
    // Moves the window only if it would stick out on the right or at the bottom. With area.right()
    // at 999, a window 800 wide at x 300 ends at 1099, so it moves to x 200.
    r.moveRight(std::min(r.right(), area.right()));
    r.moveBottom(std::min(r.bottom(), area.bottom()));
    sub->setGeometry(r);
}

bool frmDatos::llenarDiseno(const Diseno& diseno, const QVariantList& parametros)
{
    const QString& proc = diseno.procedimiento;
    bool sinTabla = false;
    std::shared_ptr<adodb::Recordset> rs;
    if (!paso(proc, diseno.pasoConsulta, [&] {
            auto ado = conexionAdo();
            // A farm file may lack the device and programming tables: the
            // tab opens empty, without a report.
            if (diseno.tablaOpcional && !ado->connection()->hasTable(diseno.tabla)) {
                sinTabla = true;
                return;
            }
            rs = ado->OpenRecordset(diseno.sql, parametros, diseno.tablaNombrada ? diseno.tabla : QString());
            // The tab's table owner writes its rows; the tabs it lists as
            // without one still write through the recordset.
            m_grid->setDataSource(rs, PropietariosEntrada::De(diseno.clave));
            if (diseno.clon)
                m_rsClon = rs->Clone();
            // These replace the permissive values left by limpiarGrilla with the limits of this
            // layout.
            m_grid->setAllowAddNew(diseno.permiteAgregar);
            m_grid->setAllowUpdate(diseno.permiteEditar);
            m_grid->setAllowDelete(diseno.permiteBorrar);
        }))
        return false;
    // There is no recordset when the optional table is missing or when the handler chose to go on
    // after a failed query. Both count as done with an empty tab, as there are no columns to set
    // up.
    if (sinTabla || !rs)
        return true;

    for (const ColumnaDiseno& c : diseno.columnas) {
        // A negative step falls back to the layout's own: c.paso -1 with pasoColumnas 3 runs as
        // step 3, while c.paso 0 runs as step 0. The item lists below fall back to this value in
        // the same way.
        const int pasoColumna = c.paso >= 0 ? c.paso : diseno.pasoColumnas;
        const bool seguir = paso(proc, pasoColumna, [&] {
            // A column without a field does not come from the recordset, so it is added first; the
            // settings below then find it at c.pos.
            if (c.campo.isEmpty())
                m_grid->Columns().Add(c.pos);
            DataGridColumn& columna = m_grid->Columns()[c.pos];
            // Empty texts and widths or lengths of 0 mean that the column keeps what it has.
            // Alignment is tested with >= 0 because 0 is a value to apply there.
            if (!c.formato.isEmpty())
                columna.setNumberFormat(c.formato);
            columna.setVisible(c.visible);
            if (c.ancho > 0)
                columna.setWidth(c.ancho);
            if (!c.caption.isEmpty())
                columna.setCaption(c.caption);
            if (c.encabezadoCentrado)
                columna.setHeadAlignment(dbgCenter);
            if (c.alineacion >= 0)
                columna.setAlignment(c.alineacion);
            if (c.bloqueada)
                columna.setLocked(true);
            if (c.maxLargo > 0)
                columna.setDataWidth(c.maxLargo);
            if (c.ayudaLista)
                columna.ValueItems().setAutoDropDown(true);
            if (c.casilla)
                columna.ValueItems().setPresentation(dbgCheckBox);
        });
        if (!seguir)
            return false;

        const ListaDiseno& l = c.lista;
        // The lists come after the column exists. CargarComboFijo and CargarComboGeneral trap
        // errors in a step of their own and return nothing, so a failure there does not stop the
        // layout, whereas a failure in the item lists of the last case does.
        switch (l.tipo) {
        case TipoLista::Ninguna:
            break;
        case TipoLista::EstimarPor:
            CargarComboFijo(QStringLiteral("EstimarPor"), c.pos);
            break;
        case TipoLista::General:
            CargarComboGeneral(l.tabla, c.pos, l.columna1, l.columna2, l.orden);
            break;
        case TipoLista::ColumnaGrilla:
            basFunciones::CargarComboColumnaGrilla(*m_grid, c.pos, l.tabla, l.campoValor, l.campoTexto, l.ancho,
                                                   l.condicion, l.orden, l.textoInicial, l.valorInicial,
                                                   l.presentacion);
            break;
        case TipoLista::Preventivas:
            basFunciones::CargarComboGrillaPreventivas(*m_grid, c.pos);
            break;
        case TipoLista::Meses:
            basFunciones::ConfigurarComboColumnaGrilla(*m_grid, c.pos, QString(), 0, l.presentacion);
            break;
        case TipoLista::Fija:
        case TipoLista::SoloDesplegable:
            // The column's items are settings of the layout, in its trap.
            if (!paso(proc, c.pasoLista >= 0 ? c.pasoLista : pasoColumna, [&] {
                    GridValueItems& lista = m_grid->Columns()[c.pos].ValueItems();
                    lista.setTranslate(true);
                    lista.setPresentation(l.presentacion);
                    for (const auto& it : l.items)
                        lista.Add(it.valor, it.texto);
                }))
                return false;
            break;
        }
    }

    if (diseno.releer) {
        paso(proc, diseno.pasoReleer, [&] {
            // HoldFields goes before ReBind so that binding again keeps the column settings made
            // above instead of deriving the columns anew. The outcome of this step is not checked:
            // the layout already counts as filled.
            m_grid->HoldFields();
            m_grid->ReBind();
        });
    }
    m_grid->Refresh();
    return true;
}

bool frmDatos::AlistarRejillaCaloresMultiple(const QDate& fecha, const QString& animales)
{
    // The list must be whole numbers: it never reaches the SQL text.
    static const QRegularExpression entero(QStringLiteral("^\\d{1,18}$"));
    QList<qint64> numeros;
    // Empty parts are skipped and spaces trimmed, so "12, 15,,7" gives 12, 15 and 7. One bad part,
    // as in "12,x", refuses the whole list with error 13 before the grid is touched.
    for (const QString& parte : animales.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString t = parte.trimmed();
        if (!entero.match(t).hasMatch()) {
            ControlErrores::ManejoErrores(13, QStringLiteral("La lista de animales no es válida: \"%1\".").arg(t),
                                          QStringLiteral("AlistarRejillaCaloresMultiple"), kModulo, 1);
            return false;
        }
        // Cannot overflow: the pattern admits at most 18 digits, and the largest qint64 has 19.
        numeros << t.toLongLong();
    }
    return AlistarRejillaCaloresMultiple(fecha, numeros);
}

bool frmDatos::AlistarRejillaCaloresMultiple(const QDate& fecha, const QList<qint64>& animales)
{
    // An empty list or an invalid date is refused without a message, unlike a missing oGrid, which
    // goes to the error handler.
    if (animales.isEmpty() || !fecha.isValid())
        return false;
    if (!oGrid) {
        ControlErrores::ManejoErrores(kObjetoNoEstablecido,
                                      QStringLiteral("La ventana no tiene la entrada de calores y servicios."),
                                      QStringLiteral("AlistarRejillaCaloresMultiple"), kModulo, 1);
        return false;
    }
    QString tabla;
    // Putting the animals into the query is the composing of it: step 1.
    if (!paso(QStringLiteral("AlistarRejillaCaloresMultiple"), 1, [&] {
            // The animals become rows of a key table, and only its name goes into the query text.
            // An empty name counts as a failure, just like an error in the step.
            tabla = db::fillKeyTable(conexion(), QLatin1String(kTablaCaloresMultiple), animales);
        }) || tabla.isEmpty())
        return false;
    QString sql = consultaCaloresMultiple(tabla);
    // Cleared only once the key table is ready, so a failure above leaves the current grid as it
    // was. The date travels as an ISO text parameter, apart from the SQL.
    limpiarGrilla();
    oGrid->AlistarRejilla(sql, {fecha.toString(Qt::ISODate)});
    return true;
}

// ---- closing, sizing, activation ----------------------------------------------------------------

bool frmDatos::cmdCancel_Click()
{
    // The result is true only if the window really closes. Answering anything but Yes keeps both
    // the row and the window.
    if (m_grid->DataChanged()) {
        const int r = Dialogos::MsgBox(kPreguntaPerder, Dialogos::vbYesNo);
        m_grid->setFocus();
        if (r != Dialogos::vbYes)
            return false;
        m_grid->ReBind();  // the change is dropped, so closing asks no more
        // Entering births for the animal record the window goes at once;
        // otherwise it stays without the change until the next click.
        if (!basAnimales::DesdeFichaAnimal)
            return false;
    }
    return close();
}

void frmDatos::closeEvent(QCloseEvent* event)
{
    // Also covers closing by other means than the button, such as the title bar. Here a Yes closes
    // at once, whatever DesdeFichaAnimal holds; after cmdCancel_Click has dropped the change, the
    // question is not repeated.
    if (m_grid->DataChanged()) {
        const int r = Dialogos::MsgBox(kPreguntaPerder, Dialogos::vbYesNo);
        m_grid->setFocus();
        if (r != Dialogos::vbYes) {
            event->ignore();
            return;
        }
        m_grid->ReBind();
    }
    event->accept();
}

void frmDatos::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmDatos::Form_Resize()
{
    // All positions are worked out in twips and converted at the end. At 5300 x 5000 twips the
    // frame is 5060 wide, the grid 4820 x 3520, and the button starts at 4205, which leaves 120
    // free on its right.
    const int W = Twips::fromPixels(width());
    const int H = Twips::fromPixels(height());
    // At 735 twips of height or less, or minimized, the children keep their last geometry.
    if (isMinimized() || H <= 735)
        return;
    const int arriba = m_fechasVisibles ? 480 : 360;
    const int arribaGrilla = m_fechasVisibles ? 900 : 765;
    const int anchoMarco = W - 240;
    const int altoMarco = H - 1000;
    auto px = [](int t) { return Twips::toPixels(t); };

    const int altoTabs = m_tabs->sizeHint().height();
    m_tabs->setGeometry(px(120), px(arriba), std::max(0, px(anchoMarco)), altoTabs);
    // One pixel of overlap joins the frame's top border to the tabs.
    const int arribaMarco = px(arriba) + altoTabs - 1;
    m_marco->setGeometry(px(120), arribaMarco, std::max(0, px(anchoMarco)),
                         std::max(0, px(arriba + altoMarco) - arribaMarco));
    // The strip's height depends on the style and font, so the grid starts at the designed top or
    // 120 twips below the frame's top, whichever is lower on the screen.
    m_grid->setGeometry(px(240), std::max(px(arribaGrilla), arribaMarco + px(120)), std::max(0, px(anchoMarco - 240)),
                        std::max(0, px(altoMarco - 480)));
    m_cerrar->setGeometry(px(W - 1095), px(H - 495), px(975), px(375));
    m_aviso->setGeometry(px(240), px(H - 495), std::max(0, px(W - 1095 - 360)), px(375));

    // Each caption ends just before its box and is as wide as its text.
    const auto rotulo = [&](QLabel* l, int xCaja) {
        // The right edge stays fixed and a longer text grows to the left. For the box at 5520, a
        // caption of the minimum 975 twips runs from 4485 to 5460.
        const int ancho = std::max(px(975), l->sizeHint().width());
        l->setGeometry(px(xCaja) - px(60) - ancho, px(120), ancho, px(255));
    };
    rotulo(m_lblFechaInicial, 5520);
    m_fechaInicial->setGeometry(px(5520), px(60), px(1335), px(375));
    rotulo(m_lblFechaFinal, 8160);
    m_fechaFinal->setGeometry(px(8160), px(60), px(1335), px(375));
    m_recomendacion->setGeometry(px(240), px(60), std::max(px(6855), m_recomendacion->sizeHint().width()), px(375));
}

QSize frmDatos::sizeHint() const
{
    auto px = [](int t) { return Twips::toPixels(t); };
    const QHeaderView* columnas = m_grid->horizontalHeader();
    const QHeaderView* filas = m_grid->verticalHeader();
    const int marco = 2 * m_grid->frameWidth();
    const int barra = m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Adds up the real column widths, so the hint is meaningful only after a tab has been filled.
    // Room for a scroll bar is always included, so that one appearing does not cover the last
    // column.
    const int anchoGrilla = columnas->length() + (filas->isHidden() ? 0 : filas->sizeHint().width()) + marco + barra;
    const int altoGrilla = columnas->sizeHint().height() + 12 * filas->defaultSectionSize() + marco + barra;
    // The grid sits 240 twips in from each side and 1480 twips of strip,
    // frame and button row share the height with it (Form_Resize).
    int ancho = std::max(anchoGrilla + px(480), m_tabs->sizeHint().width() + px(240));
    // 8160 + 1335 + 120 = 9615 twips: the right end of the final date box plus a margin.
    if (m_fechasVisibles)
        ancho = std::max(ancho, px(8160 + 1335 + 120));
    return {ancho, altoGrilla + px(1480)};
}

void frmDatos::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The connection waits for a show because the window must already be inside its frame. The
    // flag prevents a second connection, which would dispatch twice per activation, and it is set
    // only when an area is found, so a window first shown on its own tries again at the next show.
    if (m_conectadoMdi)
        return;
    if (QMdiSubWindow* marco = WindowManager::marco(this)) {
        if (QMdiArea* area = marco->mdiArea()) {
            m_conectadoMdi = true;
            connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* activa) {
                // The area sends this signal for every subwindow, and with null when none is
                // active, so only this window's own frame counts.
                if (activa && activa == WindowManager::marco(this))
                    Form_Activate();
            });
        }
    }
}

bool frmDatos::event(QEvent* e)
{
    // A window of its own (not inside the main window) activates by itself.
    if (e->type() == QEvent::WindowActivate && isWindow())
        Form_Activate();
    return QWidget::event(e);
}
