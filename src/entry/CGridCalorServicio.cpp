/*
 * Runs the heats and services grid: lays out its columns, answers picks and typed cells, checks
 * each row and keeps the semen stock in step with it. Cell handlers refuse a change by raising the
 * shared flag EstadoEntrada::bCancelar, which BeforeColUpdate lowers first. Picking a female may
 * note a heat of that day in m_calorReemplazado; ValidaFila then skips its duplicate search and
 * Guardar deletes the heat. BeforeUpdate calls ValidaFila and then Guardar, and BeforeDelete gives
 * back what the service took. AlistarRejilla must have run before the rest, since columns are
 * addressed by position.
 */
#include "entry/CGridCalorServicio.h"
#include "entry/TextoTecleado.h"

#include "records/CAnimal.h"
#include "core/AtraparErrores.h"
#include "core/CListaGenerica.h"
#include "core/CTransferenciaEmbriones.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basDatos.h"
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
#include "entry/ReglasEntradaEstado.h"
#include "entry/ReglasEntradaUtil.h"
#include "entry/frmDatos.h"
#include "inventory/CKardexSalida.h"
#include "inventory/CSemenInventario.h"
#include "inventory/CSemenSalida.h"
#include "inventory/basKardexSemen.h"
#include "records/CCalorServicio.h"
#include "records/CPalpacion.h"
#include "records/basDatosRegistros.h"

#include <optional>

namespace {

const QString kClase = QStringLiteral("CGridCalorServicio");
const QString kCrLf = QStringLiteral("\r\n");

using ReglasEntradaUtil::EsVacio;
using ReglasEntradaUtil::Val;

// The field order must agree with the k constants, because the grid's columns are reached by
// position. The filter asks for rows without a female, which ValidaFila refuses, so the grid opens
// with none of the rows saved through it.
QString consultaPropia()
{
    return QStringLiteral("SELECT Fecha, FechaFinPeriodoMonta, IDAnimal, IDToro, Observaciones, IDEmpleado,"
                          " IDTipoServicio, EsServicio, GuidCalorServicio FROM CaloresServicios WHERE IDAnimal IS NULL");
}

bool semenEnKardex()
{
    return basKardexSemen::SemenEnKardexActivo(*FarmHandles::connection()->connection());
}

// Ids of 0 or less answer false without a search, 0 being the heat without service. A sire that is
// not found counts as no straw as well.
bool esPajilla(qint32 idToro)
{
    if (idToro <= 0)
        return false;
    const auto toro = CAnimal().BuscarAnimalCorto(idToro, false);
    return toro && toro->EsPajilla();
}

std::shared_ptr<db::Connection> conexion()
{
    return FarmHandles::connection()->connection();
}

}  // namespace

CGridCalorServicio::CGridCalorServicio(DataGrid& grid, frmDatos& contexto) : m_g(grid), m_w(contexto) {}

CGridCalorServicio::~CGridCalorServicio() = default;

// A column the grid does not have yet reads as null instead of failing. Only the upper end is
// checked, so col must not be negative.
QVariant CGridCalorServicio::valor(int col) const
{
    return col < m_g.Columns().Count() ? m_g.Columns()[col].Value() : QVariant();
}

qint32 CGridCalorServicio::numero(int col) const
{
    return qint32(Val(valor(col)));
}

// Key of the current row in m_calorReemplazado: its GUID or, without one, its bookmark behind a #,
// so bookmark 7 gives #7 and cannot be taken for a GUID. What elegirHembra stores is found again
// by ValidaFila and Guardar as long as the GUID cell stays as it was.
QString CGridCalorServicio::guidFila() const
{
    const QString guid = valor(kGuid).toString();
    if (!guid.isEmpty())
        return guid;
    const QVariant marca = m_g.Bookmark();
    return marca.isNull() ? QString() : QStringLiteral("#") + marca.toString();
}

// ---- layout -----------------------------------------------------------------------------------

void CGridCalorServicio::AlistarRejilla(QString& sql, const QVariantList& parametros)
{
    // A blank sql means the entry grid with its own query, and parametros is then ignored. The
    // flag also decides below which service types are offered.
    const bool propia = sql.trimmed().isEmpty();
    std::shared_ptr<adodb::Recordset> rs;
    // Opening the recordset is a step of its own, done before anything is cleared: if it fails,
    // the grid keeps its former columns and data.
    if (!AtraparErrores(QStringLiteral("IGrid_AlistarRejilla"), kClase, [&] {
            rs = FarmHandles::connection()->OpenRecordset(propia ? consultaPropia() : sql,
                                                          propia ? QVariantList() : parametros);
        }, 1))
        return;
    m_g.ClearFields();
    // Index 0 is removed each time because the rest move down. The account and reason columns of
    // an earlier layout go too; left in place, they would be added a second time below.
    while (m_g.Columns().Count() > 0)
        m_g.Columns().Remove(0);
    m_g.setDataSource(rs, std::make_shared<CCalorServicio::Filas>());
    // A clone shares bookmarks with its recordset but has its own current row, so
    // UnboundColumnFetch can visit any row without moving the grid's.
    m_clon = rs->Clone();
    // Notes made for the former recordset must not survive: a key built from a bookmark could
    // match a different row of the new one.
    m_calorReemplazado.clear();

    AtraparErrores(QStringLiteral("IGrid_AlistarRejilla"), kClase, [&] {
        auto columna = [this](int pos, const QString& caption, int ancho) -> DataGridColumn& {
            DataGridColumn& c = m_g.Columns()[pos];
            if (!caption.isEmpty())
                c.setCaption(caption);
            c.setWidth(ancho);
            c.setHeadAlignment(dbgCenter);
            return c;
        };
        columna(kFecha, QStringLiteral("Fecha"), 1500).setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
        DataGridColumn& fin = columna(kFechaFin, QStringLiteral("Fecha Fin"), 1500);
        fin.setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
        fin.setVisible(false);
        columna(kHembra, QStringLiteral("ID Hembra"), 1500);
        columna(kToro, QStringLiteral("ID Macho"), 1500).setAlignment(dbgLeft);
        columna(kObservaciones, QStringLiteral("Observaciones"), 2000);
        columna(kEmpleado, QStringLiteral("Encargado"), 1500).setDataWidth(50);
        columna(kTipo, QStringLiteral("Tipo servicio"), 1800).setDataWidth(50);

        // The animal lists follow the day of the current row; an empty grid
        // gets them when a date is typed.
        if (const auto dia = ReglasEntradaUtil::Fecha(valor(kFecha)))
            cargarListasAnimales(*dia);
        // The list of people goes by today's date, while the animal lists go by the date in the
        // row.
        m_w.CargarComboGeneral(QStringLiteral("ListaEmpleados"), kEmpleado, 0, 1, QStringLiteral("Nombre"), Reloj::Hoy());
        // The entry grid leaves type 6 out of the choices; with a caller's query the condition 1
        // is true for every row and lets all types in.
        basFunciones::CargarComboColumnaGrilla(m_g, kTipo, QStringLiteral("TipoServicio"), QStringLiteral("IDTipoServicio"),
                                               QStringLiteral("Descripcion"), 1800,
                                               propia ? QStringLiteral("IDTipoServicio <> 6") : QStringLiteral("1"),
                                               QStringLiteral("Descripcion"), QString(), 0, dbgSortedComboBox);

        // Added columns start hidden.
        columna(m_g.Columns().Add(kCuenta).ColIndex(), QStringLiteral("Cuenta kárdex"), 1800).setVisible(true);
        // The account and the reason are not fields of the recordset; UnboundColumnFetch reads
        // them from SalidasSemen row by row.
        basFunciones::CargarComboColumnaGrilla(m_g, kCuenta, QStringLiteral("ListaCuentasKardex"),
                                               QStringLiteral("IDListaCuentasKardex"), QStringLiteral("Descripcion"),
                                               1800, QStringLiteral("1"), QStringLiteral("Descripcion"), QString(), 0,
                                               dbgSortedComboBox);
        columna(m_g.Columns().Add(kMotivo).ColIndex(), QStringLiteral("Motivo salida kárdex"), 1800).setVisible(true);
        basFunciones::CargarComboColumnaGrilla(m_g, kMotivo, QStringLiteral("ListaMotivosSalidaKardex"),
                                               QStringLiteral("IDListaMotivosSalidaKardex"), QStringLiteral("Descripcion"),
                                               1800, QStringLiteral("1"), QStringLiteral("Descripcion"), QString(), 0,
                                               dbgSortedComboBox);
        m_g.Columns()[kEsServicio].setVisible(false);
        m_g.Columns()[kGuid].setVisible(false);
        m_g.HoldFields();
        m_g.ReBind();
    }, 1);
}

void CGridCalorServicio::cargarListasAnimales(const QDate& fecha)
{
    m_w.CargarComboIDhembra(kHembra, 0, 1, QStringLiteral("Nombre"), fecha, false);
    m_w.CargarComboIDtoro(kToro, 0, 1, QStringLiteral("Nombre"), fecha);
}

// ---- picks ------------------------------------------------------------------------------------

void CGridCalorServicio::ComboSelect(int col)
{
    switch (col) {
    case kHembra:
        elegirHembra();
        break;
    case kToro:
        AtraparErrores(QStringLiteral("IGrid_ComboSelect"), kClase, [&] {
            // Sire 0 is the heat without service and sets EsServicio to 0; any other id sets it to
            // -1, the stored form of true.
            m_g.Columns()[kEsServicio].setValue(numero(kToro) != 0 ? -1 : 0);
            SeleccionarTipoServicio();
        }, 1);
        break;
    case kTipo:
        ValidarSeleccionTipoServicio();
        break;
    case kCuenta:
        // The last account and reason picked are kept in members, and OnAddNew puts them in the
        // next new row, so a run of services needs them chosen once.
        m_cuenta = numero(kCuenta);
        break;
    case kMotivo:
        m_motivo = numero(kMotivo);
        break;
    default:
        break;
    }
}

// Works in stages: the pick and the date, then a record of hers on that day, then a question drawn
// from her history. Nothing is returned; a refusal is told through bCancelar.
void CGridCalorServicio::elegirHembra()
{
    using ReglasCalorServicio::Pregunta;
    const QVariant hembra = valor(kHembra);
    if (!ReglasEntradaUtil::EsNumerico(hembra)) {
        Dialogos::MsgBox(QStringLiteral("Debe seleccionar un elemento de la lista"));
        return;
    }
    // The date has to come before the female, because both the same-day search and the history are
    // judged from that day.
    const auto dia = ReglasEntradaUtil::Fecha(valor(kFecha));
    if (!dia) {
        Dialogos::MsgBox(QStringLiteral("Debe capturar la fecha."), Dialogos::vbOKOnly | Dialogos::vbInformation);
        EstadoEntrada::bCancelar = true;
        m_g.setFocus();
        return;
    }
    const qint32 id = qint32(Val(hembra));
    const QString fila = guidFila();
    // Each read and each write is its own step, and the questions stand
    // outside them: a retry runs the failed statement again without asking
    // twice or writing twice, and going on takes the next step.
    auto c = conexion();
    bool cancelada = false;
    // Each pick first drops the replacement noted for this row. If the user changes from one
    // female to another, the heat of the first would otherwise still be deleted by Guardar.
    AtraparErrores(QStringLiteral("IGrid_ComboSelect"), kClase, [&] {
        // A record of hers on that day: a service refuses the pick, a heat
        // only is replaced by this row when it is written.
        m_calorReemplazado.remove(fila);
        // True is stored as -1 and sorts before 0, so on a day with both a service and a heat the
        // ascending order returns the service, the one that must refuse the pick.
        db::Statement st = c->prepare(QStringLiteral(
            "SELECT EsServicio, Observaciones, GuidCalorServicio FROM CaloresServicios"
            " WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? ORDER BY EsServicio LIMIT 1"));
        st.bindAll({id, *dia, dia->addDays(1)});
        if (st.next()) {
            if (st.value(0).toLongLong() != 0) {
                Dialogos::MsgBox(QStringLiteral("Ya existe un servicio registrado en esta fecha."),
                                 Dialogos::vbYesNo | Dialogos::vbExclamation, QStringLiteral("Calores y servicios"));
                EstadoEntrada::bCancelar = true;
                // The return below leaves only the lambda, so this flag carries the refusal out
                // and ends the method before the history is examined.
                cancelada = true;
                return;
            }
            const QString guid = st.value(2).toString();
            // When a stored row is edited, the record found may be the row itself. Without this
            // comparison it would be noted as replaced and Guardar would delete it.
            if (!guid.isEmpty() && guid != valor(kGuid).toString()) {
                m_calorReemplazado.insert(fila, guid);
                // The heat's remarks are copied into this row because its own record goes away on
                // saving.
                m_g.Columns()[kObservaciones].setValue(st.value(1));
            }
        }
    }, 1);
    if (cancelada)
        return;

    std::optional<ReglasCalorServicio::Historia> h;
    AtraparErrores(QStringLiteral("IGrid_ComboSelect"), kClase,
                   [&] { h = ReglasCalorServicio::Evaluar(*c, id, *dia); }, 1);
    // If the evaluation failed, h is empty, the text stays empty too and no question is asked; h
    // is therefore never read below without a value.
    const QString texto = h ? ReglasCalorServicio::TextoPregunta(*h) : QString();
    if (!texto.isEmpty()) {
        const bool si = Dialogos::MsgBox(texto, Dialogos::vbYesNo) == Dialogos::vbYes;
        // No does not mean the same in each case: in the first it refuses the pick, in the others
        // the pick stands and nothing is recorded for her.
        switch (h->pregunta) {
        case Pregunta::MenosDe15Dias:
            if (!si)
                EstadoEntrada::bCancelar = true;
            break;
        case Pregunta::ReabsorcionSinPrenez:
            if (si) {
                // The reabsorption and the end of her transfers go in together.
                db::Transaction t(c);
                basDatos::CreaReabsorcionEmbrionaria(id, 0, *dia);
                AtraparErrores(QStringLiteral("EliminarTransferenciaEmbrion"), QStringLiteral("basDatos"),
                               [&] { CTransferenciaEmbriones::BorrarDeReceptora(*c, id); });
                AtraparErrores(QStringLiteral("IGrid_ComboSelect"), kClase, [&] { t.commit(); }, 1);
            }
            break;
        case Pregunta::ReabsorcionPrenada:
            if (si)
                basDatos::CreaReabsorcionEmbrionaria(id, 0, *dia);
            break;
        case Pregunta::Aborto:
            if (si)
                AtraparErrores(QStringLiteral("IGrid_ComboSelect"), kClase,
                               [&] { CPalpacion::RegistrarAborto(*c, id, *dia); }, 1);
            break;
        case Pregunta::Ninguna:
            break;
        }
    }
    if (!EstadoEntrada::bCancelar)
        m_g.setFocus();
}

// Overwrites whatever type the cell held with the one the rules give for this sire. It runs after
// each pick of a sire, so a type chosen by hand lasts only if it is chosen after him.
void CGridCalorServicio::SeleccionarTipoServicio()
{
    AtraparErrores(QStringLiteral("SeleccionarTipoServicio"), kClase, [&] {
        const qint32 toro = numero(kToro);
        m_g.Columns()[kTipo].setValue(ReglasCalorServicio::TipoParaToro(toro, esPajilla(toro)));
    }, 1);
}

// An empty answer from RechazoTipo means that type and sire fit. Otherwise the cell is emptied as
// well as refused, so a row left that way with a real sire is stopped by ValidaFila for lack of a
// type.
void CGridCalorServicio::ValidarSeleccionTipoServicio()
{
    AtraparErrores(QStringLiteral("ValidarSeleccionTipoServicio"), kClase, [&] {
        const qint32 toro = numero(kToro);
        const QString rechazo = ReglasCalorServicio::RechazoTipo(toro, esPajilla(toro), numero(kTipo));
        if (rechazo.isEmpty())
            return;
        m_g.Columns()[kTipo].setValue(QVariant());
        Dialogos::MsgBox(rechazo, Dialogos::vbOKOnly | Dialogos::vbExclamation);
        EstadoEntrada::bCancelar = true;
    }, 1);
}

// ---- typed cells ------------------------------------------------------------------------------

void CGridCalorServicio::BeforeColUpdate(ColUpdateArgs& a)
{
    // The flag is shared and outlives each event, so it is lowered here; a refusal of an earlier
    // cell would otherwise cancel this one.
    EstadoEntrada::bCancelar = false;
    const int col = a.ColIndex;
    if (col < 0 || col >= m_g.Columns().Count())
        return;
    // Text typed into a column that only takes picks is refused at once. The person in charge is
    // the exception, because cambiarEncargado can turn the text into a new entry.
    if (col != kEmpleado && m_g.Columns()[col].ValueItems().Presentation() == dbgSortedComboBox) {
        TextoTecleado::Rechazar();
        EstadoEntrada::bCancelar = true;
        return;
    }
    switch (col) {
    case kFecha:
        if (!basFunciones::ValidarFechaCompletaGrid(m_g, kFecha)) {
            EstadoEntrada::bCancelar = true;
        } else if (const auto dia = ReglasEntradaUtil::Fecha(valor(kFecha))) {
            // The day itself goes to the cell (its format shows it as the
            // check wrote it): a date column takes no month names.
            m_g.Columns()[kFecha].setValue(*dia);
            // The animals on offer depend on the day, so both lists are loaded again. A failure
            // here does not raise bCancelar and the date stands.
            AtraparErrores(QStringLiteral("IGrid_BeforeColUpdate"), kClase, [&] { cargarListasAnimales(*dia); }, 1);
        }
        break;
    case kHembra:
    case kToro:
        Dialogos::MsgBox(QStringLiteral("Debe seleccionar un animal de la lista desplegable."),
                         Dialogos::vbOKOnly | Dialogos::vbInformation);
        EstadoEntrada::bCancelar = true;
        break;
    case kEmpleado:
        if (!cambiarEncargado())
            EstadoEntrada::bCancelar = true;
        break;
    default:
        break;
    }
}

// A typed person in charge is a new one (TextoTecleado::NuevaEntrada): the
// question always comes, even for a name the list holds; Yes adds it as
// typed, a second row when the list already has that name.
bool CGridCalorServicio::cambiarEncargado()
{
    const QString texto = valor(kEmpleado).toString();
    if (texto.isEmpty()) {
        // An emptied cell becomes null, not an empty text, and no question is asked.
        m_g.Columns()[kEmpleado].setValue(QVariant());
        return true;
    }
    if (!TextoTecleado::PreguntarCrear())
        return false;
    CListaGenerica lista;
    lista.setListaActual(3);
    lista.setDescripcion(texto);
    // A save that fails or gives no positive id refuses the cell, so no id without an entry behind
    // it reaches the column.
    if (!lista.Guardar(CListaGenerica::Alta::ComoEscrito) || lista.IDLista() <= 0)
        return false;
    GridValueItems& items = m_g.Columns()[kEmpleado].ValueItems();
    // The combo must hold the new id before the cell takes it, or the cell would have no name to
    // show. The entry is added only when the id is not there yet, and adding zero rows refuses the
    // change.
    if (items.indexOfValue(qlonglong(lista.IDLista())) < 0
        && m_w.AdicionaDatosCombo(QStringLiteral("ListaEmpleados"), kEmpleado, 0, 1, qlonglong(lista.IDLista())) == 0)
        return false;
    m_g.Columns()[kEmpleado].setValue(qlonglong(lista.IDLista()));
    return true;
}

// The GUID is given when the row is started, not when it is saved: guidFila uses it as the row's
// key and Guardar passes it on to link the straw's exit to the service. One already present is
// kept.
void CGridCalorServicio::OnAddNew()
{
    AtraparErrores(QStringLiteral("IGrid_OnAddNew"), kClase, [&] {
        if (EsVacio(valor(kGuid)))
            m_g.Columns()[kGuid].setValue(basFunciones::GenerarGuid(false, true));
        m_g.Columns()[kMotivo].setValue(m_motivo);
        m_g.Columns()[kCuenta].setValue(m_cuenta);
    }, 1);
}

// ---- the row ----------------------------------------------------------------------------------

void CGridCalorServicio::ValidaFila(CancelArgs& error)
{
    error.Cancel = 0;
    QString m;
    // Rule breaks are gathered in m instead of ending the check, so the user sees them together in
    // one box.
    auto falla = [&](const QString& texto) {
        m += texto + kCrLf;
        error.Cancel = 1;
    };
    // Each read is a step of its own and every message and question stands
    // outside it: a retry runs the failed read again, not the whole check,
    // and going on takes the next rule.
    bool ok = true;
    // A failed read turns ok false for good, even if the rules after it pass, so a row that could
    // not be checked in full is still refused at the end. A step that ends in FinPaso::Salida
    // stops the check right there.
    auto paso = [&](auto&& leer) {
        const ResultadoPaso r = AtraparErrores(QStringLiteral("IGrid_ValidaFila"), kClase, leer, 1);
        ok = ok && bool(r);
        return r.fin;
    };
    auto c = conexion();
    qint32 toro = 0;
    bool pajilla = false;
    if (paso([&] {
            toro = numero(kToro);
            pajilla = esPajilla(toro);
        }) == FinPaso::Salida)
        return terminarValidaFila(error, m, false);
    const auto dia = ReglasEntradaUtil::Fecha(valor(kFecha));
    if (!dia)
        falla(QStringLiteral("Debe capturar la fecha."));

    // A row with a noted replacement skips the duplicate search: the heat it replaces is still
    // stored at this point and would be found, as Guardar deletes it only later.
    const QString fila = guidFila();
    if (EsVacio(valor(kHembra))) {
        falla(QStringLiteral("Debe seleccionar primero la hembra."));
    } else if (dia && !m_calorReemplazado.contains(fila)) {
        bool otro = false;
        if (paso([&] {
                // The ifnull makes records without a GUID count as others. In SQL a null compared
                // with <> is not true, so those records would slip past the search.
                otro = !c->scalar(QStringLiteral("SELECT 1 FROM CaloresServicios WHERE IDAnimal = ? AND Fecha >= ?"
                                                 " AND Fecha < ? AND ifnull(GuidCalorServicio, '') <> ? LIMIT 1"),
                                  {numero(kHembra), *dia, dia->addDays(1), valor(kGuid).toString()})
                            .isNull();
            }) == FinPaso::Salida)
            return terminarValidaFila(error, m, false);
        if (otro)
            falla(QStringLiteral("Ya existe un Servicio para esta hembra el día ")
                  + ReglasEntradaUtil::FormatoAnioMes(*dia) + QStringLiteral("."));
    }

    // An empty cell and sire 0 are different answers: the first means nothing was picked, the
    // second is the heat without service and demands its own type. The chain gives one message at
    // most.
    if (EsVacio(valor(kToro)))
        falla(QStringLiteral("Debe seleccionar Reproductor o Calor no servido."));
    else if (EsVacio(valor(kTipo)) && toro > 0)
        falla(QStringLiteral("Debe seleccionar el tipo de servicio."));
    else if (toro == 0 && numero(kTipo) != ReglasCalorServicio::kTipoCeloNoServido)
        falla(QStringLiteral("Debe seleccionar Celo no servido en tipo de servicio."));

    bool kardex = false;
    if (paso([&] { kardex = semenEnKardex(); }) == FinPaso::Salida)
        return terminarValidaFila(error, m, false);
    // These three cells are asked for only here because they describe the straw's exit; Guardar
    // hands them to the semen stock along with the service.
    if (kardex && pajilla) {
        if (EsVacio(valor(kCuenta)))
            falla(QStringLiteral("Debe ingresar la cuenta de kárdex."));
        if (EsVacio(valor(kMotivo)))
            falla(QStringLiteral("Debe ingresar el motivo de salida."));
        if (EsVacio(valor(kEmpleado)))
            falla(QStringLiteral("Debe ingresar el responsable del servicio."));
    }

    // The straws at the day, this service's own straw left out: one
    // straw or fewer asks.
    if (kardex && pajilla && dia) {
        const QString guid = valor(kGuid).toString();
        std::optional<double> existencias;
        if (paso([&] {
                // Adding back this service's own straw keeps a second save from counting it twice.
                // A new service with 1 straw in stock gives 1 - 1 = 0 and asks; a saved one with 1
                // left gives 1 + 1 - 1 = 1 and does not.
                double n = CSemenInventario(*c).ObtenerExistenciasSemenPorFecha(toro, *dia);
                if (!guid.isEmpty())
                    n += c->scalar(QStringLiteral("SELECT ifnull(sum(Cantidad), 0) FROM SalidasSemen WHERE"
                                                  " GuidServicio = ? AND IDElemento = ? AND Fecha < ?"),
                                   {guid, toro, dia->addDays(1)})
                             .toDouble();
                // Assigned last, so a read that fails halfway leaves existencias empty and no
                // question is based on a partial figure.
                existencias = n;
            }) == FinPaso::Salida)
            return terminarValidaFila(error, m, false);
        if (existencias && *existencias - 1 <= 0) {
            const QString nombre = basFunciones::fnObtenerTextoFromGridComboColumn(m_g.Columns()[kToro]);
            // Yes lets the row go on with the stock short; any other answer adds a refusal.
            if (Dialogos::MsgBox(QStringLiteral("No hay inventario de pajillas suficiente para el reproductor ")
                                     + nombre + QStringLiteral(".") + kCrLf
                                     + QStringLiteral("¿Desea continuar creando el servicio en todo caso?"),
                                 Dialogos::vbYesNo | Dialogos::vbExclamation)
                != Dialogos::vbYes)
                falla(QStringLiteral("No hay inventario de pajillas suficiente para el servicio. Debe ingresar "
                                     "entradas de semen para el reproductor ")
                      + nombre + QStringLiteral("."));
        }
    }

    // A stored straw service keeps its sire: its straw left the stock.
    if (kardex && !valor(kGuid).toString().isEmpty()) {
        // Stays null when the GUID is not stored yet, which lets new rows through.
        QVariant antes;
        if (paso([&] {
                antes = c->scalar(QStringLiteral("SELECT IDToro FROM CaloresServicios WHERE GuidCalorServicio = ?"),
                                  {valor(kGuid).toString()});
            }) == FinPaso::Salida)
            return terminarValidaFila(error, m, false);
        const qint32 toroAntes = qint32(Val(antes));
        // The test looks at the new sire. With 40 stored and straw sire 52 picked, the cell goes
        // back to 40 and the row is refused. A change to a sire that is no straw passes, since
        // Guardar then gives the straw back.
        if (!antes.isNull() && toroAntes > 0 && toroAntes != toro && pajilla) {
            m_g.Columns()[kToro].setValue(toroAntes);
            falla(QStringLiteral("No puede modificar el reproductor del servicio. Debe eliminarlo y volverlo a "
                                 "ingresar ya que está llevando inventario de semen."));
        }
    }
    terminarValidaFila(error, m, ok);
}

// The row check's end: a failure it could not word still refuses the row;
// the messages gathered show in one box.
void CGridCalorServicio::terminarValidaFila(CancelArgs& error, const QString& m, bool ok)
{
    if (!ok && m.isEmpty())
        error.Cancel = 1;
    if (error.Cancel != 0 && !m.isEmpty())
        Dialogos::MsgBox(QStringLiteral("Error al intentar crear el servicio: ") + kCrLf + kCrLf + m);
}

// The order matters: Guardar already writes, deleting the replaced heat and moving stock, so it
// must not run for a row that ValidaFila refused.
void CGridCalorServicio::BeforeUpdate(CancelArgs& a)
{
    CancelArgs error;
    ValidaFila(error);
    if (error.Cancel != 0 || !Guardar())
        a.Cancel = 1;
}

// Runs inside the grid's row transaction: a failure cancels the row and
// rolls back what was written here.
bool CGridCalorServicio::Guardar()
{
    const QString fila = guidFila();
    // Tells a refusal by the stock from an error. In a refusal the step itself ends well, so ok
    // alone would let the row be saved.
    bool refusado = false;
    const bool ok = AtraparErrores(QStringLiteral("IGrid_Guardar"), kClase, [&] {
        auto c = conexion();
        if (const auto it = m_calorReemplazado.constFind(fila); it != m_calorReemplazado.constEnd()) {
            CCalorServicio calor(*c);
            // EliminarDesdeGuid reports failure by returning false; throwing turns that into a
            // database error that AtraparErrores handles like the others.
            if (!calor.EliminarDesdeGuid(*it))
                throw db::Error(3146, calor.Error);
        }
        QString guid = valor(kGuid).toString();
        // Without a GUID no stock exit can be tied to the service, so the row is saved with no
        // stock movement.
        if (guid.isEmpty())
            return;
        const qint32 toro = numero(kToro);
        // Applies to live sires and heats without service, on new rows too, because a stored row
        // may have held a straw sire before this change.
        if (!esPajilla(toro)) {
            // No straw any more: the straw the service took goes back.
            CKardexSalida salida(*c);
            if (!salida.EliminarSalidaKardexDeServicio(guid))
                throw db::Error(3146, salida.Error());
            CSemenSalida semen(*c);
            if (!semen.EliminarSalidaSemenDeServicio(guid))
                throw db::Error(3146, semen.Error());
            return;
        }
        const auto dia = ReglasEntradaUtil::Fecha(valor(kFecha));
        CSemenSalida semen(*c);
        // The person in charge goes as the name shown in the combo, not as the id in the cell,
        // while the reason and the account go as ids.
        if (!semen.ActualizarInsumoSemen(toro, dia.value_or(QDate()),
                                         basFunciones::fnObtenerTextoFromGridComboColumn(m_g.Columns()[kEmpleado]),
                                         numero(kMotivo), numero(kCuenta), guid))
            refusado = true;  // the ledger told why
    }, 1);
    return ok && !refusado;
}

void CGridCalorServicio::BeforeDelete(CancelArgs& a)
{
    // The straw the service took and its supply exit, in the grid's delete
    // transaction; the row's owner then deletes it, tombstone first.
    const QString guid = valor(kGuid).toString();
    // A row without a GUID has no exit linked to it, and its deletion simply goes on.
    if (guid.isEmpty())
        return;
    // If the exits cannot be removed the deletion is cancelled, so the service does not vanish
    // while its straw stays counted as used.
    if (!basKardexSemen::EliminarSalidasYServicioDeServicio(*conexion(), guid))
        a.Cancel = 1;
}

void CGridCalorServicio::UnboundColumnFetch(UnboundFetchArgs& a)
{
    if ((a.Col != kCuenta && a.Col != kMotivo) || !m_clon)
        return;
    // A row no longer under the clone (3001) leaves the cell empty; a read
    // that fails goes to the handler, so a missing account is never shown
    // as "no exit".
    Trampa trampa(2);
    // The bare throw passes on the error being handled, so this hook works only when called from
    // inside a catch block; called elsewhere it would end the program.
    trampa.antes = [](const db::Error& e) {
        if (e.number == 3001)
            throw;
    };
    try {
        AtraparErrores(QStringLiteral("IGrid_UnboundColumnFetch"), kClase, [&] {
            m_clon->setBookmark(a.Bookmark);
            // The GUID is read from the clone because the grid may be painting any row, whereas
            // valor(kGuid) would give that of the current one.
            const QString guid = m_clon->value(QStringLiteral("GuidCalorServicio")).toString();
            if (guid.isEmpty())
                return;
            // Both columns come from the same exit and differ only in the field read. A service
            // without an exit gives null, and a.Value is left as it came.
            const QVariant v = conexion()->scalar(
                QStringLiteral("SELECT %1 FROM SalidasSemen WHERE GuidServicio = ? LIMIT 1")
                    .arg(a.Col == kCuenta ? QStringLiteral("IDCuentaKardex") : QStringLiteral("IDMotivoSalida")),
                {guid});
            if (!v.isNull())
                a.Value = v;
        }, trampa);
    } catch (const db::Error&) {
        // the row is gone: the cell stays empty
    }
}
