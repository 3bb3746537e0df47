/*
 * Lets the user capture animals leaving or coming back, one per grid row, with CEntradasSalidas
 * (m_logica) doing the list reads, rules and writes. The mode picks one of two column layouts, and
 * changing it rebuilds the grid with no rows. An edited cell is checked in BeforeColUpdate, then
 * the whole row in BeforeUpdate, where ValidaFila stores it. The checks signal refusal through
 * m_rechazo, which the two handlers turn into args.Cancel. m_guardados remembers, by grid
 * bookmark, what each stored row wrote, so that editing it again continues from that record.
 */
#include "entry/frmEntradas.h"

#include "records/basAnimales.h"
#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/LectorFecha.h"
#include "core/LectorNumero.h"
#include "core/Reloj.h"
#include "core/VariablesGlobales.h"
#include "core/basFunciones.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/grid/basFuncionesGrilla.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesVentanas.h"
#include "entry/TextoTecleado.h"
#include "entry/VariablesEntrada.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <optional>

namespace {

// One name serves as the object name, the key in WindowManager and the window given in error
// reports.
const QString kVentana = QStringLiteral("frmEntradas");

// Blanks count as empty here, but a numeric 0 does not, since its text is "0". ValidaFila's
// required-column test is stricter about what is missing: it looks at the untrimmed cell text.
bool vacio(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// Gives no date for an empty, invalid or unreadable value, so callers need a single test. The time
// of day is dropped, which lets the result be compared directly with Reloj::Hoy().
std::optional<QDate> fechaDe(const QVariant& v)
{
    if (vacio(v))
        return std::nullopt;
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? std::optional<QDate>(v.toDate()) : std::nullopt;
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().isValid() ? std::optional<QDate>(v.toDateTime().date()) : std::nullopt;
    if (const auto f = LectorFecha::Momento(v.toString()))
        return f->date();
    return std::nullopt;
}

// A cell's number: typed text as the number reader reads it.
std::optional<double> numeroDe(const QVariant& v)
{
    if (vacio(v))
        return std::nullopt;
    // Numbers already stored as such skip the text reader; anything else is parsed from its text,
    // and unreadable text gives no value rather than 0.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return v.toDouble();
    return LectorNumero::Numero(v.toString());
}

// Tells typed text from a picked entry in a list column: a pick leaves the entry's numeric id in
// the cell, while typing leaves a string.
bool esTexto(const QVariant& v)
{
    return v.typeId() == QMetaType::QString;
}

void informar(const QString& texto)
{
    Dialogos::MsgBox(texto, Dialogos::vbInformation);
}

}  // namespace

frmEntradas::frmEntradas(int modo, QWidget* parent) : QWidget(parent), m_logica(modo)
{
    setObjectName(kVentana);
    setAttribute(Qt::WA_DeleteOnClose);
    // Resizing a hidden widget delays its resize event until it is shown, so colocarControles does
    // not run from here before the controls exist.
    resize(Twips::toPixels(8400), Twips::toPixels(5400));

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabEntradaSalida"));
    m_tabs->addTab(QString());
    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_grid = new DataGrid(m_frame);
    setFocusProxy(m_grid);  // the first key goes to the grid
    m_grid->setObjectName(QStringLiteral("grdRegistro"));
    m_grid->setAllowDelete(false);  // stored exits and entries are undone from the animal record
    m_cmdCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdApply = new QPushButton(QStringLiteral("&Cerrar"), this);
    m_cmdApply->setObjectName(QStringLiteral("cmdApply"));

    // Clicking the tab lays the grid out afresh, which empties it of the rows already stored as
    // well; their events stay recorded. A row being edited blocks this, see CargarRejilla.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int) { CargarRejilla(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmEntradas::cmdCancel_Click);
    connect(m_cmdApply, &QPushButton::clicked, this, &frmEntradas::cmdApply_Click);
    connect(m_grid, &DataGrid::UnboundColumnFetch, this, &frmEntradas::grdRegistro_UnboundColumnFetch);
    connect(m_grid, &DataGrid::OnAddNew, this, &frmEntradas::grdRegistro_OnAddNew);
    connect(m_grid, &DataGrid::BeforeColEdit, this, &frmEntradas::grdRegistro_BeforeColEdit);
    connect(m_grid, &DataGrid::ComboSelect, this, &frmEntradas::grdRegistro_ComboSelect);
    connect(m_grid, &DataGrid::BeforeColUpdate, this, &frmEntradas::grdRegistro_BeforeColUpdate);
    connect(m_grid, &DataGrid::BeforeUpdate, this, &frmEntradas::grdRegistro_BeforeUpdate);
    connect(m_grid, &DataGrid::AfterColUpdate, this, &frmEntradas::grdRegistro_AfterColUpdate);

    // Form_Load
    m_grid->ClearFields();
    // Needs m_tabs and m_grid to exist, as it sets the tab's text and builds the columns.
    CargarRejilla();
    colocarControles();
}

frmEntradas::~frmEntradas()
{
    // The grid edits m_datos; let it go before the array does.
    m_grid->unbind();
}

// ---- openers ------------------------------------------------------------------------

void frmEntradas::registrarVentana()
{
    // The mode is read when the window is created, not when it is registered, so abrir must set
    // ModoVentanaEntradas before calling mostrar. The second registration, under kNombreFicha, is
    // fixed to exits.
    WindowManager::instancia().registrar(kVentana, [] { return new frmEntradas(basAnimales::ModoVentanaEntradas); });
    WindowManager::instancia().registrar(QString::fromLatin1(kNombreFicha),
                                         [] { return new frmEntradas(CEntradasSalidas::Salidas); });
}

namespace {
// Shared by both menu entries. Clearing DesdeFichaAnimal keeps grdRegistro_OnAddNew from filling
// new rows with the animal record's data. A window already open in the other mode is switched in
// place; if it refuses because a row is being edited, the user is told and that window is still
// brought up, in its old mode.
frmEntradas* abrir(int modo)
{
    basAnimales::ModoVentanaEntradas = modo;
    basAnimales::DesdeFichaAnimal = false;
    auto& wm = WindowManager::instancia();
    if (auto* ya = wm.ventana<frmEntradas>(kVentana); ya && ya->modo() != modo && !ya->CambiarModo(modo))
        informar(QStringLiteral("Termine o cancele la fila que está capturando antes de cambiar de "
                                "salidas a reingresos."));
    return qobject_cast<frmEntradas*>(wm.mostrar(kVentana));
}
}  // namespace

frmEntradas* frmEntradas::mnuDaSalidas_Click()
{
    return abrir(CEntradasSalidas::Salidas);
}

frmEntradas* frmEntradas::mnuDaReingresos_Click()
{
    return abrir(CEntradasSalidas::Reingresos);
}

// Returns false, with nothing changed, while a row has unsaved edits. Asking for the current mode
// succeeds at once and keeps the rows on screen.
bool frmEntradas::CambiarModo(int modo)
{
    if (modo == m_logica.modo())
        return true;
    if (m_grid->DataChanged())
        return false;
    // The logic object must be replaced before CargarRejilla, which chooses the layout and fills
    // the lists from it. Forgetting the last date makes the first new row of the new mode start
    // from today.
    m_logica = CEntradasSalidas(modo);
    m_guardados.clear();
    m_ultimaFecha = QDate();
    CargarRejilla();
    return true;
}

// ---- layout -------------------------------------------------------------------------

void frmEntradas::CargarRejilla()
{
    // A half-typed row is never thrown away by a relayout.
    if (m_grid->DataChanged())
        return;
    if (m_logica.modo() == CEntradasSalidas::Salidas) {
        AlistarRejillaSalidas();
        m_tabs->setTabText(0, QStringLiteral("Salidas"));
    } else if (m_logica.modo() == CEntradasSalidas::Reingresos) {
        AlistarRejillaReingresos();
        m_tabs->setTabText(0, QStringLiteral("Entradas"));
    }
    basFunciones::ModificarDisenoGrid(*m_grid, ModoPantalla::EsTableta());  // the mode of this run
}

// The number of widths decides how many columns are bound to m_datos. With four widths ReDim gets
// (0, -1, 0, 3): no rows and fields 0 to 3. Columns the callers add afterwards, from index 4 on in
// that case, have no field in the array.
void frmEntradas::prepararColumnas(const QList<int>& anchos)
{
    // The bound columns are the array's; the rows typed before go with it.
    m_grid->ClearFields();
    // The grid lets go of the array before it is redimensioned, then is given it again with its
    // new shape.
    m_grid->unbind();
    // The records are keyed by bookmark and mean nothing once their rows are gone. A leftover
    // could make a new row with the same bookmark pass for one already stored, and be refused for
    // having a different animal.
    m_guardados.clear();
    m_datos.ReDim(0, -1, 0, int(anchos.size()) - 1);
    m_grid->setArray(&m_datos);
    for (int c = 0; c < anchos.size(); ++c)
        m_grid->Columns()[c].setWidth(anchos[c]);
}

void frmEntradas::AlistarRejillaSalidas()
{
    try {
        setWindowTitle(QStringLiteral("Salida de animales"));
        // Four bound fields: date, animal, reason and destination. Their order has to agree with
        // the sFecha to sDestino constants by which the checks and ValidaFila address the cells.
        prepararColumnas({1000, 1500, 1500, 1500});
        DataGridColumns& cols = m_grid->Columns();
        cols[0].setCaption(QStringLiteral("Fecha"));
        cols[0].setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
        cols[0].setHeadAlignment(dbgCenter);
        cols[1].setCaption(QStringLiteral("ID Animal"));
        cols[1].setHeadAlignment(dbgCenter);
        CargarComboGeneral(1);
        cols[2].setCaption(QStringLiteral("Motivo Salida"));
        cols[2].setHeadAlignment(dbgCenter);
        CargarComboGeneral(2);
        cols[3].setCaption(QStringLiteral("Destino/Cliente"));
        cols[3].setHeadAlignment(dbgCenter);
        cols[3].setAlignment(dbgCenter);
        CargarComboGeneral(3);

        // Weight and value lie outside the array, so their contents are supplied by
        // grdRegistro_UnboundColumnFetch, and editing them needs the special handling in
        // grdRegistro_AfterColUpdate.
        DataGridColumn& peso = cols.Add(4);
        peso.setCaption(QStringLiteral("Peso"));
        peso.setWidth(600);
        peso.setHeadAlignment(dbgCenter);
        peso.setAlignment(dbgCenter);
        peso.setVisible(true);
        DataGridColumn& valor = cols.Add(5);
        valor.setCaption(QStringLiteral("Valor Salida"));
        valor.setWidth(1200);
        valor.setHeadAlignment(dbgCenter);
        valor.setAlignment(dbgCenter);
        valor.setNumberFormat(QStringLiteral("Currency"));
        valor.setVisible(true);

        m_grid->HoldFields();
        m_grid->ReBind();
    } catch (const db::Error& e) {
        reportar(e, "AlistarRejillaSalidas");
    }
}

void frmEntradas::AlistarRejillaReingresos()
{
    try {
        setWindowTitle(QStringLiteral("Reingreso de animales"));
        // One bound field fewer than for exits, so weight and value move to columns 3 and 4. Code
        // shared by both modes therefore asks m_logica for colPeso() and colValor(). Date and
        // animal stay at 0 and 1, which is why the s constants for them are used in both modes.
        prepararColumnas({1500, 1500, 1500});
        DataGridColumns& cols = m_grid->Columns();
        cols[0].setCaption(QStringLiteral("Fecha"));
        cols[0].setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
        cols[1].setCaption(QStringLiteral("ID Animal"));
        CargarComboGeneral(1);
        cols[2].setCaption(QStringLiteral("Origen"));
        CargarComboGeneral(2);

        DataGridColumn& peso = cols.Add(3);
        peso.setCaption(QStringLiteral("Peso"));
        peso.setWidth(1000);
        peso.setVisible(true);
        DataGridColumn& valor = cols.Add(4);
        valor.setCaption(QStringLiteral("Valor"));
        valor.setWidth(1000);
        valor.setNumberFormat(QStringLiteral("Currency"));
        valor.setVisible(true);

        m_grid->HoldFields();
        m_grid->ReBind();
    } catch (const db::Error& e) {
        reportar(e, "AlistarRejillaReingresos");
    }
}

// The cell keeps the entry's id while the grid shows its text. The column must already exist, so
// the layout methods call this after prepararColumnas.
void frmEntradas::CargarComboGeneral(int col)
{
    GridValueItems& items = m_grid->Columns()[col].ValueItems();
    items.setTranslate(true);
    items.setPresentation(dbgSortedComboBox);
    // The handler's answer is obeyed: retry reads the list again.
    AtraparErrores(QStringLiteral("CargarComboGeneral"), kVentana, [&] {
        // The list is read completely before the first Add, so a read that fails leaves no partial
        // entries for a retry to duplicate.
        const CEntradasSalidas::Filas filas = m_logica.filasLista(col);
        for (const auto& [valor, texto] : filas)
            items.Add(valor, texto);
    });
}

// Makes an entry just created known to the open grid without reloading the list, so its id can be
// shown as text.
void frmEntradas::AdicionaDatosCombo(int col, qint64 valor, const QString& texto)
{
    m_grid->Columns()[col].ValueItems().Add(valor, texto);
}

// ---- grid events -------------------------------------------------------------------

void frmEntradas::grdRegistro_UnboundColumnFetch(UnboundFetchArgs& args)
{
    // Works from the row named by the bookmark, which need not be the current one. Without an
    // animal neither cell gets a value; the weight also needs the date, since it is that day's
    // weight, while the value depends on the animal alone.
    const DataGridColumns& cols = m_grid->Columns();
    const QVariant animal = cols[CEntradasSalidas::sAnimal].CellValue(args.Bookmark);
    const auto fecha = fechaDe(cols[CEntradasSalidas::sFecha].CellValue(args.Bookmark));
    const auto id = numeroDe(animal);
    if (!id)
        return;
    AtraparErrores(QStringLiteral("grdRegistro_UnboundColumnFetch"), kVentana, [&] {
        if (args.Col == m_logica.colPeso() && fecha)
            args.Value = m_logica.pesoDelDia(qint64(*id), *fecha);
        else if (args.Col == m_logica.colValor())
            args.Value = m_logica.valorAnimal(qint64(*id));
    });
}

// Fills a new row before the user types. The animal record's data is used only for exits, when
// DesdeFichaAnimal is set and a source was installed; ids of 0 or less are left blank.
void frmEntradas::grdRegistro_OnAddNew()
{
    const int fila = m_grid->Row();
    if (m_logica.modo() == CEntradasSalidas::Salidas && basAnimales::DesdeFichaAnimal && m_fuenteFicha) {
        const DatosFicha ficha = m_fuenteFicha();
        if (const auto f = fechaDe(ficha.fechaSalida))
            m_grid->setCellValue(fila, CEntradasSalidas::sFecha, *f);
        if (ficha.idAnimal > 0)
            m_grid->setCellValue(fila, CEntradasSalidas::sAnimal, ficha.idAnimal);
        if (ficha.idMotivoSalida > 0)
            m_grid->setCellValue(fila, CEntradasSalidas::sMotivo, ficha.idMotivoSalida);
    }
    // The date comes from the animal record if it gave one, else from the last row captured, else
    // from today. After a row dated 3 May, for example, the next new row starts at 3 May.
    if (vacio(m_grid->cellValue(fila, CEntradasSalidas::sFecha)))
        m_grid->setCellValue(fila, CEntradasSalidas::sFecha, m_ultimaFecha.isValid() ? m_ultimaFecha : Reloj::Hoy());
}

// Clears any pick flag left from an earlier edit of a list; otherwise text typed now would pass as
// a pick and skip its check in BeforeColUpdate.
void frmEntradas::grdRegistro_BeforeColEdit(ColEditArgs& args)
{
    if (!m_logica.tieneLista(args.ColIndex))
        return;
    m_grid->Columns()[args.ColIndex].ValueItems().setAutoDropDown(true);
    basEntrada::ComboSeleccionado = false;
}

// The flag tells the coming BeforeColUpdate that the value is a list entry. As that check is then
// skipped, the entry date rule for the chosen animal has to be applied here, provided the row
// already has a date.
void frmEntradas::grdRegistro_ComboSelect(int col)
{
    basEntrada::ComboSeleccionado = true;
    if (col != CEntradasSalidas::sAnimal || !m_logica.esValido())
        return;
    const int fila = m_grid->Row();
    const auto fecha = fechaDe(m_grid->cellValue(fila, CEntradasSalidas::sFecha));
    const auto animal = numeroDe(m_grid->Columns()[col].Value());
    if (fecha && animal)
        aplicarReglaFechaIngreso(qint64(*animal), *fecha, false);
}

// A pick is accepted unchecked and uses up the flag, so the next update is checked again. For
// other edits the check methods may rewrite the proposed value, or set m_rechazo, which becomes
// the cancel here.
void frmEntradas::grdRegistro_BeforeColUpdate(ColUpdateArgs& args)
{
    if (basEntrada::ComboSeleccionado) {
        basEntrada::ComboSeleccionado = false;
        return;
    }
    m_rechazo = false;
    if (m_logica.modo() == CEntradasSalidas::Salidas)
        ValidaSalida(args.ColIndex);
    else if (m_logica.modo() == CEntradasSalidas::Reingresos)
        ValidaReingreso(args.ColIndex);
    if (m_rechazo) {
        args.Cancel = 1;
        m_rechazo = false;
    }
}

// Last gate before the grid accepts a row: ValidaFila both checks and stores it, and a false
// result keeps the row in edit. The date is remembered even when the row is refused, and an
// unreadable one leaves the previous date in place.
void frmEntradas::grdRegistro_BeforeUpdate(CancelArgs& args)
{
    if (!m_logica.esValido())
        return;
    const bool valida = ValidaFila(CEntradasSalidas::kUltimaRequerida);
    if (const auto f = fechaDe(m_grid->cellValue(m_grid->Row(), CEntradasSalidas::sFecha)))
        m_ultimaFecha = *f;
    m_grid->setFocus();
    if (!valida) {
        args.Cancel = 1;
        m_rechazo = false;
    }
}

void frmEntradas::grdRegistro_AfterColUpdate(int col)
{
    // The weight and value cells are not fields of the row: a change to them
    // alone must still make a saved row go through the row check and save.
    if (col != m_logica.colPeso() && col != m_logica.colValor())
        return;
    const int fila = m_grid->Row();
    // A new row not yet stored is left alone; only rows already in the grid need the nudge below.
    if (m_grid->isAddNewLine(fila) || m_grid->isPendingNewRow(fila))
        return;
    // Writing the date back over itself alters no data but counts as a change to a field, so the
    // row goes through BeforeUpdate again and the new weight or value gets stored.
    m_grid->setCellValue(fila, CEntradasSalidas::sFecha, m_grid->cellValue(fila, CEntradasSalidas::sFecha));
}

// ---- cell checks -------------------------------------------------------------------

void frmEntradas::ValidaSalida(int col)
{
    switch (col) {
    case CEntradasSalidas::sFecha: validarFecha(true); break;
    case CEntradasSalidas::sAnimal:
    case CEntradasSalidas::sMotivo:
    case CEntradasSalidas::sDestino: validarTextoLista(col); break;
    case CEntradasSalidas::sPeso:
    case CEntradasSalidas::sValor: validarNumero(col); break;
    default: break;
    }
}

void frmEntradas::ValidaReingreso(int col)
{
    switch (col) {
    case CEntradasSalidas::rFecha: validarFecha(false); break;
    case CEntradasSalidas::rAnimal:
    case CEntradasSalidas::rOrigen: validarTextoLista(col); break;
    case CEntradasSalidas::rPeso:
    case CEntradasSalidas::rValor: validarNumero(col); break;
    default: break;
    }
}

// Handles text typed into a list column. Picked ids and empty cells pass, the latter being left to
// the row check. Refusals also set m_rechazo, because ValidaSalida and ValidaReingreso do not use
// the return value.
bool frmEntradas::validarTextoLista(int col)
{
    DataGridColumn& columna = m_grid->Columns()[col];
    const QVariant propuesto = columna.Value();
    if (!esTexto(propuesto) || propuesto.toString().isEmpty())
        return true;
    // The animal column takes a pick only (TextoTecleado::SoloDeLista); the
    // lists that grow take any typed text as new (NuevaEntrada).
    if (!m_logica.esListaCreciente(col)) {
        TextoTecleado::Rechazar();
        m_rechazo = true;
        return false;
    }
    const QString texto = propuesto.toString();
    if (!TextoTecleado::PreguntarCrear()) {
        m_rechazo = true;
        return false;
    }
    // A retry inserts again; past a failure the cell is refused (no number
    // to put in it).
    qint64 id = 0;
    // The new entry is stored now, ahead of the row. If the row is later dropped, nothing here
    // takes the entry out again.
    if (!AtraparErrores(m_logica.modo() == CEntradasSalidas::Salidas ? QStringLiteral("ValidaSalida")
                                                                     : QStringLiteral("ValidaReingreso"),
                        kVentana, [&] { id = m_logica.agregarALista(col, texto); })) {
        m_rechazo = true;
        return false;
    }
    // The entry joins the list before its id replaces the typed text, so the grid has a text to
    // show for that id.
    AdicionaDatosCombo(col, id, texto);
    columna.setValue(id);
    return true;
}

// Used in both modes, as the date is column 0 in each. Today is accepted, tomorrow is not.
void frmEntradas::validarFecha(bool esSalida)
{
    DataGridColumn& columna = m_grid->Columns()[CEntradasSalidas::sFecha];
    const auto fecha = fechaDe(columna.Value());
    if (!fecha) {
        informar(esSalida ? QStringLiteral("No es fecha")
                          : QStringLiteral("Debe capturar una fecha válida. Formato día/mes/año"));
        m_rechazo = true;
        return;
    }
    if (*fecha > Reloj::Hoy()) {
        informar(QStringLiteral("La fecha no puede ser mayor a hoy."));
        m_rechazo = true;
        return;
    }
    // Replaces what was typed with a real date, so later reads of the cell need no parsing. The
    // steps after this one concern exits only.
    columna.setValue(*fecha);
    if (!esSalida)
        return;
    m_ultimaFecha = *fecha;
    const auto animal = numeroDe(m_grid->cellValue(m_grid->Row(), CEntradasSalidas::sAnimal));
    if (animal)
        aplicarReglaFechaIngreso(qint64(*animal), *fecha, true);
}

// An empty cell is valid, because weight and value are optional; ValidaFila then passes them on as
// absent, not as 0. Readable text is replaced by its number.
void frmEntradas::validarNumero(int col)
{
    DataGridColumn& columna = m_grid->Columns()[col];
    const QVariant propuesto = columna.Value();
    if (vacio(propuesto))
        return;
    const auto n = numeroDe(propuesto);
    if (!n) {
        informar(QStringLiteral("Debe capturar un dato numérico."));
        m_rechazo = true;
        return;
    }
    columna.setValue(*n);
}

// When the rule returns a date, the exit precedes the animal's entry, and the exit date is moved
// to the one returned. An exit of 1 March with a returned date of 10 March becomes 10 March, after
// a warning.
void frmEntradas::aplicarReglaFechaIngreso(qint64 idAnimal, const QDate& fecha, bool enEdicion)
{
    std::optional<QDate> ingreso;
    // The rule runs inside the date check or the animal's pick: the failure
    // is theirs; a retry reads again, otherwise the rule is passed over.
    if (!AtraparErrores(enEdicion ? QStringLiteral("ValidaSalida") : QStringLiteral("grdRegistro_ComboSelect"), kVentana,
                        [&] { ingreso = m_logica.reglaFechaIngreso(idAnimal, fecha); }))
        return;
    if (!ingreso)
        return;
    Dialogos::MsgBox(QStringLiteral("La fecha de salida es anterior a la de ingreso"), Dialogos::vbExclamation);
    // In the date check the cell is still being edited, so the correction goes into the column's
    // proposed value. After an animal pick the date is another cell of the row and is written
    // directly.
    if (enEdicion) {
        m_grid->Columns()[CEntradasSalidas::sFecha].setValue(*ingreso);
        return;
    }
    m_grid->setCellValue(m_grid->Row(), CEntradasSalidas::sFecha, *ingreso);
    // The pick is still being stored: move to the date once it is.
    QTimer::singleShot(0, m_grid, [g = m_grid] { g->setCol(CEntradasSalidas::sFecha); });
}

// ---- row check and save ----------------------------------------------------------

bool frmEntradas::ValidaFila(int ultimaColumna)
{
    m_rechazo = false;
    const int fila = m_grid->Row();
    const bool salidas = m_logica.modo() == CEntradasSalidas::Salidas;
    // An exit may have no destination: the blank becomes 0 before the required columns are tested.
    if (salidas && vacio(m_grid->cellValue(fila, CEntradasSalidas::sDestino)))
        m_grid->setCellValue(fila, CEntradasSalidas::sDestino, 0);

    for (int c = 0; c <= ultimaColumna; ++c) {
        // Missing only when empty: a name of blanks or a tab is a name.
        if (!m_grid->cellText(fila, c).isEmpty())
            continue;
        // Stops at the first missing column. "Yes" drops the row's edits and "No" leaves them to
        // be completed; in both cases nothing is stored.
        const int r = Dialogos::MsgBox(QStringLiteral("Falta información columna ") + m_grid->Columns()[c].Caption()
                                           + QStringLiteral(". Quiere perder el registro que está modificando?"),
                                       Dialogos::vbYesNo);
        if (r == Dialogos::vbYes)
            m_grid->setDataChanged(false);
        m_rechazo = true;
        return false;
    }

    // A bookmark without an entry yields a default record, whose idAnimal of 0 marks a row not
    // stored yet.
    const qint64 marca = m_grid->Bookmark().toLongLong();
    CEntradasSalidas::Guardado guardado = m_guardados.value(marca);
    CEntradasSalidas::Fila datos;
    // Unreadable cells become an invalid date or id 0. Column 2 holds the reason in exits and the
    // origin in re-entries, hence the plain index. Weight and value stay optional, so an empty
    // cell remains distinct from 0.
    datos.fecha = fechaDe(m_grid->cellValue(fila, CEntradasSalidas::sFecha)).value_or(QDate());
    datos.idAnimal = qint64(numeroDe(m_grid->cellValue(fila, CEntradasSalidas::sAnimal)).value_or(0));
    datos.idLista = qint64(numeroDe(m_grid->cellValue(fila, 2)).value_or(0));
    if (salidas)
        datos.destino = qint64(numeroDe(m_grid->cellValue(fila, CEntradasSalidas::sDestino)).value_or(0));
    datos.peso = numeroDe(m_grid->cellValue(fila, m_logica.colPeso()));
    datos.valor = numeroDe(m_grid->cellValue(fila, m_logica.colValor()));

    // The date is tested again because it may not have passed through validarFecha: new rows get
    // theirs directly from the animal record or the defaults.
    if (!datos.fecha.isValid() || datos.fecha > Reloj::Hoy()) {
        informar(datos.fecha.isValid() ? QStringLiteral("La fecha no puede ser mayor a hoy.")
                                       : QStringLiteral("Debe capturar una fecha válida. Formato día/mes/año"));
        m_rechazo = true;
        return false;
    }
    // A saved row stands for its animal's event: moving it to another animal
    // would leave the first one recorded as gone (or back) by mistake.
    if (guardado.idAnimal != 0 && guardado.idAnimal != datos.idAnimal) {
        informar(QStringLiteral("Esta fila ya registró el movimiento de otro animal y no se puede cambiar de animal. "
                                "Capture el nuevo animal en una fila nueva."));
        m_rechazo = true;
        return false;
    }

    QString error;
    bool guardada = false;
    // The row's writes stand or fall together, so a retry runs them again;
    // past a failure the row is refused: no Aceptar for a row not stored.
    if (!AtraparErrores(QStringLiteral("ValidaFila"), kVentana, [&] {
            // Clears the message of a previous attempt. A database failure leaves through
            // AtraparErrores, whereas a refusal by the logic comes back as false with its reason
            // in error.
            error.clear();
            guardada = m_logica.guardar(datos, guardado, &error);
        })) {
        m_rechazo = true;
        return false;
    }
    if (!guardada) {
        Dialogos::MsgBox(error, Dialogos::vbExclamation);
        m_rechazo = true;
        return false;
    }
    // Recorded only after a successful save and before the signal, so a later edit of this row
    // starts from what was stored and is held to the same animal.
    m_guardados.insert(marca, guardado);
    emit Aceptar();
    return true;
}

// ---- closing, sizing, errors -------------------------------------------------------------

void frmEntradas::cmdCancel_Click()
{
    // The signal goes out before closing, since WA_DeleteOnClose destroys the window after
    // close().
    emit Cancelar();
    close();
}

// Closing writes nothing and asks nothing: a row still being typed goes
// with the window.
void frmEntradas::cmdApply_Click()
{
    close();
}

void frmEntradas::resizeEvent(QResizeEvent* event)
{
    // A minimized window has no useful size to lay out, so the controls keep their places until
    // the next resize.
    QWidget::resizeEvent(event);
    if (!isMinimized())
        colocarControles();
}

void frmEntradas::colocarControles()
{
    // The layout is kept in twips; the helper places in pixels.
    const auto px = [](int twips) { return twips < 0 ? twips : Twips::toPixels(twips); };
    // Negative distances skip the twips conversion, which could round a marker such as -1 to 0 and
    // turn it into a real position.
    const auto colocar = [&px](QWidget* control, int top, int left, int abajo, int derecha, QWidget* contenedor) {
        basFunciones::fnRedimensionarControl(control, px(top), px(left), px(abajo), px(derecha), contenedor);
    };
    // Order matters: the grid is sized inside m_frame, so the frame comes first, and "Cancelar" is
    // placed from the final position of "Cerrar".
    colocar(m_tabs, 120, 120, 600, 120, this);
    colocar(m_frame, 480, 240, 720, 240, this);
    colocar(m_grid, 120, 120, 120, 120, m_frame);
    colocar(m_cmdApply, -1, -1, 120, 120, this);
    // "Cancelar" rides beside "Cerrar": left where it was, a grown grid would
    // run under it.
    m_cmdCancel->move(m_cmdApply->x() - m_cmdCancel->width() - px(120), m_cmdApply->y());
}

void frmEntradas::reportar(const db::Error& e, const char* procedimiento)
{
    ControlErrores::ManejoErrores(e.number, e.description, QString::fromLatin1(procedimiento), kVentana);
}
