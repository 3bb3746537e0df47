/*
 * Gives derived ledger tabs their common steps for preparing a grid and reading its current row. A
 * tab calls abrir with its query, lays the columns out with columna and lista, and closes with
 * terminarDiseno. After that, cells are reached by field name through col, valor, id and setValor,
 * so those calls do not depend on column order; validarFecha is the exception and expects the date
 * in column 0. Building a tab resets the period held by the shared frmDatos window, and abrir
 * reads the period back from there.
 */
#include "entry/CGridEmbrionLibro.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/PropietarioFilas.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridFormat.h"
#include "core/grid/basFuncionesGrilla.h"
#include "core/grid/basFuncionesGrillaFinca.h"
#include "entry/ReglasEntradaUtil.h"
#include "entry/frmDatos.h"
#include "inventory/CEmbrion.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

CGridEmbrionLibro::CGridEmbrionLibro(DataGrid& grid, frmDatos& contexto, const QString& clase)
    : m_g(grid), m_w(contexto), m_clase(clase)
{
    InicializarFechas();
}

CGridEmbrionLibro::~CGridEmbrionLibro() = default;

// Dereferences the farm's connection without a test, so the farm must be open before a tab reads
// or writes through it.
db::Connection& CGridEmbrionLibro::c() const
{
    return *FarmHandles::connection()->connection();
}

void CGridEmbrionLibro::InicializarFechas()
{
    // addMonths keeps to real days: from 31 March it goes back to the last day of February, not
    // into March.
    const QDate hoy = Reloj::Hoy();
    m_w.setFechaFinal(hoy);
    m_w.setFechaInicial(hoy.addMonths(-1));
}

bool CGridEmbrionLibro::abrir(const QString& sql, const QString& tablaBase, std::shared_ptr<PropietarioFilas> filas,
                              const QString& procedimiento)
{
    m_w.ConfigurarVisibilidadFechas();
    std::shared_ptr<adodb::Recordset> rs;
    // The query is opened before the grid is touched, so a failure leaves the previous columns and
    // rows in place.
    if (!AtraparErrores(procedimiento, m_clase, [&] {
            rs = FarmHandles::connection()->OpenRecordset(sql, {m_w.FechaInicial(), m_w.FechaFinal()}, tablaBase);
        }, 2))
        return false;
    m_g.ClearFields();
    // Removing a column moves the others down, hence index 0 each time until none is left.
    while (m_g.Columns().Count() > 0)
        m_g.Columns().Remove(0);
    m_g.setDataSource(rs, std::move(filas));
    return true;
}

// Last step of a layout: captions, widths and lists must be set by now, and HoldFields comes
// before ReBind so that the rebind keeps them.
void CGridEmbrionLibro::terminarDiseno()
{
    m_g.HoldFields();
    m_g.ReBind();
}

// An empty caption or a width of 0 or less leaves that setting as it was. The column is returned
// so that the caller can chain further settings; pos must be an existing column.
DataGridColumn& CGridEmbrionLibro::columna(int pos, const QString& caption, int ancho)
{
    DataGridColumn& c = m_g.Columns()[pos];
    if (!caption.isEmpty())
        c.setCaption(caption);
    if (ancho > 0)
        c.setWidth(ancho);
    c.setHeadAlignment(dbgCenter);
    return c;
}

// The presentation passed here is the one esLista tests for.
void CGridEmbrionLibro::lista(int col, const QString& tabla, const QString& valor, const QString& texto, int ancho,
                              const QString& condicion)
{
    basFunciones::CargarComboColumnaGrilla(m_g, col, tabla, valor, texto, ancho, condicion, QString(), QString(), 0,
                                           dbgSortedComboBox);
}

// Compares field names without regard to case and gives -1 when the query did not select the
// field.
int CGridEmbrionLibro::col(const QString& campo) const
{
    for (int i = 0; i < m_g.Columns().Count(); ++i)
        if (m_g.Columns()[i].DataField().compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A field that is not in the grid reads as an invalid QVariant instead of failing, so a misspelt
// name looks like an empty cell.
QVariant CGridEmbrionLibro::valor(const QString& campo) const
{
    const int i = col(campo);
    return i >= 0 ? m_g.Columns()[i].Value() : QVariant();
}

// The conversion to qint64 drops any fraction; callers take a result of 0 or less as no record
// chosen.
qint64 CGridEmbrionLibro::id(const QString& campo) const
{
    return qint64(ReglasEntradaUtil::Val(valor(campo)));
}

// Does nothing when the grid lacks the field, so a shared handler can write "Modificado" without
// knowing the tab's columns.
void CGridEmbrionLibro::setValor(const QString& campo, const QVariant& v)
{
    const int i = col(campo);
    if (i >= 0)
        m_g.Columns()[i].setValue(v);
}

// The range test also covers the -1 that col returns for a field it does not find.
bool CGridEmbrionLibro::esLista(int c) const
{
    return c >= 0 && c < m_g.Columns().Count() && m_g.Columns()[c].ValueItems().Presentation() == dbgSortedComboBox;
}

bool CGridEmbrionLibro::validarFecha()
{
    if (!basFunciones::ValidarFechaCompletaGrid(m_g, 0))
        return false;
    // A date column takes the day, shown in its own format.
    if (const auto dia = ReglasEntradaUtil::Fecha(m_g.Columns()[0].Value()))
        m_g.Columns()[0].setValue(*dia);
    return true;
}

// Overwrites whatever the cell holds, so it belongs to new rows: on a stored one it would change
// the row's identity.
void CGridEmbrionLibro::nuevaGuid(const QString& campo)
{
    setValor(campo, basFunciones::GenerarGuid(false, true));
}

void CGridEmbrionLibro::BeforeColEdit(ColEditArgs&)
{
    // On the empty line the row is not made yet: its write stamps it.
    if (m_g.isAddNewLine(m_g.Row()))
        return;
    try {
        setValor(QStringLiteral("Modificado"), Reloj::Ahora());
    } catch (...) {
        // the stamp is a courtesy; the write stamps the row anyway
    }
}

void CGridEmbrionLibro::Error(DataErrorArgs& a)
{
    // This code is answered by building the whole grid again through the derived tab's
    // AlistarRejilla; the string only satisfies its signature. Other codes pass through untouched.
    if (a.DataError == 32) {
        QString sql;
        AlistarRejilla(sql);
    }
}

void CGridEmbrionLibro::mostrarErrores(const QString& encabezado, const QString& lineas)
{
    if (!lineas.isEmpty())
        Dialogos::MsgBox(encabezado + kCrLf + kCrLf + lineas);
}

// Shows the box even for an empty text, unlike mostrarErrores, so the caller tests for lines
// first.
void CGridEmbrionLibro::mostrarErrorDatos(const QString& lineas)
{
    Dialogos::MsgBox(lineas, Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Error en los datos"));
}
