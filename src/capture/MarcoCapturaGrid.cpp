/*
 * Runs a capture grid from its DisenosCaptura::Diseno: it binds the table, lays out and fills the
 * columns, answers the grid's events and offers the steps of a chip read. FilaCaptura presents the
 * current row to the shared entry rules by column number. The rules refuse by raising the
 * program-wide EstadoEntrada::bCancelar, which the handlers turn into the event's Cancel;
 * basEntrada::ComboSeleccionado tells a cell update that its pick was already checked.
 * AlistarRejilla binds the recordset the row helpers depend on, and a chip read places an animal
 * with ColocarAnimal, checks it with SeleccionarAnimal and saves through ConfirmarFila.
 */
#include "capture/MarcoCapturaGrid.h"

#include "capture/ListasCaptura.h"
#include "capture/PropietariosCaptura.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/grid/basFuncionesGrillaFinca.h"
#include "entry/DialogosPartoVentana.h"
#include "entry/GuardarEntrada.h"
#include "entry/ReglasEntradaCalculadas.h"
#include "entry/ReglasEntradaSeleccion.h"
#include "entry/ReglasEntradaUtil.h"
#include "entry/VariablesEntrada.h"
#include "records/FilasEvento.h"

#include "core/ui/CajaFecha.h"
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

using ReglasEntradaUtil::EsVacio;
using ReglasEntradaUtil::Val;

// ---- FilaCaptura ------------------------------------------------------------------------------

FilaCaptura::FilaCaptura(DataGrid& grid, const DisenosCaptura::Diseno& diseno, IDialogosParto* dialogos)
    : m_g(grid), m_d(diseno), m_dialogos(dialogos)
{
}

// The bounds check behind the accessors below. A column the grid lacks, such as the -1 of a failed
// search, reads as a null value or empty text, and writes to it are dropped, so callers need not
// test first.
bool FilaCaptura::existe(int col) const
{
    return col >= 0 && col < m_g.Columns().Count();
}

QString FilaCaptura::tab() const
{
    return m_d.tab;
}

QVariant FilaCaptura::valor(int col) const
{
    return existe(col) ? m_g.Columns()[col].Value() : QVariant();
}

QString FilaCaptura::texto(int col) const
{
    return existe(col) ? m_g.Columns()[col].Text() : QString();
}

void FilaCaptura::setValor(int col, const QVariant& v)
{
    if (existe(col))
        m_g.Columns()[col].setValue(v);
}

QString FilaCaptura::titulo(int col) const
{
    return existe(col) ? m_g.Columns()[col].Caption() : QString();
}

int FilaCaptura::columnas() const
{
    return m_g.Columns().Count();
}

// Searches the grid's bound fields without regard to case and returns the first match, or -1.
// columnaDeNombre asks the design instead, so it can answer for a column that has no field.
int FilaCaptura::columnaDeCampo(const QString& campo) const
{
    for (int i = 0; i < columnas(); ++i)
        if (m_g.Columns()[i].DataField().compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int FilaCaptura::columnaDeNombre(const QString& nombre) const
{
    return m_d.columna(nombre);
}

bool FilaCaptura::esListaDesplegable(int col) const
{
    return existe(col) && m_g.Columns()[col].ValueItems().Presentation() == dbgSortedComboBox;
}

// Both the blank add line and a row begun but not yet written count as new.
bool FilaCaptura::esNueva() const
{
    return m_g.isPendingNewRow(m_g.Row()) || m_g.isAddNewLine(m_g.Row());
}

std::optional<qint64> FilaCaptura::claveGuardada() const
{
    return m_g.storedRowId(m_g.Row());
}

void FilaCaptura::agregarALista(int col, const QVariant& v, const QString& t)
{
    if (existe(col))
        m_g.Columns()[col].ValueItems().Add(v, t);
}

// Empty text comes back both for a missing column and for a value the list does not hold, so it
// cannot tell the two apart.
QString FilaCaptura::textoDeLista(int col, const QVariant& v) const
{
    if (!existe(col))
        return {};
    const auto& items = m_g.Columns()[col].ValueItems();
    const int i = items.indexOfValue(v);
    return i >= 0 ? items.Item(i).DisplayValue : QString();
}

void FilaCaptura::setBloqueada(int col, bool b)
{
    if (existe(col))
        m_g.Columns()[col].setLocked(b);
}

bool FilaCaptura::bloqueada(int col) const
{
    return existe(col) && m_g.Columns()[col].Locked();
}

void FilaCaptura::setColumnaActual(int col)
{
    m_g.setCol(col);
}

int FilaCaptura::columnaActual() const
{
    return m_g.Col();
}

int FilaCaptura::filaActual() const
{
    return m_g.Row();
}

void FilaCaptura::reenlazar()
{
    m_g.ReBind();
}

void FilaCaptura::refrescar()
{
    m_g.Refresh();
}

void FilaCaptura::darFoco()
{
    m_g.setFocus();
}

// Dialogs installed in ServiciosEntrada win over the window's own. They are asked for on each
// call, so a later installation takes effect without rebuilding the row.
IDialogosParto* FilaCaptura::dialogosParto() const
{
    if (IDialogosParto* instalados = ServiciosEntrada::dialogosParto())
        return instalados;
    return m_dialogos;
}

bool FilaCaptura::tomarGuardada(qint64 clave)
{
    return m_g.adoptStoredRow(clave);
}

// ---- MarcoCapturaGrid -------------------------------------------------------------------------

MarcoCapturaGrid::MarcoCapturaGrid(const DisenosCaptura::Diseno& diseno, QWidget* parent)
    : VentanaLector(parent), m_diseno(diseno)
{
    setObjectName(diseno.ventana);
    m_vars.modulo = diseno.ventana;
    m_vars.pasosFila = VariablesVentanaEntrada::PasosFila::Ninguno();
    m_vars.procedimientoSeleccion = QStringLiteral("grdDatos_ComboSelect");
    m_fechaActual = Reloj::Hoy();
    // -1 stands for no key remembered. grdBeforeColEdit stores the key that opens the animal cell,
    // and OnAddNew puts -1 back once a new row has its defaults.
    m_vars.iKeyAscii = -1;

    auto* l = new QVBoxLayout(this);
    m_cabecera = new QFormLayout;
    m_dpFecha = new CajaFecha(Reloj::Hoy(), this);
    m_dpFecha->setObjectName(QStringLiteral("dpFecha"));
    m_dpFecha->setCalendarPopup(true);
    m_cabecera->addRow(QStringLiteral("Fecha"), m_dpFecha);
    l->addLayout(m_cabecera);
    m_cuerpo = new QVBoxLayout;
    l->addLayout(m_cuerpo);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdDatos"));
    l->addWidget(m_grid, 1);
    l->addWidget(crearEstado());

    // The birth dialogs hold reads while they are open. An abortion dialog
    // closed by its close box leaves the chute's birth without foetal age.
    m_dialogos = std::make_unique<DialogosPartoVentana>(
        this, [this](bool abierto) { m_vars.bDialogoAbierto = abierto; },
        DialogosPartoVentana::AbortoSinAceptar::SinDatos);
    // Built after the grid and the dialogs because it works on that grid and keeps a bare pointer
    // to dialogs that m_dialogos owns.
    m_fila = std::make_unique<FilaCaptura>(*m_grid, m_diseno, m_dialogos.get());

    connect(m_grid, &DataGrid::BeforeColEdit, this, [this](ColEditArgs& a) { grdBeforeColEdit(a); });
    connect(m_grid, &DataGrid::BeforeColUpdate, this, [this](ColUpdateArgs& a) { sinLecturas([&] { grdBeforeColUpdate(a); }); });
    connect(m_grid, &DataGrid::BeforeUpdate, this, [this](CancelArgs& a) { sinLecturas([&] { grdBeforeUpdate(a); }); });
    connect(m_grid, &DataGrid::ComboSelect, this, [this](int col) { sinLecturas([&] { ComboSelect(col); }); });
    connect(m_grid, &DataGrid::OnAddNew, this, [this] { OnAddNew(); });
    connect(m_grid, &DataGrid::AfterUpdate, this, [this] { sinLecturas([&] { AfterUpdate(); }); });
    connect(m_grid, &DataGrid::UnboundColumnFetch, this, [this](UnboundFetchArgs& a) { UnboundColumnFetch(a); });
    connect(m_grid, &DataGrid::Error, this, [this](DataErrorArgs& a) { grdError(a); });
    connect(m_grid, &DataGrid::LostFocus, this, [this] { grdLostFocus(); });
}

MarcoCapturaGrid::~MarcoCapturaGrid()
{
    // The program-wide flags are the open window's; none outlives it.
    EstadoEntrada::bCancelar = false;
    basEntrada::ComboSeleccionado = false;
}

// Returns false only when the recordset could not be opened and bound. A failure while laying out
// a column or filling a list is trapped on its own and leaves the grid usable with the rest.
bool MarcoCapturaGrid::AlistarRejilla()
{
    const QString proc = m_diseno.procAlistar;
    basFunciones::ModificarDisenoGrid(*m_grid);
    const bool abierta = AtraparErrores(proc, m_diseno.ventana, [&] {
        auto ado = FarmHandles::connection();
        // The throws in this block stay within the trap: abierta comes out false and the method
        // ends before touching any column.
        if (!ado)
            throw db::Error(91, QStringLiteral("Variable de objeto no establecida: no hay una granja abierta."));
        m_rs = ado->OpenRecordset(m_diseno.sql, {}, m_diseno.tabla);
        // The rows go to the table's owner, after the window's row check and
        // saving, in the grid's transaction of the row.
        auto dueno = PropietariosCaptura::De(m_diseno.tabla);
        if (!dueno)
            throw db::Error(db::err::kInvalidObject,
                            QStringLiteral("La tabla '%1' no tiene dueño para la captura.").arg(m_diseno.tabla));
        // Has to be asked before the next line moves dueno away. The answer decides whether
        // grdBeforeUpdate applies the FilasEvento refusals to a row.
        m_filasEvento = dynamic_cast<FilasEvento*>(dueno.get()) != nullptr;
        m_grid->setDataSource(m_rs, std::move(dueno));
        m_grid->setAllowAddNew(true);
        m_grid->setAllowDelete(false);
    });
    if (!abierta || !m_rs)
        return false;
    std::vector<DisenosCaptura::Columna> orden = m_diseno.columnas;
    // Positions count the added columns too, so they are worked in ascending order: whatever
    // belongs before c.pos is in place when the column is added or addressed there.
    std::sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) { return a.pos < b.pos; });
    for (const DisenosCaptura::Columna& c : orden) {
        // One trap per column: a failure skips the rest of that column's settings, while its list
        // and the following columns are still attempted.
        AtraparErrores(proc, m_diseno.ventana, [&] {
            if (c.campo.isEmpty())
                m_grid->Columns().Add(c.pos);
            DataGridColumn& columna = m_grid->Columns()[c.pos];
            if (!c.formato.isEmpty())
                columna.setNumberFormat(c.formato);
            columna.setVisible(c.visible);
            if (c.ancho > 0)
                columna.setWidth(c.ancho);
            if (!c.caption.isEmpty())
                columna.setCaption(c.caption);
            if (c.encabezadoCentrado)
                columna.setHeadAlignment(dbgCenter);
            if (c.izquierda)
                columna.setAlignment(dbgLeft);
            columna.setLocked(c.bloqueada);
        });
        llenar(c.pos, c);
    }
    AtraparErrores(proc, m_diseno.ventana, [&] {
        m_grid->HoldFields();
        m_grid->ReBind();
    });
    m_grid->Refresh();
    return true;
}

// Chooses the fill for a column's list. The routes differ in the procedure name and step numbers
// they give the error handler; apart from the fixed list, they all end in llenarPorPasos.
void MarcoCapturaGrid::llenar(int col, const DisenosCaptura::Columna& c)
{
    using DisenosCaptura::Lista;
    switch (c.lista) {
    case Lista::Ninguna:
        return;
    case Lista::Hembras:
        CargarComboIDhembra(col, c.campoValor, c.campoTexto, c.orden);
        return;
    case Lista::EstimarPor:
        CargarComboFijo(QStringLiteral("EstimarPor"), col);
        return;
    case Lista::AnimalesSinDestete:
        // The weaning window's animal list is its female-list fill.
        llenarPorPasos(QStringLiteral("CargarComboIDhembra"), col, c, m_diseno.pasosHembras);
        return;
    default:
        break;
    }
    // The other lists go by the column's own description.
    DisenosCaptura::Diseno::PasosLista pasos = m_diseno.pasosGeneral;
    // pasos is a copy, so giving the animal list its own query step leaves the design's general
    // steps as they were.
    if (c.lista == Lista::Animales)
        pasos.consulta = m_diseno.pasoConsultaAnimales;
    llenarPorPasos(QStringLiteral("CargarComboGeneral"), col, c, pasos);
}

// Fills a list in three trapped steps: prepare the column, read the entries, add them. Each trap
// carries its own step number, and a step that fails ends the fill unless siguio() lets it go on.
void MarcoCapturaGrid::llenarPorPasos(const QString& proc, int col, const DisenosCaptura::Columna& c,
                                      const DisenosCaptura::Diseno::PasosLista& pasos)
{
    GridValueItems& lista = m_grid->Columns()[col].ValueItems();
    if (!AtraparErrores(proc, m_diseno.ventana, [&] {
            // Emptying first keeps a refill from doubling the entries. It also means that a query
            // failing afterwards leaves the list empty, not with its former entries.
            lista.Clear();
            lista.setTranslate(true);
            lista.setPresentation(dbgSortedComboBox);
        }, pasos.columna).siguio())
        return;
    ListasEntrada::Items items;
    if (!AtraparErrores(proc, m_diseno.ventana,
                        [&] { items = ListasCaptura::Items(*FarmHandles::connection()->connection(), c); },
                        pasos.consulta)
             .siguio())
        return;
    AtraparErrores(proc, m_diseno.ventana, [&] {
        for (const auto& it : items)
            lista.Add(it.valor, it.texto);
    }, pasos.filas);
}

void MarcoCapturaGrid::CargarComboIDhembra(int col, int campoValor, int campoTexto, const QString& orden)
{
    // A throwaway description built from the arguments, so a window can fill a column with females
    // whatever the design says of it.
    DisenosCaptura::Columna c;
    c.pos = col;
    c.lista = DisenosCaptura::Lista::Hembras;
    c.campoValor = campoValor;
    c.campoTexto = campoTexto;
    c.orden = orden;
    llenarPorPasos(QStringLiteral("CargarComboIDhembra"), col, c, m_diseno.pasosHembras);
}

void MarcoCapturaGrid::CargarComboGeneral(const QString& tabla, int col, int campoValor, int campoTexto, const QString& orden)
{
    DisenosCaptura::Columna c;
    c.pos = col;
    c.lista = tabla.compare(QStringLiteral("Animales"), Qt::CaseInsensitive) == 0 ? DisenosCaptura::Lista::Animales
                                                                                    : DisenosCaptura::Lista::Tabla;
    // The table name alone cannot tell which body part's findings are wanted, so a column the
    // design marks as Hallazgos keeps that kind and its parte. The kind deduced from the name
    // gives way to it.
    if (const DisenosCaptura::Columna* d = m_diseno.columnaEn(col); d && d->lista == DisenosCaptura::Lista::Hallazgos) {
        c.lista = DisenosCaptura::Lista::Hallazgos;
        c.parte = d->parte;
    }
    c.tabla = tabla;
    c.campoValor = campoValor;
    c.campoTexto = campoTexto;
    c.orden = orden;
    llenar(col, c);
}

void MarcoCapturaGrid::CargarComboFijo(const QString& lista, int col)
{
    GridValueItems& items = m_grid->Columns()[col].ValueItems();
    if (!AtraparErrores(QStringLiteral("CargarComboFijo"), m_diseno.ventana, [&] {
            items.setTranslate(true);
            items.setPresentation(dbgSortedComboBox);
        }, 1).siguio())
        return;
    // For another list name the column stays a translated, sorted drop-down with nothing added to
    // it.
    if (lista != QLatin1String("EstimarPor"))
        return;
    AtraparErrores(QStringLiteral("CargarComboFijo"), m_diseno.ventana, [&] {
        DisenosCaptura::Columna c;
        c.lista = DisenosCaptura::Lista::EstimarPor;
        for (const auto& it : ListasCaptura::Items(*FarmHandles::connection()->connection(), c))
            items.Add(it.valor, it.texto);
    }, 2);
}

void MarcoCapturaGrid::IniciarCaptura()
{
    iniciarLector([this](const QString& codigo) {
        // A failure anywhere in the chip step drops the chip without a word
        // (no box, nothing logged): the grid keeps what was written up to it
        // and the farmer reads the tag again.
        try {
            LeerChip(codigo);
        } catch (const db::Error&) {
            return;
        } catch (const std::exception&) {
            return;
        }
    });
}

// ---- the grid's handlers ----------------------------------------------------------------------

void MarcoCapturaGrid::grdBeforeColEdit(ColEditArgs& a)
{
    const int col = a.ColIndex;
    if (col < 0 || col >= m_grid->Columns().Count())
        return;
    // The limit column itself is already closed: with edicionHastaColumna at 4, columns 0 to 3 can
    // be edited and 4 onwards cannot. A negative limit closes none, and sinEdicion closes single
    // columns besides.
    if ((m_diseno.edicionHastaColumna >= 0 && col >= m_diseno.edicionHastaColumna)
        || std::find(m_diseno.sinEdicion.begin(), m_diseno.sinEdicion.end(), col) != m_diseno.sinEdicion.end()) {
        a.Cancel = -1;
        return;
    }
    DataGridColumn& columna = m_grid->Columns()[col];
    // Lifts the lock AlistarRejilla may have set from bloqueada. In this handler it is the test
    // above, not the lock, that refuses an edit.
    columna.setLocked(false);
    if (columna.ValueItems().isDropDown()) {
        columna.ValueItems().setAutoDropDown(true);
        // A mark left by an earlier pick would make the coming update skip its check, so each edit
        // of a drop-down starts without one.
        basEntrada::ComboSeleccionado = false;
    }
    if (col == m_diseno.colAnimal)
        m_vars.iKeyAscii = a.KeyAscii;
}

void MarcoCapturaGrid::grdBeforeColUpdate(ColUpdateArgs& a)
{
    using DisenosCaptura::RefrescoChip;
    // The value takes exactly one of three routes: already checked as a pick, matched to a list
    // entry and checked as that pick, or checked as a plain cell by ValidaCelda.
    if (basEntrada::ComboSeleccionado) {
        basEntrada::ComboSeleccionado = false; // the pick was checked already
    } else if (m_diseno.tecleadoEsEleccion && elegirTecleado(a.ColIndex)) {
        // Typed as the list shows it: checked as the pick it stands for.
        ComboSelect(a.ColIndex);
        // ComboSelect ran for this very update, so a mark it leaves must not be taken for a pick
        // by the next one.
        basEntrada::ComboSeleccionado = false;
    } else {
        ValidaCelda(a.ColIndex);
    }
    // The chip cell is refreshed before the refusal is looked at, so it happens for refused values
    // too. Siempre does it after any column, ColumnaAnimal only after the animal's.
    if (m_diseno.refresco == RefrescoChip::Siempre
        || (m_diseno.refresco == RefrescoChip::ColumnaAnimal && a.ColIndex == m_diseno.colAnimal))
        BuscarMicrochip();
    // The refusal passes from the shared flag to the event and the flag is lowered; left up, it
    // would also refuse the next cell.
    if (EstadoEntrada::bCancelar) {
        a.Cancel = -1;
        EstadoEntrada::bCancelar = false;
    }
    m_grid->setFocus();
}

// Turns typed text into the list entry it stands for. False means the cell was left untouched, and
// the caller falls back on ValidaCelda.
bool MarcoCapturaGrid::elegirTecleado(int col)
{
    if (col < 0 || col >= m_grid->Columns().Count())
        return false;
    DataGridColumn& columna = m_grid->Columns()[col];
    const GridValueItems& items = columna.ValueItems();
    const QVariant propuesto = columna.Value();
    // Only text in a sorted drop-down can be typed this way. A proposed value of another type,
    // such as a number, is not matched against the list.
    if (items.Presentation() != dbgSortedComboBox || propuesto.typeId() != QMetaType::QString)
        return false;
    const int i = items.uniqueIndexOfText(propuesto.toString());
    if (i < 0)
        return false;
    // The entry's value replaces the text in the cell, so ComboSelect, which runs next, finds what
    // a pick would have put there.
    m_grid->setCellValue(m_grid->Row(), col, items.pickedValue(i));
    return true;
}

void MarcoCapturaGrid::grdBeforeUpdate(CancelArgs& a)
{
    // What the entry refuses, in its words, before any rule asks or writes:
    // no row without its animal or its date, none dated after today.
    if (m_filasEvento && m_diseno.colAnimal >= 0 && m_diseno.colFecha >= 0) {
        const int fila = m_grid->Row();
        const QVariant animal = m_grid->cellValue(fila, m_diseno.colAnimal);
        // With filaPideSuAnimal an empty animal gives no reason here, and the row goes on to
        // ValidaFila instead of being refused with the entry's words.
        const QString motivo = m_diseno.filaPideSuAnimal && EsVacio(animal)
                                   ? QString()
                                   : FilasEvento::Motivo(animal, m_grid->cellValue(fila, m_diseno.colFecha));
        if (!motivo.isEmpty()) {
            Dialogos::MsgBox(motivo, Dialogos::vbOKOnly | Dialogos::vbInformation);
            a.Cancel = -1;
            m_grid->setFocus();
            return;
        }
    }
    // A check that could not run refuses the row, whatever the answer: the
    // row written unchecked could be a second one of the day.
    if (m_diseno.trampaFila) {
        // The trapped path starts with the flag lowered, so a refusal left from an earlier check
        // is not charged to this row.
        EstadoEntrada::bCancelar = false;
        if (!AtraparErrores(QStringLiteral("grdDatos_BeforeUpdate"), m_diseno.ventana, [&] { ValidaFila(); }, 4))
            EstadoEntrada::bCancelar = true;
    } else {
        ValidaFila();
    }
    if (EstadoEntrada::bCancelar) {
        a.Cancel = -1;
        // A design with filaRechazadaDejaCancelar keeps the flag up after the refusal, for whoever
        // asked for the save to see. ConfirmarFila looks at it after Update and then lowers it.
        if (!m_diseno.filaRechazadaDejaCancelar)
            EstadoEntrada::bCancelar = false;
    } else if (m_diseno.fechaDeFilaEsActual) {
        // A date that cannot be read leaves the working date as it was.
        if (const auto d = FechaDeLaFila())
            m_fechaActual = *d;
    }
    m_grid->setFocus();
}

void MarcoCapturaGrid::grdError(DataErrorArgs& a)
{
    // The grid reports only a write the file refused: the row stays
    // unsaved, so the user must hear of it.
    a.Response = 1;
}

void MarcoCapturaGrid::grdLostFocus()
{
    using DisenosCaptura::AlPerderFoco;
    // The focus loss runs on a queued call: the farm may have closed since
    // (the main window closing it under an open window). Nothing to show again.
    if (!m_rs || m_rs->State() != adodb::adStateOpen)
        return;
    switch (m_diseno.foco) {
    case AlPerderFoco::Nada:
        return;
    // Without an open dialog this falls through to the plain rebind. The test is needed because a
    // dialog can itself take the focus from the grid, and the row it was opened for must not be
    // rebound under it.
    case AlPerderFoco::ReenlazarSinDialogo:
        if (m_vars.bDialogoAbierto)
            return;
        [[fallthrough]];
    case AlPerderFoco::Reenlazar:
        // Only a grid with nothing pending: rebinding drops a row being typed.
        if (!m_grid->DataChanged() && !m_grid->EditActive())
            m_grid->ReBind();
        return;
    }
}

// ---- window hooks, the shared rules by default -------------------------------------------------

void MarcoCapturaGrid::ValidaCelda(int)
{
}

void MarcoCapturaGrid::ValidaFila()
{
    // The last argument is the index of the last column, not the count: a grid of 9 columns passes
    // 8.
    GuardarEntrada::ValidaFila(*m_fila, m_vars, m_fila->columnas() - 1);
}

void MarcoCapturaGrid::ComboSelect(int col)
{
    ReglasEntradaSeleccion::ComboSelect(*m_fila, m_vars, col);
}

void MarcoCapturaGrid::OnAddNew()
{
    using DisenosCaptura::FechaNueva;
    BuscarMicrochip();
    using SinFecha = DisenosCaptura::Diseno::SinFechaNueva;
    // Resolves to the column where beginning a row suppresses the default date, or to -1 when the
    // design names none, which turns the next test off.
    const int colSinFecha = m_diseno.sinFechaNueva == SinFecha::EnAnimal  ? m_diseno.colAnimal
                            : m_diseno.sinFechaNueva == SinFecha::EnFecha ? m_diseno.colFecha
                                                                          : -1;
    // 32 is the space key. A row begun in that column with a letter, or with no key remembered
    // (-1), leaves here without a date, while one begun with a space goes on to take it.
    if (colSinFecha >= 0 && m_grid->Col() == colSinFecha && m_vars.iKeyAscii != 32)
        return; // the row begun there by typing takes no default
    // Starts as an invalid date, so FechaNueva::Ninguna reaches the write below with nothing to
    // write. FechaActual is the working date, which grdBeforeUpdate can move: after a row of 3
    // March is accepted under fechaDeFilaEsActual, the next one starts on 3 March.
    QDate fecha;
    switch (m_diseno.fechaNueva) {
    case FechaNueva::Ninguna:
        break;
    case FechaNueva::FechaActual:
        fecha = m_fechaActual;
        break;
    case FechaNueva::Selector:
        fecha = m_dpFecha->date();
        break;
    case FechaNueva::Hoy:
        fecha = Reloj::Hoy();
        break;
    }
    if (fecha.isValid() && m_diseno.colFecha >= 0)
        m_grid->setCellValue(m_grid->Row(), m_diseno.colFecha, fecha);
    if (m_diseno.colSeleccionNueva >= 0 && m_grid->Col() == m_diseno.colSeleccionNueva)
        m_grid->selectEditorText();
    m_vars.iKeyAscii = -1;
}

// Supplies the value of a calculated column. The rule gets a way to read the other columns by name
// instead of the row itself, and when it yields nothing the cell's value is not set.
void MarcoCapturaGrid::UnboundColumnFetch(UnboundFetchArgs& a)
{
    const DisenosCaptura::Columna* c = m_diseno.columnaEn(a.Col);
    if (!c)
        return;
    const qint64 marca = a.Bookmark;
    // Reads by the bookmark of the row being fetched, which need not be the current one; using the
    // current row would repeat its results on other lines. A name the design does not know gives a
    // null value.
    const auto campo = [&](const QString& nombre) -> QVariant {
        const int col = m_diseno.columna(nombre);
        return col < 0 ? QVariant() : m_grid->Columns()[col].CellValue(marca);
    };
    if (const auto v = ReglasEntradaCalculadas::ValorCampo(m_diseno.tab, c->nombreCampo(), campo, m_vars, true,
                                                                  c->pasoCalculo))
        a.Value = *v;
}

// ---- steps of a chip read -----------------------------------------------------------------------

std::optional<AnimalLeido> MarcoCapturaGrid::ObtenerAnimal(const QString& codigo, bool soloHembras)
{
    std::optional<AnimalLeido> a;
    // No trap of its own: a failure ends the chip step (IniciarCaptura).
    a = BusquedaChip::Buscar(*FarmHandles::connection()->connection(), codigo);
    const QString otra = QStringLiteral(" Presione Aceptar para seleccionar otra orejera.");
    // The refusals go from the general to the particular, and the first one ends the search: not
    // registered, not on the farm, and a male only when the window takes females alone.
    if (!a) {
        Dialogos::MsgBox(QStringLiteral("El animal con microchip ") + codigo + QStringLiteral(" no se encuentra registrado.") + otra);
        return std::nullopt;
    }
    if (!a->presente) {
        Dialogos::MsgBox(QStringLiteral("El animal ") + a->nombre + QStringLiteral(" no se encuentra en la finca.") + otra);
        return std::nullopt;
    }
    if (soloHembras && !a->hembra) {
        Dialogos::MsgBox(QStringLiteral("El animal ") + a->nombre + QStringLiteral(" es un macho.") + otra);
        return std::nullopt;
    }
    return a;
}

// The animal of the current row, with 0 for none: no data source, no columns or an empty cell.
qint32 MarcoCapturaGrid::AnimalDeLaFila() const
{
    if (!m_grid->DataSource() || m_grid->Columns().Count() == 0)
        return 0;
    const QVariant v = m_grid->cellValue(m_grid->Row(), m_diseno.colAnimal);
    return EsVacio(v) ? 0 : qint32(std::llround(Val(v)));
}

bool MarcoCapturaGrid::EsAnimalDeLaFila(qint32 idAnimal) const
{
    // An empty row also gives 0, so without the first test an idAnimal of 0 would match a row that
    // has no animal.
    return idAnimal != 0 && AnimalDeLaFila() == idAnimal;
}

std::optional<QDate> MarcoCapturaGrid::FechaDeLaFila() const
{
    if (m_diseno.colFecha < 0)
        return std::nullopt;
    return ReglasEntradaUtil::Fecha(m_grid->cellValue(m_grid->Row(), m_diseno.colFecha));
}

bool MarcoCapturaGrid::ConfirmarFila()
{
    // Lowered before the save so an old refusal is not read as this one's, and again afterwards so
    // this one does not reach the next check. The row counts as confirmed only if Update succeeded
    // and the flag stayed down.
    EstadoEntrada::bCancelar = false;
    const bool escrita = m_grid->Update();
    const bool rechazada = !escrita || EstadoEntrada::bCancelar;
    EstadoEntrada::bCancelar = false;
    return !rechazada;
}

bool MarcoCapturaGrid::ColocarAnimal(const AnimalLeido& animal, const QDate& fecha)
{
    int fila = m_grid->Row();
    // Reuses the current row only when it is new and has no animal yet. A stored row, or a new one
    // already holding an animal, is left alone and another is begun; if the grid will not begin
    // one, nothing is placed.
    if (AnimalDeLaFila() != 0 || !(m_grid->isAddNewLine(fila) || m_grid->isPendingNewRow(fila))) {
        if (!m_grid->addNew())
            return false;
        // Beginning a row moves the current position, so the writes below need the row number read
        // again.
        fila = m_grid->Row();
    }
    // Only puts the animal in the cell. The rules of a pick are run by SeleccionarAnimal, which
    // works on the row left current here.
    m_grid->setCellValue(fila, m_diseno.colAnimal, qlonglong(animal.idAnimal));
    BuscarMicrochip();
    // An invalid fecha leaves the date cell alone, so a default that OnAddNew gave the row
    // remains.
    if (fecha.isValid() && m_diseno.colFecha >= 0)
        m_grid->setCellValue(fila, m_diseno.colFecha, fecha);
    m_grid->setCol(m_diseno.colTrasChip);
    m_grid->scrollTo(m_grid->model()->index(fila, m_diseno.colTrasChip));
    return true;
}

// Runs the checks of a hand-made pick on the animal already placed in the current row, and tells
// whether they accepted it. It goes through sinLecturas as the grid's own ComboSelect event does.
bool MarcoCapturaGrid::SeleccionarAnimal()
{
    bool aceptada = true;
    sinLecturas([&] {
        EstadoEntrada::bCancelar = false;
        ComboSelect(m_diseno.colAnimal);
        // Kept before the flag is lowered, since both the discarding of the row and the return
        // value depend on it.
        aceptada = !EstadoEntrada::bCancelar;
        // No cell update follows a synthetic pick: nothing may linger.
        EstadoEntrada::bCancelar = false;
        basEntrada::ComboSeleccionado = false;
        // A pick the checks refused would have kept the cell from taking the
        // animal: the row it made goes, so nothing refused is ever written.
        if (!aceptada && (m_grid->isPendingNewRow(m_grid->Row()) || m_grid->DataChanged()))
            m_grid->ReBind();
    });
    return aceptada;
}

// Copies the chip number of the current row's animal into the chip column. It does nothing when
// the design has no such column, the grid is unbound or the row has no animal, so callers use it
// without testing.
void MarcoCapturaGrid::BuscarMicrochip()
{
    if (m_diseno.colChip < 0 || !m_grid->DataSource())
        return;
    const qint32 id = AnimalDeLaFila();
    if (id == 0)
        return;
    AtraparErrores(QStringLiteral("BuscarMicrochip"), m_diseno.ventana, [&] {
        db::Statement st =
            FarmHandles::connection()->connection()->prepare(QStringLiteral("SELECT NumeroMicrochip FROM Animales WHERE IDAnimal = ?"));
        st.bindAll({qlonglong(id)});
        // When the animal is not found the chip cell keeps what it had; an animal without a number
        // puts the stored empty value there.
        if (st.next())
            m_grid->setCellValue(m_grid->Row(), m_diseno.colChip, st.value(0));
    }, Trampa(m_diseno.pasoBuscarMicrochip));
}
