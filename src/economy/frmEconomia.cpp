/*
 * Lets the user list, add and edit the farm's income or expense movements in a bound grid;
 * m_ingreso tells the two windows apart. The options, the month and year combos and the headings
 * each build a query that goes through abrir, which binds the result and has AlistarRejilla set up
 * the columns again. During editing, the chosen activity decides the concept list, and the chosen
 * concept fills the hidden item number. ValidaRegistro guards leaving the grid, writing a row and
 * accepting the window.
 */
#include "economy/frmEconomia.h"

#include "economy/CEconomia.h"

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
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/WindowManager.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace MovimientosEconomia;

namespace {

const QString kTitulo = u"Economía"_s;
const QString kModulo = u"frmEconomia"_s;

void aviso(const QString& texto)
{
    Dialogos::MsgBox(texto, Dialogos::vbOKOnly | Dialogos::vbExclamation, kTitulo);
}

}  // namespace

frmEconomia::frmEconomia(bool ingreso, const QString& nombre, const QString& titulo, QWidget* parent)
    : QWidget(parent), m_ingreso(ingreso)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    tabEconomia = new QTabBar(this);
    grdEconomia = new DataGrid(this);
    setFocusProxy(grdEconomia);  // the first key goes to the grid
    grdEconomia->setObjectName(u"grdEconomia"_s);
    cboMes = new QComboBox(this);
    cboMes->setObjectName(u"cboMes"_s);
    // The month number travels as item data, so the filter does not depend on the abbreviation
    // shown.
    for (int m = 1; m <= 12; ++m)
        cboMes->addItem(AbreviaturaMes(m), m);
    // Adding the first item selects it, so the selection is removed after filling; index -1 is
    // what ConsultarMovimientos reads as no month chosen.
    cboMes->setCurrentIndex(-1);
    cboAnno = new QComboBox(this);
    cboAnno->setObjectName(u"cboAnno"_s);
    optAllMovement = new QRadioButton(u"Consultas por Fecha"_s, this);
    optLastMonth = new QRadioButton(u"Adicionar"_s, this);
    optLastMonth->setChecked(true);
    cmdOK = new QPushButton(u"Aceptar"_s, this);
    cboMes->hide();
    cboAnno->hide();

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(tabEconomia);
    arriba->addStretch();
    arriba->addWidget(cboMes);
    arriba->addWidget(cboAnno);
    arriba->addWidget(optAllMovement);
    arriba->addWidget(optLastMonth);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(cmdOK);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addWidget(grdEconomia, 1);
    todo->addLayout(abajo);
    resize(920, 420);
    // Never narrower than 9200 twips nor lower than 2000.
    setMinimumSize(basFunciones::twipsAPixeles(9200), basFunciones::twipsAPixeles(2000));

    // clicked answers the user alone, so the setChecked above runs no query. toggled would also
    // fire for the button being switched off and query twice.
    connect(optAllMovement, &QRadioButton::clicked, this, [this] {
        cboMes->show();
        cboAnno->show();
        ConsultarMovimientos();
    });
    connect(optLastMonth, &QRadioButton::clicked, this, [this] {
        cboMes->hide();
        cboAnno->hide();
        ConsultarMovimientos();
    });
    // activated reports a choice by the user, even of the same entry, and not the index changes
    // made by code while the combos are filled.
    connect(cboMes, &QComboBox::activated, this, [this] { ConsultarMovimientos(); });
    connect(cboAnno, &QComboBox::activated, this, [this] { ConsultarMovimientos(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmEconomia::cmdOK_Click);
    connect(grdEconomia, &DataGrid::HeadClick, this, &frmEconomia::grdEconomia_HeadClick);
    connect(grdEconomia, &DataGrid::RowColChange, this, [this](int, int) { RowColChange(); });
    connect(grdEconomia, &DataGrid::AfterColEdit, this, &frmEconomia::AfterColEdit);
    connect(grdEconomia, &DataGrid::AfterColUpdate, this, &frmEconomia::AfterColUpdate);
    connect(grdEconomia, &DataGrid::BeforeUpdate, this, [this](CancelArgs& a) { BeforeUpdate(a.Cancel); });
    // Leaving the grid with a row that fails its check keeps the focus there.
    connect(grdEconomia, &DataGrid::Validate, this, [this](CancelArgs& a) {
        if (!ValidaRegistro())
            a.Cancel = -1;
    });
    // The owner's refusal or a failed write, in the window's own words.
    connect(grdEconomia, &DataGrid::Error, this, [](DataErrorArgs& a) {
        a.Response = 0;
        aviso(a.Description);
    });

    basFunciones::ModificarDisenoGrid(*grdEconomia);
    AtraparErrores(u"cargarCboAnno"_s, kModulo, [&] {
        if (auto c = FarmHandles::farmConnection())
            for (int anio : Anios(*c))
                cboAnno->addItem(QString::number(anio), anio);
    });
    cboAnno->setCurrentIndex(-1);
    // The first rows are loaded here, before PonerTab has run; that works because the tab matters
    // when a row is written, not when rows are read.
    abrir(Movimientos({m_ingreso, Modo::Apertura, {}, {}, Reloj::Hoy()}), u"Form_Load"_s);
}

void frmEconomia::PonerTab(const QString& clave)
{
    while (tabEconomia->count() > 0)
        tabEconomia->removeTab(0);
    tabEconomia->addTab(clave);
    tabEconomia->setTabData(0, clave);
}

// True only in the income window while its current tab has the key "Ingresos". The tab count is
// checked first, as the window has no tab until PonerTab runs.
bool frmEconomia::ingresoDelTab() const
{
    return m_ingreso && tabEconomia->count() > 0 && tabEconomia->tabData(tabEconomia->currentIndex()).toString() == u"Ingresos"_s;
}

void frmEconomia::ConsultarMovimientos()
{
    // A combo with nothing chosen leaves its field at the default. Hiding the combos does not
    // reset them, so an earlier month and year still go into the filter in Modo::Adicionar.
    Filtro f{m_ingreso, optLastMonth->isChecked() ? Modo::Adicionar : Modo::Consultas, {}, {}, Reloj::Hoy()};
    if (cboMes->currentIndex() >= 0)
        f.mes = cboMes->currentData().toInt();
    if (cboAnno->currentIndex() >= 0)
        f.anio = cboAnno->currentData().toInt();
    abrir(Movimientos(f), u"dtpEconomia_LostFocus"_s);
}

void frmEconomia::grdEconomia_HeadClick(int columna)
{
    // The order is looked up by the column's caption, so the titles set in AlistarRejilla are part
    // of this call. The month and year chosen are not passed on.
    abrir(Ordenada(m_ingreso, optLastMonth->isChecked(), grdEconomia->Columns()[columna].Caption(), Reloj::Hoy()),
          u"dtpEconomia_LostFocus"_s);
}

void frmEconomia::abrir(const Consulta& q, const QString& procedimiento)
{
    std::shared_ptr<adodb::Recordset> rs;
    const bool abierto = AtraparErrores(procedimiento, kModulo, [&] {
        if (auto ado = FarmHandles::connection())
            rs = ado->OpenRecordset(q.sql, q.params, u"Economia"_s);
    });
    // A failed or missing read returns before the grid is touched, so the rows already shown stay
    // in place.
    if (!abierto || !rs)
        return;
    grdEconomia->ClearFields();
    // Each recordset gets a row handler of its own, and the columns are set up again afterwards
    // because ClearFields has dropped the old layout.
    grdEconomia->setDataSource(rs, std::make_shared<CEconomia::Filas>());
    AlistarRejilla();
}

void frmEconomia::AlistarRejilla()
{
    auto& cols = grdEconomia->Columns();
    // The code below reaches columns by fixed position, so a result with fewer than eight is left
    // as it came.
    if (cols.Count() < 8)
        return;
    const char* const titulos[] = {"Fecha", "IDActividad", "Concepto", "Detalle", "Valor"};
    for (int i = 0; i < 5; ++i) {
        cols[i].setCaption(QString::fromLatin1(titulos[i]));
        cols[i].setWidth(2000);
    }
    cols[kFecha].setNumberFormat(u"dd-MMM-yyyy"_s);
    cols[kActividad].setAlignment(dbgLeft);
    cols[kActividad].setDataWidth(60);
    cols[kConcepto].setAlignment(dbgLeft);
    cols[kConcepto].setDataWidth(60);
    cols[kValor].setNumberFormat(u"Currency"_s);
    // These columns are hidden but still bound: the handlers write the income flag and the item
    // number through them.
    for (int i = kIngreso; i <= kIDTransaccion; ++i)
        cols[i].setVisible(false);
    cols[kIngreso].ValueItems().setPresentation(dbgCheckBox);

    GridValueItems& actividades = cols[kActividad].ValueItems();
    actividades.Clear();
    // The activity cell stores the id and shows the name. The concept column below does not
    // translate: its cell holds the name itself, and the matching number is stored apart in
    // kIDRubro.
    actividades.setTranslate(true);
    actividades.setValidate(true);
    actividades.setPresentation(dbgSortedComboBox);
    actividades.setAutoDropDown(true);
    // A failed read keeps what was read so far: none.
    AtraparErrores(u"CargarComboActividad"_s, kModulo, [&] {
        if (auto c = FarmHandles::farmConnection())
            for (const auto& [id, nombre] : Actividades(*c))
                actividades.Add(id, nombre);
    });
    GridValueItems& conceptos = cols[kConcepto].ValueItems();
    conceptos.Clear();
    conceptos.setTranslate(false);
    conceptos.setValidate(true);
    conceptos.setPresentation(dbgComboBox);
    conceptos.setAutoDropDown(true);
    m_conceptos.clear();
}

void frmEconomia::CargarComboDescripcion(qint64 idActividad)
{
    GridValueItems& conceptos = grdEconomia->Columns()[kConcepto].ValueItems();
    conceptos.Clear();
    // The list and m_conceptos are emptied before the read, so a failure leaves both empty and not
    // filled with another activity's concepts.
    m_conceptos.clear();
    AtraparErrores(u"CargarComboDescripcion"_s, kModulo, [&] {
        if (auto c = FarmHandles::farmConnection())
            m_conceptos = Conceptos(*c, idActividad, m_ingreso);
    });
    for (const auto& [id, nombre] : m_conceptos)
        conceptos.Add(nombre, nombre);
}

void frmEconomia::RowColChange()
{
    // The concept list belongs to the whole column, not to a row, so it is loaded again when the
    // cursor enters a concept cell, using that row's activity.
    if (grdEconomia->Col() != kConcepto)
        return;
    const int fila = grdEconomia->Row();
    // Without an activity there is nothing to choose from; the list left by the previous row must
    // go, or its concepts would be offered here.
    if (grdEconomia->cellText(fila, kActividad).isEmpty()) {
        grdEconomia->Columns()[kConcepto].ValueItems().Clear();
        m_conceptos.clear();
        return;
    }
    CargarComboDescripcion(grdEconomia->cellValue(fila, kActividad).toLongLong());
}

void frmEconomia::AfterColUpdate(int columna)
{
    // A concept belongs to one activity: another activity asks for it again.
    if (columna != kActividad)
        return;
    const int fila = grdEconomia->Row();
    // Both cells are cleared together. The number is in a hidden column, so one left behind would
    // go on pointing to the old activity's item unnoticed.
    grdEconomia->setCellValue(fila, kConcepto, QVariant());
    grdEconomia->setCellValue(fila, kIDRubro, QVariant());
}

void frmEconomia::AfterColEdit(int columna)
{
    if (columna != kConcepto)
        return;
    const int fila = grdEconomia->Row();
    // The cell gives just a name, so the number is found by comparing names. With items 7 and 9
    // both called "Sal", kIDRubro is set to 7 and then to 9. A name not in the list changes
    // nothing.
    const QString concepto = grdEconomia->cellValue(fila, kConcepto).toString();
    // Two items of one name: the later one's number stays.
    for (const auto& [id, nombre] : m_conceptos)
        if (nombre == concepto)
            grdEconomia->setCellValue(fila, kIDRubro, id);
}

bool frmEconomia::ValidaRegistro()
{
    // With no pending edit there is nothing to check, so moving through stored rows shows no
    // message.
    if (!grdEconomia->DataChanged())
        return true;
    const int fila = grdEconomia->Row();
    const auto r = MovimientosEconomia::ValidaRegistro(
        grdEconomia->cellValue(fila, kFecha), grdEconomia->cellText(fila, kActividad),
        grdEconomia->cellText(fila, kConcepto), grdEconomia->cellValue(fila, kValor), Reloj::Hoy());
    if (!r)
        return true;
    aviso(r->mensaje);
    // The cursor goes to the column that failed, after the message, so the user can correct it
    // directly.
    grdEconomia->setCol(r->columna);
    return false;
}

// A complete row pending when "Aceptar" is pressed is written first (the
// closing question would offer it for loss); one that fails its check has
// shown why and keeps the window open.
void frmEconomia::cmdOK_Click()
{
    // The order of the tests matters: an unchanged grid goes straight to closing, a failed check
    // skips the write, and a refused write keeps the window open.
    if (grdEconomia->DataChanged() && (!ValidaRegistro() || !grdEconomia->Update()))
        return;
    close();
}

void frmEconomia::BeforeUpdate(int& cancel)
{
    if (!ValidaRegistro()) {
        // The cancel arguments use -1 for true, as the Validate handler in the constructor does.
        cancel = -1;
        return;
    }
    const bool ingreso = m_ingreso ? ingresoDelTab() : false;
    // The flag is set by the window and not by the user, since its column is hidden: -1 for a row
    // written under the "Ingresos" tab, 0 in the expense window.
    grdEconomia->setCellValue(grdEconomia->Row(), kIngreso, ingreso ? -1 : 0);
}

void frmEconomia::closeEvent(QCloseEvent* e)
{
    if (grdEconomia->DataChanged()) {
        // An answer other than Yes keeps the window open with the edit still pending.
        if (Dialogos::MsgBox(u"Quiere perder el registro que está modificando?"_s, Dialogos::vbYesNo) != Dialogos::vbYes) {
            grdEconomia->setFocus();
            e->ignore();
            return;
        }
        grdEconomia->setFocus();
        // The user has agreed to lose the edit, so the grid is bound again to drop it before the
        // window closes.
        grdEconomia->ReBind();
    }
    QWidget::closeEvent(e);
}

frmEconomiaIngresos::frmEconomiaIngresos(QWidget* parent)
    : frmEconomia(true, kNombreVentana, u"Ingresos Economia"_s, parent)
{
}

frmEconomiaEgresos::frmEconomiaEgresos(QWidget* parent) : frmEconomia(false, kNombreVentana, u"Egresos Economia"_s, parent) {}

namespace ComandosEconomia {

namespace {

// Opens the window of type V through WindowManager. The static inside a template exists once per
// type, so the income and expense windows each register their factory on their first opening and
// not again.
template <class V>
frmEconomia* abrirVentana(const QString& tab)
{
    auto& wm = WindowManager::instancia();
    static const bool registrada = [&] {
        wm.registrar(V::kNombreVentana, [] { return new V; });
        return true;
    }();
    (void)registrada;
    auto* w = wm.ventana<V>(V::kNombreVentana);
    if (!w)
        return nullptr;
    // PonerTab replaces the tab, so reopening a window that still exists does not pile up tabs.
    w->PonerTab(tab);
    wm.mostrar(V::kNombreVentana);
    return w;
}

}  // namespace

frmEconomia* AbrirIngresos()
{
    // This key is the text ingresoDelTab compares; a different one here would make new income rows
    // be stored with flag 0.
    return abrirVentana<frmEconomiaIngresos>(u"Ingresos"_s);
}

frmEconomia* AbrirEgresos()
{
    return abrirVentana<frmEconomiaEgresos>(u"Egresos"_s);
}

}  // namespace ComandosEconomia
