// frmAnimal: the location, health, past-event and measurement grids.

#include "animals/frmAnimal.h"
#include "animals/ControlesAnimal.h"

#include "animals/GraficosAnimal.h"
#include "animals/ResumenParto.h"
#include "records/basAnimales.h"
#include "animals/frmAnimalRef.h"
#include "core/ui/ChartControl.h"
#include "core/ui/Espera.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/frmInforme.h"
#include "animals/frmTrazabilidad.h"
#include "animals/basDialogosAnimal.h"
#include "animals/frmRazas.h"
#include "animals/frmValorActual.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/VariablesGlobales.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Values.h"
#include "core/grid/DataGrid.h"
#include "core/grid/DataGridColumn.h"
#include "core/grid/GridEvents.h"
#include "core/grid/GridValueItems.h"
#include "core/ui/SelectorFecha.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmGraficas.h"
#include "records/CParto.h"
#include "records/basDatosRegistros.h"
#include "records/frmCriasCandidatas.h"

#include <QApplication>
#include <QUrl>
#include <QMdiSubWindow>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

using namespace FichaAnimal;
using namespace ControlesAnimal;

// ---- the location grid ---------------------------------------------------------------------

QWidget* frmAnimal::construirLocaliza()
{
    // The grid's events split the work of this tab: BeforeColUpdate checks and normalises one
    // date, BeforeUpdate validates the whole stay and writes it, and BeforeDelete removes it from
    // the database before the grid drops the row. Setting args.Cancel in a handler refuses that
    // action.
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("picHistoria3"));
    auto* v = new QVBoxLayout(p);
    m_grdLocaliza = new DataGrid(p);
    m_grdLocaliza->setObjectName(QStringLiteral("grdLocaliza"));
    v->addWidget(m_grdLocaliza);
    connect(m_grdLocaliza, &DataGrid::BeforeColUpdate, this, &frmAnimal::grdLocaliza_BeforeColUpdate);
    connect(m_grdLocaliza, &DataGrid::BeforeUpdate, this, &frmAnimal::grdLocaliza_BeforeUpdate);
    connect(m_grdLocaliza, &DataGrid::BeforeDelete, this, &frmAnimal::grdLocaliza_BeforeDelete);
    // Moving to another cell disarms the flag that grdLocaliza_BeforeUpdate sets after reopening a
    // stay, so a repeated stay typed later is again answered by reopening it, not by the reload
    // with a message.
    connect(m_grdLocaliza, &DataGrid::RowColChange, this, [this](int, int) { m_recargarLocaliza = false; });
    return p;
}

// Rebuilds the grid from the database for the animal selected in the combo. It runs when the tab
// is laid out and again from grdLocaliza_BeforeUpdate, so whatever was typed and not stored is
// lost here.
void frmAnimal::AlistaRejillaLocalizacion()
{
    const qint64 id = m_cboIdentifica->currentData().toLongLong();
    std::vector<EstanciasAnimal::Estancia> filas;
    std::vector<std::pair<qint64, QString>> potreros;
    // Both reads share one trap and assign to locals, so a retry replaces the lists instead of
    // appending to them. If the stays are read but the paddocks fail, the grid still gets its
    // rows, with no names in the list to translate the paddock numbers.
    AtraparErrores(QStringLiteral("AlistaRejillaLocalizacion"), QStringLiteral("frmAnimal"), [&] {
        filas = EstanciasAnimal::Leer(*conexion(), id);
        potreros = EstanciasAnimal::Potreros(*conexion());
    }, 2);
    m_grdLocaliza->ClearFields();
    // setArray receives the address of m_estancias, which is why the array is a member and not a
    // local. The grid is unbound before the array is resized, so it never looks at a half-filled
    // one.
    m_grdLocaliza->unbind();
    // The bounds are inclusive: three stays give rows 0 to 2, and no stays give an upper bound of
    // -1, an empty array. Columns 0 to 3 hold the paddock, the entry, the exit and the key.
    m_estancias.ReDim(0, int(filas.size()) - 1, 0, 3);
    for (int i = 0; i < int(filas.size()); ++i) {
        const auto& f = filas[size_t(i)];
        m_estancias.setValue(i, 0, f.potrero);
        m_estancias.setValue(i, 1, f.entrada);
        // A stay still open has no exit date. It goes in as an empty QVariant and not as an
        // invalid QDate, so the cell is blank.
        m_estancias.setValue(i, 2, f.salida.isValid() ? QVariant(f.salida) : QVariant());
        m_estancias.setValue(i, 3, f.clave);
    }
    m_grdLocaliza->setArray(&m_estancias);
    m_grdLocaliza->setAllowAddNew(true);
    m_grdLocaliza->setAllowDelete(true);
    m_grdLocaliza->setAllowUpdate(true);
    DataGridColumns& cols = m_grdLocaliza->Columns();
    cols[0].setCaption(QStringLiteral("Potrero"));
    cols[0].setWidth(2000);
    // The cell keeps the paddock's number and the list only translates it to a name on screen.
    // grdLocaliza_BeforeUpdate relies on this when it reads column 0 as an integer.
    GridValueItems& items = cols[0].ValueItems();
    items.Clear();
    items.setTranslate(true);
    items.setPresentation(dbgComboBox);
    for (const auto& [numero, nombre] : potreros)
        items.Add(numero, nombre);
    cols[1].setCaption(QStringLiteral("Fecha Entrada"));
    cols[2].setCaption(QStringLiteral("Fecha Salida"));
    // The dates keep the grid's own width.
    for (int c : {1, 2})
        cols[c].setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
    // The key stays in the row though hidden: the row handlers read it from here. A row being
    // added has none, which reads as 0 and marks it as not yet stored.
    cols[3].setVisible(false);
}

void frmAnimal::grdLocaliza_BeforeColUpdate(ColUpdateArgs& args)
{
    // Only the two dates are checked here. The paddock comes from its list and the key is not
    // visible; the stay as a whole is judged later, in grdLocaliza_BeforeUpdate.
    if (args.ColIndex != 1 && args.ColIndex != 2)
        return;
    DataGridColumn& col = m_grdLocaliza->Columns()[args.ColIndex];
    const MedicionesAnimal::Celda celda = EstanciasAnimal::ValidarCelda(args.ColIndex, col.Value());
    if (!celda.error.isEmpty()) {
        informar(celda.error);
        args.Cancel = 1;
        return;
    }
    // The checked value replaces what was typed, so the cell holds the form that ValidarCelda
    // returns and not the raw text.
    col.setValue(celda.valor);
}

// Writes the stay of the current row. A successful write returns from inside the try; the code
// after the catch is reached only for a duplicate key on a stay without an exit, and only while
// m_recargarLocaliza is not set.
void frmAnimal::grdLocaliza_BeforeUpdate(CancelArgs& args)
{
    const int fila = m_grdLocaliza->Row();
    // A cell can hold a real date, as loaded or as normalised by the cell check, or still be text.
    // Both forms end as a QDate, and one that is not valid in the exit column means the stay is
    // open.
    auto fecha = [&](int c) {
        const QVariant v = m_grdLocaliza->cellValue(fila, c);
        return v.typeId() == QMetaType::QDate ? v.toDate() : FechaDeTexto(v.toString());
    };
    EstanciasAnimal::Estancia e;
    e.clave = m_grdLocaliza->cellValue(fila, 3).toLongLong();
    e.potrero = m_grdLocaliza->cellValue(fila, 0).toLongLong();
    e.entrada = fecha(1);
    e.salida = fecha(2);
    if (const QString error = EstanciasAnimal::Validar(e); !error.isEmpty()) {
        informar(error);
        args.Cancel = 1;
        return;
    }
    const qint64 animal = m_cboIdentifica->currentData().toLongLong();
    try {
        // The key returned by Guardar goes into the hidden column at once. Without it a row just
        // added would keep key 0, the next edit would be sent as a new stay, and a deletion would
        // never reach the database.
        m_grdLocaliza->setCellValue(fila, 3, EstanciasAnimal::Guardar(*conexion(), animal, e));
        return;
    } catch (const db::Error& err) {
        // A stay typed again without an exit over the stored one of that
        // paddock and entry day reopens it, and the tab is read again with
        // nothing to tell; a second such failure before the farmer moves
        // reloads the grid and tells it. Any other failure is told: the
        // repair answers only the one it is for.
        const bool repetida = !e.salida.isValid() && err.number == db::err::kDuplicateKey;
        const QString mensaje = QStringLiteral("No se pudo guardar la estancia: ") + err.description;
        // For example, the first repeated stay finds the flag false, is reopened below and leaves
        // the flag true. A second one before any RowColChange enters here: the grid is read again
        // and the message shown, with no second repair.
        if (repetida && m_recargarLocaliza) {
            AlistaRejillaLocalizacion();
            informar(mensaje, Dialogos::vbExclamation);
            return;
        }
        if (!repetida) {
            informar(mensaje, Dialogos::vbExclamation);
            args.Cancel = 1;
            return;
        }
    }
    // The repair is step 3 of the grid's error trap: retry reopens again,
    // going on reads the tab again as after a repair, leaving ends the trap
    // with the grid's own message.
    const ResultadoPaso reparada = AtraparErrores(
        QStringLiteral("grdLocaliza_Error"), QStringLiteral("frmAnimal"),
        [&] { EstanciasAnimal::Reabrir(*conexion(), animal, e); }, 3);
    if (!reparada.siguio()) {
        informar(QStringLiteral("No se pudo guardar la estancia: ") + reparada.descripcion, Dialogos::vbExclamation);
        args.Cancel = 1;
        return;
    }
    // Selecting the current tab again reloads its grid, so the reopened stay appears as stored.
    // The flag is set after that and not before, because a RowColChange raised during the reload
    // would clear it.
    seleccionarPestana(m_tabs->currentIndex());
    m_recargarLocaliza = true;
}

void frmAnimal::grdLocaliza_BeforeDelete(CancelArgs& args)
{
    // A key of 0 means the row was never written, so there is nothing to remove from the database
    // and the grid may drop it on its own.
    const qint64 clave = m_grdLocaliza->cellValue(m_grdLocaliza->Row(), 3).toLongLong();
    if (clave <= 0)
        return;
    // A failure cancels the deletion with no message: nothing was deleted.
    try {
        EstanciasAnimal::Borrar(*conexion(), clave);
    } catch (const db::Error&) {
        args.Cancel = 1;
    }
}

// ---- the health, ultrasound and fertility grid ---------------------------------------------

QWidget* frmAnimal::construirSalud()
{
    // One grid serves the preventive, curative, fertility and ultrasound tables.
    // AlistaRejillaSalud chooses which, and the four handlers connected here stay the same: they
    // act on whatever m_tipoSalud says at that moment.
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("picHistoria4"));
    auto* v = new QVBoxLayout(p);
    m_grdDatos = new DataGrid(p);
    m_grdDatos->setObjectName(QStringLiteral("grdDatos"));
    v->addWidget(m_grdDatos);
    m_cmdGrafSalud = new QPushButton(QStringLiteral("Gráfico Salud"), p);
    m_cmdGrafSalud->setObjectName(QStringLiteral("cmdGrafSalud"));
    connect(m_cmdGrafSalud, &QPushButton::clicked, this, &frmAnimal::cmdGrafSalud_Click);
    v->addWidget(m_cmdGrafSalud, 0, Qt::AlignLeft);
    connect(m_grdDatos, &DataGrid::BeforeColUpdate, this, &frmAnimal::grdDatos_BeforeColUpdate);
    connect(m_grdDatos, &DataGrid::BeforeUpdate, this, &frmAnimal::grdDatos_BeforeUpdate);
    connect(m_grdDatos, &DataGrid::BeforeDelete, this, &frmAnimal::grdDatos_BeforeDelete);
    connect(m_grdDatos, &DataGrid::ButtonClick, this, &frmAnimal::grdDatos_ButtonClick);
    return p;
}

namespace {

// Propia means that the column has no alignment of its own to impose. The callers test for it and
// leave the grid's setting alone, so the general alignment at the end is only a fallback that
// keeps the function total.
int alineacion(SaludAnimal::Alineacion a)
{
    switch (a) {
    case SaludAnimal::Alineacion::Izquierda: return dbgLeft;
    case SaludAnimal::Alineacion::Derecha: return dbgRight;
    case SaludAnimal::Alineacion::Centro: return dbgCenter;
    case SaludAnimal::Alineacion::Propia: break;
    }
    return dbgGeneral;
}

}  // namespace

// Lays the grid out from the column descriptions of the given kind. Grid column 0 is the hidden
// key, so description c sits in grid column c + 1; the handlers undo or apply this shift, and a
// change to it must be made in them too.
void frmAnimal::AlistaRejillaSalud(SaludAnimal::Tipo tipo)
{
    using SaludAnimal::Tipo;
    // The kind is stored for the handlers, which pass it to the validation, save and delete calls.
    // It has to match the rows in the grid, or a key from one table would be used against another.
    m_tipoSalud = tipo;
    m_tablaRejilla = SaludAnimal::ClaveRejilla(tipo);
    // The health chart is offered beside every grid of the panel but the
    // ultrasound measurements.
    m_cmdGrafSalud->setVisible(tipo != Tipo::Ultrasonido);
    const qint64 id = m_cboIdentifica->currentData().toLongLong();
    const auto& columnas = SaludAnimal::Columnas(tipo);
    std::vector<SaludAnimal::Fila> filas;
    // A list that could not be read stays empty or as it was before the failure, and its column is
    // still laid out. Its stored values then find no text to be translated into.
    SaludAnimal::Lista tratamientos, activos, diagnosticos, cuentas;
    const QString rutina = tipo == Tipo::Preventiva      ? QStringLiteral("AlistaRejillaSaludPreventiva")
                           : tipo == Tipo::Curativa      ? QStringLiteral("AlistaRejillaSaludCurativa")
                           : tipo == Tipo::Fertilidad    ? QStringLiteral("AlistaRejillaFertilidad")
                                                         : QStringLiteral("AlistaRejillaMedicionUltrasonido");
    // The rows are read when the layout opens them, the lists when it fills
    // its columns; the grid is laid out whatever the answer, so it never
    // keeps the rows of another table.
    AtraparErrores(rutina, QStringLiteral("frmAnimal"), [&] { filas = SaludAnimal::Leer(*conexion(), tipo, id); }, 4);
    if (tipo == Tipo::Preventiva || tipo == Tipo::Curativa) {
        // The treatment and diagnosis lists have a loader, and a trap, of
        // their own; the layout goes on with whatever it read.
        AtraparErrores(QStringLiteral("CargarComboGeneral"), QStringLiteral("frmAnimal"), [&] {
            if (tipo == Tipo::Preventiva)
                tratamientos = SaludAnimal::Tratamientos(*conexion(), false);
            else
                diagnosticos = SaludAnimal::Diagnosticos(*conexion());
        }, 3);
        // The preventive layout already has its treatments from the trap above, while the curative
        // one read its diagnoses there and takes the treatments here. Both then need the active
        // treatments and the accounts.
        AtraparErrores(rutina, QStringLiteral("frmAnimal"), [&] {
            if (tipo == Tipo::Curativa)
                tratamientos = SaludAnimal::Tratamientos(*conexion(), false);
            activos = SaludAnimal::Tratamientos(*conexion(), true);
            cuentas = SaludAnimal::Cuentas(*conexion());
        }, 7);
    }
    m_grdDatos->ClearFields();
    m_grdDatos->unbind();
    // The column bound is the number of descriptions, not that number less one, to make room for
    // the key. Five described columns give array columns 0 to 5, with the values in 1 to 5.
    m_salud.ReDim(0, int(filas.size()) - 1, 0, int(columnas.size()));
    for (int i = 0; i < int(filas.size()); ++i) {
        const auto& f = filas[size_t(i)];
        m_salud.setValue(i, 0, f.clave);
        for (int c = 0; c < f.valores.size(); ++c)
            m_salud.setValue(i, c + 1, f.valores[c]);
    }
    m_grdDatos->setArray(&m_salud);
    // New preventive treatments come from the entry window, with their supplies.
    m_grdDatos->setAllowAddNew(tipo != Tipo::Preventiva);
    m_grdDatos->setAllowDelete(true);
    // A stored curative row is not changed here.
    m_grdDatos->setAllowUpdate(tipo != Tipo::Curativa);
    DataGridColumns& cols = m_grdDatos->Columns();
    cols[0].setVisible(false);
    for (int c = 0; c < int(columnas.size()); ++c) {
        const SaludAnimal::Columna& col = columnas[size_t(c)];
        DataGridColumn& g = cols[c + 1];
        g.setCaption(col.titulo);
        if (col.ancho > 0)
            g.setWidth(col.ancho);
        if (col.celda != SaludAnimal::Alineacion::Propia)
            g.setAlignment(alineacion(col.celda));
        if (col.encabezado != SaludAnimal::Alineacion::Propia)
            g.setHeadAlignment(alineacion(col.encabezado));
        if (col.clase == SaludAnimal::Clase::Fecha)
            g.setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
        if (col.clase != SaludAnimal::Clase::Lista)
            continue;
        // The list is chosen by the column's field name, and a name that matches none of the first
        // three gets the accounts. A new list column with other contents needs a branch of its own
        // here, or it will offer accounts.
        const SaludAnimal::Lista& lista = col.campo == QLatin1String("IDPreventiva")        ? tratamientos
                                          : col.campo == QLatin1String("Tratamiento")     ? activos
                                          : col.campo == QLatin1String("IDDiagnostico")   ? diagnosticos
                                                                                          : cuentas;
        // As with the paddocks, the cell stores the number and shows the name. Two fields get the
        // plain combo, which is not the sorted kind; the others get the sorted one.
        // grdDatos_ButtonClick later turns this presentation off for stored rows.
        GridValueItems& items = g.ValueItems();
        items.Clear();
        items.setTranslate(true);
        items.setPresentation(col.campo == QLatin1String("IDPreventiva") || col.campo == QLatin1String("IDDiagnostico")
                                  ? dbgComboBox
                                  : dbgSortedComboBox);
        g.setButton(true);
        for (const auto& [numero, nombre] : lista)
            items.Add(numero, nombre);
    }
}

void frmAnimal::grdDatos_BeforeColUpdate(ColUpdateArgs& args)
{
    // The hidden key is not validated. For the rest the index shifts back by one: grid column 3 is
    // checked by the rules of description 2. Today's date is passed in because the rules take it
    // as an argument.
    if (args.ColIndex < 1)
        return;
    DataGridColumn& col = m_grdDatos->Columns()[args.ColIndex];
    const SaludAnimal::Celda celda = SaludAnimal::ValidarCelda(m_tipoSalud, args.ColIndex - 1, col.Value(), Reloj::Hoy());
    if (!celda.error.isEmpty()) {
        informar(celda.error);
        args.Cancel = 1;
        m_grdDatos->setFocus();
        return;
    }
    col.setValue(celda.valor);
}

// Checks run in order: first that nothing required is missing, then the value of each cell, and
// only then the write. Any of them that fails cancels the update, so the row stays pending in the
// grid.
void frmAnimal::grdDatos_BeforeUpdate(CancelArgs& args)
{
    const int fila = m_grdDatos->Row();
    const int n = int(SaludAnimal::Columnas(m_tipoSalud).size());
    QVariantList valores;
    // Cells as they stand: the row's rules tell an empty cell by its class.
    for (int c = 1; c <= n; ++c)
        valores << m_grdDatos->cellValue(fila, c);
    // ColumnaFaltante gives a zero-based position among the values, or a negative number when the
    // row is complete. If it answers 2, the caption shown to the user is that of grid column 3.
    if (const int falta = SaludAnimal::ColumnaFaltante(m_tipoSalud, valores); falta >= 0) {
        args.Cancel = 1;
        const QString columna = m_grdDatos->Columns()[falta + 1].Caption();
        // The update is cancelled whatever the answer. Yes also discards the row, but from the
        // event loop, because this handler still runs inside the grid's own update; the QPointer
        // covers a grid destroyed before the timer fires. No leaves the row open to be completed.
        if (Dialogos::MsgBox(QStringLiteral("Falta información columna ") + columna
                                 + QStringLiteral(". Quiere perder el registro que está modificando?"),
                             Dialogos::vbYesNo)
            == Dialogos::vbYes)
            QTimer::singleShot(0, m_grdDatos, [g = QPointer<DataGrid>(m_grdDatos)] {
                if (g)
                    g->cancelEdit();
            });
        m_grdDatos->setFocus();
        return;
    }
    // Cells typed before a check ran are checked again as a whole row.
    for (int c = 0; c < n; ++c) {
        const SaludAnimal::Celda celda = SaludAnimal::ValidarCelda(m_tipoSalud, c, valores[c], Reloj::Hoy());
        if (!celda.error.isEmpty()) {
            informar(celda.error);
            args.Cancel = 1;
            m_grdDatos->setFocus();
            return;
        }
        // The normalised value replaces the cell's in the list, so Guardar receives checked values
        // even for cells that never went through BeforeColUpdate.
        valores[c] = celda.valor;
    }
    // A failed write goes to the central handler; a retry writes again, any
    // other answer keeps the row unwritten in the grid, never shown as stored.
    qint64 clave = 0;
    if (AtraparErrores(QStringLiteral("grdDatos_BeforeUpdate"), QStringLiteral("frmAnimal"), [&] {
            clave = SaludAnimal::Guardar(*conexion(), m_tipoSalud, m_cboIdentifica->currentData().toLongLong(),
                                         m_grdDatos->cellValue(fila, 0).toLongLong(), valores);
        })) {
        // Besides identifying the row for later edits and deletions, the key makes
        // grdDatos_ButtonClick treat it as stored from now on.
        m_grdDatos->setCellValue(fila, 0, clave);
        m_grabado = false;
    } else {
        args.Cancel = 1;
    }
    m_grdDatos->setFocus();
}

// The drop-down of a stored row's cell: its list goes plain, so that a
// stored value is not picked again from it, until the tab's layout runs
// again. A row is stored once it has its key.
void frmAnimal::grdDatos_ButtonClick(int col)
{
    // The presentation belongs to the whole column, not to one cell, so after this the list is
    // plain for the other rows too, the new row included. Column 0 is left out because it is the
    // key.
    if (col > 0 && m_grdDatos->cellValue(m_grdDatos->Row(), 0).toLongLong() > 0)
        m_grdDatos->Columns()[col].ValueItems().setPresentation(dbgNormal);
}

void frmAnimal::grdDatos_BeforeDelete(CancelArgs& args)
{
    const qint64 clave = m_grdDatos->cellValue(m_grdDatos->Row(), 0).toLongLong();
    if (clave <= 0)
        return;
    // A failed deletion goes to the central handler and deletes nothing.
    if (!AtraparErrores(QStringLiteral("grdDatos_BeforeDelete"), QStringLiteral("frmAnimal"),
                        [&] { SaludAnimal::Borrar(*conexion(), m_tipoSalud, clave, enlaces().quitarSalidaKardex); }))
        args.Cancel = 1;
}

// ---- the past-event editor -----------------------------------------------------------------

QWidget* frmAnimal::construirEditor()
{
    // The grid's rows have a parallel list, m_filasEditor, that holds them as read from the
    // database. The handlers find a row's stored state by its grid index, so both must lose the
    // same row at the same time.
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("picHistoria6"));
    auto* v = new QVBoxLayout(p);
    m_grdEditar = new DataGrid(p);
    m_grdEditar->setObjectName(QStringLiteral("grdEditar"));
    v->addWidget(m_grdEditar);
    connect(m_grdEditar, &DataGrid::BeforeColUpdate, this, &frmAnimal::grdEditar_BeforeColUpdate);
    connect(m_grdEditar, &DataGrid::AfterColEdit, this, &frmAnimal::grdEditar_AfterColEdit);
    connect(m_grdEditar, &DataGrid::BeforeUpdate, this, &frmAnimal::grdEditar_BeforeUpdate);
    connect(m_grdEditar, &DataGrid::BeforeDelete, this, &frmAnimal::grdEditar_BeforeDelete);
    connect(m_grdEditar, &DataGrid::AfterDelete, this, [this] {
        // The array row went: the rows as read follow it.
        if (m_filaBorrada >= 0 && m_filaBorrada < int(m_filasEditor.size()))
            m_filasEditor.erase(m_filasEditor.begin() + m_filaBorrada);
        // Back to no row, so an AfterDelete that was not preceded by a successful
        // grdEditar_BeforeDelete erases nothing.
        m_filaBorrada = -1;
    });
    return p;
}

bool frmAnimal::editorAbierto() const
{
    return m_paneles->currentWidget() == m_panelEditor;
}

// Opens the editor for one kind of past event within the period of one calving. Nothing on screen
// and no member changes until both reads have succeeded, so a failure leaves the panel that was
// open.
void frmAnimal::EditarDatos(const QString& tipo, int parto)
{
    using EditorEventos::Clase;
    const qint64 id = m_cboIdentifica->currentData().toLongLong();
    const EditorEventos::Diseno d = EditorEventos::DisenoDe(tipo);
    // A kind with no table has no editor, and without a selected animal there is nothing to read;
    // both end quietly.
    if (d.tabla.isEmpty() || id <= 0)
        return;
    // The services and the drying-offs are read under the hourglass.
    std::optional<CursorEspera> espera;
    if (tipo == QLatin1String("Servicios") || tipo == QLatin1String("Secado"))
        espera.emplace();
    std::vector<EditorEventos::Fila> filas;
    EditorEventos::Periodo periodo;
    // The period is read first because the second read needs it. The || stops at the first
    // failure, so the events are never read with a period that was not obtained.
    if (!AtraparErrores(QStringLiteral("EditarDatos"), QStringLiteral("frmAnimal"),
                        [&] { periodo = EditorEventos::PeriodoParto(*conexion(), id, parto); }, 2)
        || !AtraparErrores(QStringLiteral("EditarDatos"), QStringLiteral("frmAnimal"),
                           [&] { filas = EditorEventos::Leer(*conexion(), tipo, id, periodo); }, 3))
        return;
    // An empty drying-off editor opens empty; the others say there is nothing.
    if (filas.empty() && tipo != QLatin1String("Secado")) {
        informar(QStringLiteral("No hay registros para editar en esta opción."));
        m_cmdApply->setText(QStringLiteral("&Aplicar"));
        tabHistoria_Click();
        return;
    }
    // From here the handlers work on this kind and these rows. The list keeps the values as read,
    // and Guardar later receives them together with the edited ones.
    m_tipoEditor = tipo;
    m_filasEditor = filas;
    const int columnas = int(d.columnas.size());
    m_grdEditar->ClearFields();
    m_grdEditar->unbind();
    m_eventos.ReDim(0, int(filas.size()) - 1, 0, columnas - 1);
    // A stored row with fewer values than the design has columns leaves the remaining cells empty,
    // since value(k) returns an empty QVariant past the end.
    for (int i = 0; i < int(filas.size()); ++i)
        for (int k = 0; k < columnas; ++k)
            m_eventos.setValue(i, k, filas[size_t(i)].valores.value(k));
    m_grdEditar->setArray(&m_eventos);
    // A row added by hand would have no counterpart in m_filasEditor, and the row handlers refuse
    // any index outside that list.
    m_grdEditar->setAllowAddNew(false);
    m_grdEditar->setAllowDelete(true);
    m_grdEditar->setAllowUpdate(true);
    DataGridColumns& cols = m_grdEditar->Columns();
    for (int k = 0; k < columnas; ++k) {
        const EditorEventos::Columna& c = d.columnas[size_t(k)];
        DataGridColumn& g = cols[k];
        g.setCaption(c.titulo);
        g.setVisible(c.visible);
        // Weighings, wool and condition show their dates with the month's
        // name; the other editors keep the grid's own date form.
        if (c.clase == Clase::Fecha
            && (tipo == QLatin1String("Peso") || tipo == QLatin1String("Lana") || tipo == QLatin1String("Condicion")))
            g.setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
        // The stamp and the GUID are the row's own.
        g.setLocked(c.clase == Clase::Sello || c.clase == Clase::Guid);
        if (c.clase == Clase::Casilla)
            g.ValueItems().setPresentation(dbgCheckBox);
        if (c.clase == Clase::Lista) {
            GridValueItems& items = g.ValueItems();
            items.Clear();
            items.setTranslate(true);
            // Lists read from a table are sorted on screen; fixed ones keep the order in which
            // ListaDe gives them.
            items.setPresentation(EditorEventos::ListaDeTabla(tipo, k) ? dbgSortedComboBox : dbgComboBox);
            // A list read from a table traps on its own: the column keeps
            // what was read and the editor opens.
            std::vector<std::pair<QVariant, QString>> lista;
            // The sires have a loader of their own, which reads them at its step 1.
            const bool toros = EditorEventos::ListaDeToros(tipo, k);
            AtraparErrores(toros ? QStringLiteral("CargarComboIDtoroEditar")
                                 : EditorEventos::ListaDeTabla(tipo, k) ? QStringLiteral("CargarComboGeneralEditar")
                                                                        : QStringLiteral("CargarComboFijoEditar"),
                           QStringLiteral("frmAnimal"), [&] { lista = EditorEventos::ListaDe(*conexion(), tipo, k); },
                           toros ? 1 : 3);
            for (const auto& [valor, texto] : lista)
                items.Add(valor, texto);
        }
        if (c.ancho > 0)
            g.setWidth(c.ancho);
        if (c.celda != SaludAnimal::Alineacion::Propia)
            g.setAlignment(alineacion(c.celda));
        if (c.encabezado != SaludAnimal::Alineacion::Propia)
            g.setHeadAlignment(alineacion(c.encabezado));
    }
    // The panel is brought to the front only once the grid is laid out. The button's caption
    // changes with it and goes back in cerrarEditor.
    m_paneles->setCurrentWidget(m_panelEditor);
    m_cmdApply->setText(QStringLiteral("C&errar"));
}

void frmAnimal::cerrarEditor()
{
    // Update() sends the pending row through grdEditar_BeforeUpdate, which needs m_tipoEditor to
    // know where to save. That is why the kind is cleared only afterwards.
    if (m_grdEditar->DataChanged() && !m_grdEditar->Update())
        return;  // the pending row was refused: the editor stays
    m_cmdApply->setText(QStringLiteral("&Aplicar"));
    m_tipoEditor.clear();
    tabHistoria_Click();
}

// Joins the two halves of a row: the key from the list as read, as the user does not edit it, and
// the values as they now stand in the grid. For an index outside the list the key keeps its
// default.
EditorEventos::Fila frmAnimal::filaEditor(int fila) const
{
    EditorEventos::Fila f;
    if (fila >= 0 && fila < int(m_filasEditor.size()))
        f.clave = m_filasEditor[size_t(fila)].clave;
    for (int k = 0; k < m_eventos.Count(2); ++k)
        f.valores << m_grdEditar->cellValue(fila, k);
    return f;
}

void frmAnimal::grdEditar_BeforeColUpdate(ColUpdateArgs& args)
{
    DataGridColumn& col = m_grdEditar->Columns()[args.ColIndex];
    QVariant valor;
    // Validar answers twice: the returned text is the error, empty when the value is good, and the
    // normalised value comes back through the last argument.
    const QString error = EditorEventos::Validar(m_tipoEditor, args.ColIndex, col.Value(), valor);
    if (!error.isEmpty()) {
        informar(error);
        args.Cancel = 1;
        return;
    }
    col.setValue(valor);
}

// An edited cell stamps its row at once, in the first "Modificado" column.
void frmAnimal::grdEditar_AfterColEdit(int /*colIndex*/)
{
    AtraparErrores(QStringLiteral("grdEditar_AfterColEdit"), QStringLiteral("frmAnimal"), [&] {
        // The column is found by its caption because its position differs between editors. One
        // with no such column is left unstamped.
        DataGridColumns& cols = m_grdEditar->Columns();
        for (int k = 0; k < cols.Count(); ++k)
            if (cols[k].Caption() == QLatin1String("Modificado")) {
                cols[k].setValue(Reloj::Ahora());
                break;
            }
    });
}

// Saves the current row by giving Guardar both its state as read and its state on screen.
void frmAnimal::grdEditar_BeforeUpdate(CancelArgs& args)
{
    const int fila = m_grdEditar->Row();
    if (fila < 0 || fila >= int(m_filasEditor.size())) {
        args.Cancel = 1;
        return;
    }
    const EditorEventos::Fila nueva = filaEditor(fila);
    try {
        EditorEventos::Guardar(*conexion(), m_tipoEditor, m_cboIdentifica->currentData().toLongLong(), m_filasEditor[size_t(fila)],
                               nueva);
        // Done only after Guardar has returned: the new values become the stored state against
        // which the next edit of this row is saved. If Guardar throws, the list keeps the old
        // ones, which are still those in the database.
        m_filasEditor[size_t(fila)] = nueva;
        // The stamp the row now carries.
        for (int k = 0; k < m_eventos.Count(2); ++k)
            if (m_grdEditar->Columns()[k].Caption() == QLatin1String("Modificado"))
                m_grdEditar->setCellValue(fila, k, Reloj::Ahora());
    } catch (const db::Error& e) {
        informar(QStringLiteral("No se pudo guardar la fila: ") + e.description, Dialogos::vbExclamation);
        args.Cancel = 1;
    }
}

void frmAnimal::grdEditar_BeforeDelete(CancelArgs& args)
{
    const int fila = m_grdEditar->Row();
    if (fila < 0 || fila >= int(m_filasEditor.size())) {
        args.Cancel = 1;
        return;
    }
    // The row goes from the grid only once it has gone from the farm: a
    // failure the handler does not retry keeps it on screen as it is stored.
    const bool borrada = AtraparErrores(QStringLiteral("grdEditar_BeforeDelete"), QStringLiteral("frmAnimal"), [&] {
        EditorEventos::Borrar(*conexion(), m_tipoEditor, m_cboIdentifica->currentData().toLongLong(), m_filasEditor[size_t(fila)]);
    });
    // The list is not touched yet, because the grid has still to remove its own row. The index is
    // left for the AfterDelete handler, which erases the matching entry.
    if (borrada)
        m_filaBorrada = fila;
    else
        args.Cancel = 1;
}

// ---- the measurement grid ------------------------------------------------------------------

QWidget* frmAnimal::construirMediciones()
{
    // The label is shown and the chart hidden until AlistaRejillaMediciones knows whether there is
    // something to draw; from then on exactly one of them is visible.
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("picHistoria2"));
    auto* v = new QVBoxLayout(p);
    m_lblNoGraf = new QLabel(QStringLiteral("No hay datos para generar el gráfico"), p);
    m_lblNoGraf->setObjectName(QStringLiteral("LabelNoGraf"));
    v->addWidget(m_lblNoGraf);
    m_chartPerimetro = new ChartControl(p);
    m_chartPerimetro->setObjectName(QStringLiteral("ChartPerimetro"));
    m_chartPerimetro->setMinimumHeight(340);  // room for the upright age labels
    m_chartPerimetro->setVisible(false);
    v->addWidget(m_chartPerimetro, 2);
    connect(m_chartPerimetro, &ChartControl::DblClick, this, &frmAnimal::ChartPerimetro_DblClick);
    m_grdAlturaSacro = new DataGrid(p);
    m_grdAlturaSacro->setObjectName(QStringLiteral("grdAlturaSacro"));
    v->addWidget(m_grdAlturaSacro, 1);
    connect(m_grdAlturaSacro, &DataGrid::BeforeColUpdate, this, &frmAnimal::grdAlturaSacro_BeforeColUpdate);
    connect(m_grdAlturaSacro, &DataGrid::BeforeUpdate, this, &frmAnimal::grdAlturaSacro_BeforeUpdate);
    connect(m_grdAlturaSacro, &DataGrid::BeforeDelete, this, &frmAnimal::grdAlturaSacro_BeforeDelete);
    connect(m_grdAlturaSacro, &DataGrid::AfterUpdate, this, [this] { m_cmdApply->setEnabled(true); });
    return p;
}

// Loads weights, wool or perimeters into the one measurement grid, then redraws the chart. The
// kind is kept for the handlers, which use it to save and delete in the right table.
void frmAnimal::AlistaRejillaMediciones(MedicionesAnimal::Tipo tipo)
{
    using MedicionesAnimal::Tipo;
    m_tipoMedicion = tipo;
    const qint64 id = m_cboIdentifica->currentData().toLongLong();
    std::vector<MedicionesAnimal::Fila> filas;
    // Each layout traps its read under its own loader's name; past a failure
    // the grid shows no rows rather than another animal's.
    const QString loader = tipo == Tipo::Peso   ? QStringLiteral("AlistaRejillaPeso")
                           : tipo == Tipo::Lana ? QStringLiteral("AlistaRejillaLana")
                                                : QStringLiteral("AlistaRejillaPEscrotal");
    AtraparErrores(loader, QStringLiteral("frmAnimal"), [&] { filas = MedicionesAnimal::Leer(*conexion(), tipo, id); });
    // Only weights have the fourth column, the daily gain. The array therefore has columns 0 to 3
    // for them and 0 to 2 for the others, and column 3 must not be touched outside the weight
    // branches.
    const int columnas = tipo == Tipo::Peso ? 4 : 3;
    m_grdAlturaSacro->ClearFields();
    m_grdAlturaSacro->unbind();
    m_mediciones.ReDim(0, int(filas.size()) - 1, 0, columnas - 1);
    for (int i = 0; i < int(filas.size()); ++i) {
        const auto& f = filas[size_t(i)];
        m_mediciones.setValue(i, 0, f.clave);
        m_mediciones.setValue(i, 1, f.fecha);
        m_mediciones.setValue(i, 2, f.valor);
        // The gain is optional: a weighing without one leaves its cell blank, which is not the
        // same as a gain of zero.
        if (tipo == Tipo::Peso && f.ganancia)
            m_mediciones.setValue(i, 3, *f.ganancia);  // the column's pattern rounds it as it reads
    }
    m_grdAlturaSacro->setArray(&m_mediciones);
    m_grdAlturaSacro->setAllowAddNew(true);
    m_grdAlturaSacro->setAllowDelete(true);
    m_grdAlturaSacro->setAllowUpdate(true);
    DataGridColumns& cols = m_grdAlturaSacro->Columns();
    cols[0].setVisible(false);
    cols[1].setCaption(QStringLiteral("Fecha"));
    cols[1].setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
    cols[2].setCaption(MedicionesAnimal::Columna(tipo));
    // The perimeters keep the grid's own widths.
    if (tipo != Tipo::Perimetro) {
        cols[1].setWidth(1000);
        cols[2].setWidth(tipo == Tipo::Peso ? 500 : 1000);
    }
    if (tipo == Tipo::Peso) {
        cols[3].setCaption(QStringLiteral("Gan Diaria"));
        cols[3].setNumberFormat(QStringLiteral("#0.###"));
        cols[3].setWidth(1000);
        cols[3].setLocked(true);  // computed, never stored
    }
    // The chart makes its own query and does not draw from the grid's rows, so it shows what is
    // stored when the tab is laid out.
    const bool hay = GraficaMedicion(tipo);
    m_chartPerimetro->setVisible(hay);
    m_lblNoGraf->setVisible(!hay);
}

// Fills the chart for the selected animal and returns whether it should be seen. The caller uses
// the result to choose between the chart and the label that says there are no data.
bool frmAnimal::GraficaMedicion(MedicionesAnimal::Tipo tipo)
{
    using MedicionesAnimal::Tipo;
    const qint64 id = m_cboIdentifica->currentData().toLongLong();
    ContenidoGrafico& g = m_chartPerimetro->Content();
    const bool lana = tipo == Tipo::Lana;
    bool hay = false;
    // A failed read goes to the central handler; when it ends the drawing,
    // the wool chart is shown as far as it got, the other one is not.
    if (lana) {
        bool interrumpido = false;
        hay = GraficosAnimal::MachoLana(*conexion(), id, g, &interrumpido);
        if (interrumpido) {
            m_chartPerimetro->Actualizar();
            return true;
        }
    } else {
        bool interrumpido = false;
        hay = GraficosAnimal::Macho(*conexion(), id, MedicionesAnimal::Tabla(tipo), MedicionesAnimal::Columna(tipo), g,
                                    &interrumpido);
        // Something drawn before the interruption is still displayed; with nothing drawn the
        // result is false and the label takes the chart's place.
        if (interrumpido) {
            if (hay)
                m_chartPerimetro->Actualizar();
            return hay;
        }
    }
    if (!hay)
        return false;
    // The tag says which presentation is on show: "0" the line, "1" the bars.
    m_chartPerimetro->Tag = tipo == Tipo::Lana ? QStringLiteral("1") : QStringLiteral("0");
    m_chartPerimetro->Actualizar();
    return true;
}

void frmAnimal::ChartPerimetro_DblClick()
{
    // Content() is taken by reference, so the changes below act on the chart itself and Actualizar
    // shows them without reading the database again.
    ContenidoGrafico& g = m_chartPerimetro->Content();
    if (g.series.empty())
        return;
    // A tag of "0" reads as lines, so the first series turns to bars and the tag to "1"; the next
    // double click takes it back. The tag has to change along with the style, or the following
    // click would repeat the same presentation.
    const bool barras = m_chartPerimetro->Tag.trimmed().toDouble() != 0;
    g.series.front().estilo = barras ? EstiloSerie::Linea : EstiloSerie::Barra;
    g.series.front().etiquetasValor = false;
    m_chartPerimetro->Tag = barras ? QStringLiteral("0") : QStringLiteral("1");
    m_chartPerimetro->Actualizar();
}

void frmAnimal::grdAlturaSacro_BeforeColUpdate(ColUpdateArgs& args)
{
    // Only the date and the measured value are checked; column 0 is the key and column 3, where
    // there is one, is computed and locked.
    if (args.ColIndex != 1 && args.ColIndex != 2)
        return;
    DataGridColumn& col = m_grdAlturaSacro->Columns()[args.ColIndex];
    const MedicionesAnimal::Celda celda = MedicionesAnimal::ValidarCelda(args.ColIndex, col.Value());
    if (!celda.error.isEmpty()) {
        informar(celda.error);
        args.Cancel = 1;
        return;
    }
    col.setValue(celda.valor);
}

// Both cells must be filled and then readable as a date and a number before anything is written.
// Only the first empty column is reported, so a row with neither asks about the date.
void frmAnimal::grdAlturaSacro_BeforeUpdate(CancelArgs& args)
{
    const int fila = m_grdAlturaSacro->Row();
    for (int c = 1; c <= 2; ++c) {
        if (!m_grdAlturaSacro->isCellEmpty(fila, c))
            continue;
        args.Cancel = 1;
        const QString columna = m_grdAlturaSacro->Columns()[c].Caption();
        if (Dialogos::MsgBox(QStringLiteral("Falta información columna ") + columna
                                 + QStringLiteral(". Quiere perder el registro que está modificando?"),
                             Dialogos::vbYesNo)
            == Dialogos::vbYes)
            QTimer::singleShot(0, m_grdAlturaSacro, [g = QPointer<DataGrid>(m_grdAlturaSacro)] {
                if (g)
                    g->cancelEdit();
            });
        m_grdAlturaSacro->setFocus();
        return;
    }
    // The text is only the fallback. When the cell already holds a QDate that one is used, so the
    // stored day does not depend on how the column's format writes it.
    const QDate fecha = FechaDeTexto(m_grdAlturaSacro->cellText(fila, 1));
    const QVariant celdaFecha = m_grdAlturaSacro->cellValue(fila, 1);
    const QDate dia = celdaFecha.typeId() == QMetaType::QDate ? celdaFecha.toDate() : fecha;
    // Numero returns an optional, empty when the text is not a number. The check below must come
    // before *valor is read in the write.
    const auto valor = MedicionesAnimal::Numero(m_grdAlturaSacro->cellValue(fila, 2).toString());
    if (!dia.isValid() || !valor) {
        informar(!dia.isValid() ? QStringLiteral("Debe capturar una fecha válida") : QStringLiteral("Debe digitar un número"));
        args.Cancel = 1;
        return;
    }
    // A failed write goes to the central handler; a retry writes again, any
    // other answer keeps the row unwritten in the grid.
    qint64 clave = 0;
    // A new row passes key 0 and receives its own key on success, so that correcting the same row
    // again updates it and does not add another measurement.
    if (AtraparErrores(QStringLiteral("grdAlturaSacro_BeforeUpdate"), QStringLiteral("frmAnimal"), [&] {
            clave = MedicionesAnimal::Guardar(*conexion(), m_tipoMedicion, m_cboIdentifica->currentData().toLongLong(),
                                              m_grdAlturaSacro->cellValue(fila, 0).toLongLong(), dia, *valor);
        }))
        m_grdAlturaSacro->setCellValue(fila, 0, clave);
    else
        args.Cancel = 1;
}

void frmAnimal::grdAlturaSacro_BeforeDelete(CancelArgs& args)
{
    const qint64 clave = m_grdAlturaSacro->cellValue(m_grdAlturaSacro->Row(), 0).toLongLong();
    // A row without a key was never stored and simply leaves the grid. For a stored one, the
    // database deletion has to succeed first.
    if (clave <= 0)
        return;
    // A failed deletion goes to the central handler and deletes nothing.
    if (!AtraparErrores(QStringLiteral("grdAlturaSacro_BeforeDelete"), QStringLiteral("frmAnimal"),
                        [&] { MedicionesAnimal::Borrar(*conexion(), m_tipoMedicion, clave); }))
        args.Cancel = 1;
}
