/*
 * Enters embryo transfers and, with each one, records the recipient's service and the embryo's
 * exit from stock. Choosing the date loads the animal lists, and choosing sire and dam then loads
 * the embryo list. On save, BeforeUpdate runs revisar, then guardarServicio, then guardarSalida.
 * What those two recorded is remembered in m_escritos under the row's GUID, so that a later save
 * of the same row replaces its own records instead of adding more, and BeforeDelete can remove
 * them. That memory is emptied whenever the grid is prepared again.
 */
#include "entry/CGridTransferenciaEmbrion.h"

#include "core/AtraparErrores.h"
#include "core/CTransferenciaEmbriones.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridFormat.h"
#include "core/grid/basFuncionesGrilla.h"
#include "core/grid/basFuncionesGrillaFinca.h"
#include "entry/ReglasCalorServicio.h"
#include "entry/ReglasEntradaUtil.h"
#include "entry/frmDatos.h"
#include "inventory/CEmbrion.h"
#include "inventory/CEmbrionKardexInventario.h"
#include "inventory/CEmbrionKardexSalida.h"
#include "inventory/CKardexSalida.h"
#include "inventory/basKardexEmbrion.h"
#include "records/CCalorServicio.h"

namespace {

const QString kClase = QStringLiteral("CGridTransferenciaEmbrion");
const QString kCrLf = QStringLiteral("\r\n");
using ReglasEntradaUtil::EsVacio;
using ReglasEntradaUtil::Val;

// Embryos with no exit whose first count or entry is on or before the day.
const QString kFuenteEmbriones = QStringLiteral(
    "Embrion e LEFT JOIN (SELECT IDEmbrion, MIN(Fecha) AS fecha FROM (SELECT IDEmbrion, Fecha FROM"
    " EmbrionKardexInventario UNION ALL SELECT IDEmbrion, Fecha FROM EmbrionKardexEntrada) GROUP BY IDEmbrion) a"
    " ON a.IDEmbrion = e.IDEmbrion LEFT JOIN EmbrionKardexSalida s ON s.IDEmbrion = e.IDEmbrion");

}  // namespace

CGridTransferenciaEmbrion::CGridTransferenciaEmbrion(DataGrid& grid, frmDatos& contexto) : m_g(grid), m_w(contexto) {}

CGridTransferenciaEmbrion::~CGridTransferenciaEmbrion() = default;

// The farm's connection must already exist: it is dereferenced without a test.
db::Connection& CGridTransferenciaEmbrion::c() const
{
    return *FarmHandles::connection()->connection();
}

// Gives -1 for a field the grid does not have. The layout code uses the result directly as an
// index, so the names it asks for must be in the query.
int CGridTransferenciaEmbrion::col(const QString& campo) const
{
    for (int i = 0; i < m_g.Columns().Count(); ++i)
        if (m_g.Columns()[i].DataField().compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Takes a position, not a field name. Positions out of range, including the -1 from col, read as
// an invalid QVariant.
QVariant CGridTransferenciaEmbrion::valor(int i) const
{
    return i >= 0 && i < m_g.Columns().Count() ? m_g.Columns()[i].Value() : QVariant();
}

// Any fraction is dropped; the checks take 0 or less as nothing selected.
qint64 CGridTransferenciaEmbrion::numero(int i) const
{
    return qint64(Val(valor(i)));
}

void CGridTransferenciaEmbrion::AlistarRejilla(QString&, const QVariantList&)
{
    std::shared_ptr<adodb::Recordset> rs;
    // The condition on IDAnimal matches no row saved through this tab, since revisar demands a
    // recipient: the grid opens for new entries, not for browsing earlier ones. The old columns
    // are dropped only after the query has opened.
    if (!AtraparErrores(QStringLiteral("AlistarRejilla"), kClase, [&] {
            rs = FarmHandles::connection()->OpenRecordset(
                QStringLiteral("SELECT Fecha, IDAnimal, IDPadre, IDMadreGenetica, IDCria, EdadEmbrion, Modificado,"
                               " GuidTransferenciaEmbrion FROM TransferenciaEmbriones WHERE IDAnimal IS NULL"));
        }, 2))
        return;
    m_g.ClearFields();
    while (m_g.Columns().Count() > 0)
        m_g.Columns().Remove(0);
    m_g.setDataSource(rs, std::make_shared<CTransferenciaEmbriones::Filas>());
    // The remembered services and exits belong to rows of the previous grid, which is no longer
    // shown.
    m_escritos.clear();
    AtraparErrores(QStringLiteral("AlistarRejilla"), kClase, [&] {
        struct Ajuste {
            const char* campo;
            const char* caption;
            bool izquierda;
        };
        // Field names are plain ASCII, but the captions carry accents and are therefore read as
        // UTF-8 below.
        const Ajuste ajustes[] = {{"Fecha", "Fecha", false},
                                  {"IDAnimal", "ID Hembra Receptora", true},
                                  {"IDPadre", "ID Toro", true},
                                  {"IDMadreGenetica", "ID Madre Genética", true},
                                  {"IDCria", "ID Cría", true},
                                  {"EdadEmbrion", "Edad Embrión (Días)", true}};
        for (const Ajuste& a : ajustes) {
            DataGridColumn& c = m_g.Columns()[col(QString::fromLatin1(a.campo))];
            c.setCaption(QString::fromUtf8(a.caption));
            c.setWidth(1500);
            c.setHeadAlignment(dbgCenter);
            if (a.izquierda)
                c.setAlignment(dbgLeft);
        }
        m_g.Columns()[col(QStringLiteral("Fecha"))].setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
        m_g.Columns()[col(QStringLiteral("Modificado"))].setVisible(false);
        m_g.Columns()[col(QStringLiteral("GuidTransferenciaEmbrion"))].setVisible(false);
        // Both lists hold the farm's females: the recipient carries another
        // female's embryo.
        m_g.Columns()[kReceptora].setDistinctFrom(QStringLiteral("IDMadreGenetica"));
        m_g.Columns()[kMadre].setDistinctFrom(QStringLiteral("IDAnimal"));
        // The layout is held before the rebind so that the captions, widths and formats set above
        // are kept.
        m_g.HoldFields();
        m_g.ReBind();
    }, 4);
}

void CGridTransferenciaEmbrion::BeforeColUpdate(ColUpdateArgs& a)
{
    // Only the date drives other cells: which animals can be chosen depends on the day.
    if (a.ColIndex != kFecha)
        return;
    // No cell is refused here: a day after today is taken as typed.
    AtraparErrores(QStringLiteral("IGrid_BeforeColUpdate"), kClase, [&] {
        const auto dia = ReglasEntradaUtil::Fecha(valor(kFecha));
        // Text that is no date leaves the cell and the lists as they were; revisar refuses the row
        // later for lack of a date.
        if (!dia)
            return;
        m_g.Columns()[kFecha].setValue(*dia);
        m_w.CargarComboIDhembra(kReceptora, 0, 1, QStringLiteral("Nombre"), *dia);
        m_w.CargarComboIDtoro(kToro, 0, 1, QStringLiteral("Nombre"), *dia);
        // The genetic dam may have left the farm.
        m_w.CargarComboIDhembra(kMadre, 0, 1, QStringLiteral("Nombre"), *dia, true);
    }, 1);
}

// The embryo list waits until the row has a day, a sire and a dam. Changing the date afterwards
// does not reload it here, but revisar checks the embryo against the new day when the row is
// saved.
void CGridTransferenciaEmbrion::ComboSelect(int columna)
{
    if (columna != kToro && columna != kMadre)
        return;
    AtraparErrores(QStringLiteral("IGrid_ComboSelect"), kClase, [&] {
        const auto dia = ReglasEntradaUtil::Fecha(valor(kFecha));
        if (!dia || numero(kToro) <= 0 || numero(kMadre) <= 0)
            return;
        // The day comes from the program, never from typed text.
        const QString condicion = QStringLiteral("s.IDEmbrionKardexSalida IS NULL AND date(a.fecha) <= '%1'")
                                      .arg(dia->toString(Qt::ISODate));
        // An embryo first counted on the 5th is offered for the 5th, not for the 4th; date() drops
        // any time of day. One with neither count nor entry has a null date and is left out. The
        // name serves as both value and text, so the cell holds a name that must be turned into an
        // id before use.
        basFunciones::CargarComboColumnaGrilla(m_g, kEmbrion, kFuenteEmbriones, QStringLiteral("Nombre"),
                                               QStringLiteral("Nombre"), 1500, condicion, QStringLiteral("Nombre"),
                                               QString(), 0, dbgSortedComboBox);
    }, 1);
}

void CGridTransferenciaEmbrion::BeforeColEdit(ColEditArgs&)
{
    if (m_g.isAddNewLine(m_g.Row()))
        return;
    try {
        m_g.Columns()[col(QStringLiteral("Modificado"))].setValue(Reloj::Ahora());
    } catch (...) {
        // the write stamps the row anyway
    }
}

// What the row needs before anything is recorded; empty when it may go.
QString CGridTransferenciaEmbrion::revisar(const QDate* dia)
{
    // Each missing item adds its own line, so the user sees all of them at once. A null dia stands
    // for a missing or unreadable date.
    QString m;
    if (!dia)
        m += QStringLiteral("Debe ingresar la fecha de la transferencia.") + kCrLf;
    if (numero(kReceptora) <= 0)
        m += QStringLiteral("Debe seleccionar la hembra receptora.") + kCrLf;
    if (numero(kToro) <= 0)
        m += QStringLiteral("Debe seleccionar el toro.") + kCrLf;
    if (numero(kMadre) <= 0)
        m += QStringLiteral("Debe seleccionar la madre genética.") + kCrLf;
    // The embryo as the list names it: "ED " is another embryo than "ED".
    const QString nombre = valor(kEmbrion).toString();
    // The embryo is optional: an empty cell passes, and guardarSalida then keeps no exit for the
    // row.
    if (!nombre.isEmpty() && dia) {
        CEmbrion e(c());
        const qint64 idEmbrion = e.ObtenerIDEmbrion(nombre);
        if (idEmbrion > 0) {
            // The exit this row already recorded, left out of the search below. With own exit 12,
            // only exits with another id count as earlier use, so saving the row again is not
            // refused because of itself.
            const qint64 propia = m_escritos.value(valor(col(QStringLiteral("GuidTransferenciaEmbrion"))).toString()).salida;
            // In stock on the day as the list offers it: counted or bought
            // on or before it.
            const bool enExistencia =
                !c().scalar(QStringLiteral("SELECT 1 FROM (SELECT IDEmbrion, Fecha FROM EmbrionKardexInventario UNION ALL"
                                           " SELECT IDEmbrion, Fecha FROM EmbrionKardexEntrada) WHERE IDEmbrion = ?"
                                           " AND date(Fecha) <= ? LIMIT 1"),
                            {idEmbrion, dia->toString(Qt::ISODate)})
                     .isNull();
            if (!enExistencia) {
                m += QStringLiteral("El embrión no se encuentra disponible en la fecha ") + dia->toString(Qt::ISODate)
                     + kCrLf + QStringLiteral("Verifique la fecha de inventario o entrada de embriones.") + kCrLf;
            } else {
                // Asked only for an embryo in stock on the day, so a single embryo never brings
                // both refusals.
                const QVariant otra = c().scalar(QStringLiteral("SELECT Fecha FROM EmbrionKardexSalida WHERE IDEmbrion = ?"
                                                                " AND IDEmbrionKardexSalida <> ? LIMIT 1"),
                                                 {idEmbrion, propia});
                if (!otra.isNull())
                    m += QStringLiteral("El embrión ya fue usado en una transferencia de embriones el ")
                         + ReglasEntradaUtil::Fecha(otra).value_or(QDate()).toString(Qt::ISODate) + QStringLiteral(".")
                         + kCrLf;
            }
        }
    }
    return m;
}

void CGridTransferenciaEmbrion::BeforeUpdate(CancelArgs& a)
{
    const int colGuid = col(QStringLiteral("GuidTransferenciaEmbrion"));
    const auto dia = ReglasEntradaUtil::Fecha(valor(kFecha));
    // A missing day makes revisar return text, so past the return below dia is known to hold a
    // value and can be dereferenced.
    const QString m = revisar(dia ? &*dia : nullptr);
    if (!m.isEmpty()) {
        Dialogos::MsgBox(QStringLiteral("Error al intentar crear la transferencia de embriones: ") + kCrLf + kCrLf + m);
        a.Cancel = 1;
        return;
    }
    // A GUID is made only when the cell is empty. A new one on each save would lose the entry in
    // m_escritos, and the row's earlier service and exit would no longer be found.
    if (EsVacio(valor(colGuid)))
        m_g.Columns()[colGuid].setValue(basFunciones::GenerarGuid(false, true));
    const QString guid = valor(colGuid).toString();
    // Written in the grid's row transaction: a cancel takes all of it back,
    // so what is kept for the row changes only once the row is written.
    Escrito e = m_escritos.value(guid);
    bool seguir = true;
    // The service is recorded before the exit. Both work on the local copy e through a reference,
    // so a step that runs again sees what the previous attempt noted in it.
    const bool ok = AtraparErrores(QStringLiteral("IGrid_BeforeUpdate"), kClase, [&] {
        seguir = guardarServicio(*dia, e) && guardarSalida(*dia, e);
    }, 5);
    if (!ok || !seguir) {
        a.Cancel = 1;
        return;
    }
    m_escritos.insert(guid, e);
}

bool CGridTransferenciaEmbrion::guardarServicio(const QDate& dia, Escrito& e)
{
    const qint64 receptora = numero(kReceptora);
    CCalorServicio s(c());
    // Whether the stored service still fits the row. A new sire alone keeps it, and it is saved
    // again with the new data; moving the transfer from the 5th to the 6th, or to another
    // recipient, deletes it and records another.
    const bool mismo = !e.servicio.isEmpty() && e.receptora == receptora && e.dia == dia;
    if (!e.servicio.isEmpty() && !mismo) {
        if (!s.EliminarDesdeGuid(e.servicio))
            throw db::Error(3146, s.Error);
        // Cleared at once, so that if the new service is refused the row no longer points to the
        // deleted one.
        e.servicio.clear();
    }
    // Ids are narrowed to 32 bits here, so they must fit that range.
    s.IDAnimal = qint32(receptora);
    s.IDToro = qint32(numero(kToro));
    s.IDEmpleado = 0;
    s.Fecha = dia.toString(Qt::ISODate);
    s.Observaciones = QStringLiteral("Transferencia");
    s.EsServicio = true;
    s.IDTipoServicio = ReglasCalorServicio::kTipoTransferencia;
    // The row's own service is rewritten as it is; a new one passes the
    // service checks, and one they refuse is not stored: the transfer is
    // kept all the same.
    if (!s.Guardar(false, !mismo)) {
        // Refusing the row's own service is an error that cancels the save. For a new one
        // e.servicio stays empty, so the next save of the row tries again as if for the first
        // time.
        if (mismo)
            throw db::Error(3146, s.Error);
        return true;
    }
    if (!mismo) {
        // The GUID is read back by recipient and day. The range runs from dia up to but not
        // including the next day, so a service stored with a time of day is found as well.
        e.servicio = c().scalar(QStringLiteral("SELECT GuidCalorServicio FROM CaloresServicios WHERE IDAnimal = ?"
                                               " AND Fecha >= ? AND Fecha < ? LIMIT 1"),
                                {receptora, dia, dia.addDays(1)})
                         .toString();
        // Kept to decide, at the next save, whether the service still belongs to the same
        // recipient and day.
        e.receptora = receptora;
        e.dia = dia;
    }
    return true;
}

// Brings the embryo's exit into line with the row: removes it, rewrites it or creates it, together
// with the supply exit it is linked to.
bool CGridTransferenciaEmbrion::guardarSalida(const QDate& dia, Escrito& e)
{
    const QString nombre = valor(kEmbrion).toString();
    // Only an empty cell names no embryo: blanks are an identification too.
    const qint64 idEmbrion = nombre.isEmpty() ? 0 : CEmbrion(c()).ObtenerIDEmbrion(nombre);
    // Also reached when the embryo was cleared from a row saved before, or when its name matches
    // no embryo; an exit recorded earlier must then go.
    if (!basKardexEmbrion::EmbrionesEnKardexActivo(c()) || idEmbrion < 1) {
        quitarSalida(e);  // no exit (any more) for this row
        return true;
    }
    CEmbrionKardexSalida r(c());
    // Loading the earlier exit first keeps its id and its supply link, so the save below rewrites
    // it and does not add a second one.
    if (e.salida > 0)
        r.Init(e.salida);
    r.IDEmbrion = idEmbrion;
    r.Fecha = dia.toString(Qt::ISODate);
    r.IDCuentaKardex = kCuenta;
    r.IDMotivoSalida = kMotivo;
    // Valued at the day of the transfer from the embryo's own stock records, whereas the exit tab
    // takes the value through CKardexSalida.
    r.Valor = CEmbrionKardexInventario(c()).ObtenerValorPonderadoEnFecha(idEmbrion, dia);
    // An existing supply exit gets the new date, item and value; its remaining fields stay as
    // loaded.
    if (r.IDKardexSalida > 0) {
        CKardexSalida k(c());
        k.Init(r.IDKardexSalida);
        k.Fecha = r.Fecha;
        k.setIDElemento(basKardexEmbrion::ObtenerIDElementoDeIDEmbrion(c(), idEmbrion));
        k.Valor = r.Valor;
        if (!k.Guardar())
            throw db::Error(3146, k.Error());
    } else if (!basKardexEmbrion::CrearSalidaKardexDesdeEmbrion(r, m_login)) {
        // The ledger told why; the embryo's exit is kept without its supply
        // exit, and the transfer is written all the same.
        r.IDKardexSalida = 0;
    }
    // Saved after the supply exit because r stores the link to it, which is known only by now.
    if (!r.Guardar())
        throw db::Error(3146, r.Error());
    // revisar needs this id to ignore the row's own exit, and quitarSalida to delete it.
    e.salida = r.IDEmbrionKardexSalida;
    return true;
}

// Removes the exit remembered in e along with its supply exit; with none remembered it does
// nothing, so callers need not test first.
void CGridTransferenciaEmbrion::quitarSalida(Escrito& e)
{
    if (e.salida <= 0)
        return;
    CEmbrionKardexSalida r(c());
    // Loaded for its link: once the embryo's exit is deleted, that id could no longer be read from
    // it.
    r.Init(e.salida);
    CKardexSalida k(c());
    k.Init(r.IDKardexSalida);
    k.IDSalidaKardex = r.IDKardexSalida;
    if (!CEmbrionKardexSalida(c()).EliminarDesdeSalidaKardex(k))
        throw db::Error(3146, QStringLiteral("No se pudo eliminar la salida del embrión."));
    if (r.IDKardexSalida > 0 && !k.Eliminar(r.IDKardexSalida))
        throw db::Error(3146, k.Error());
    // Reset only after both deletions have succeeded; a throw above leaves the id in e.
    e.salida = 0;
}

void CGridTransferenciaEmbrion::BeforeDelete(CancelArgs& a)
{
    const QString guid = valor(col(QStringLiteral("GuidTransferenciaEmbrion"))).toString();
    // A row with no entry has no service or exit recorded since the grid was prepared, so its
    // deletion has nothing more to undo here.
    if (!m_escritos.contains(guid))
        return;
    Escrito e = m_escritos.value(guid);
    const bool ok = AtraparErrores(QStringLiteral("IGrid_BeforeDelete"), kClase, [&] {
        // The exit goes first, then the service, both as one step: if either fails, the row is
        // kept.
        quitarSalida(e);
        if (!e.servicio.isEmpty()) {
            CCalorServicio s(c());
            // Deleted by the GUID noted at save time, so other services of the same recipient are
            // not touched.
            if (!s.EliminarDesdeGuid(e.servicio))
                throw db::Error(3146, s.Error);
        }
    }, 1);
    if (!ok) {
        a.Cancel = 1;
        return;
    }
    // Forgotten only once everything is removed; after a failure the entry stays, and the row can
    // be deleted again later.
    m_escritos.remove(guid);
}
