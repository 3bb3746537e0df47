/*
 * Loads, saves and queries birth rows of the Partos table. The loaders pass a WHERE clause to
 * leer, which selects kColumnas and has CargarPropiedades copy the row into the object by
 * position; Guardar checks the object's fields and writes them back under the dam and calving
 * number. The date and interval questions leave those fields alone and read through m_lectura,
 * with the zero date or 0 meaning "none", so a caller must ask LecturaFallida to tell that from a
 * failed read. The static writes use only the connection they are given, leaving errors to the
 * caller.
 */
#include "records/CParto.h"

#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "records/CSalidaAnimal.h"
#include "records/UltimoEvento.h"

#include <algorithm>
#include <cmath>

using namespace registro;

namespace {

const QString kModulo = QStringLiteral("CParto");
// CargarPropiedades reads these by position, so a column added, dropped or moved here must be
// matched there. The offspring come in threes (animal, sex, weight) starting at position 5.
const QString kColumnas = QStringLiteral(
    "IDAnimal, IDParto, IDObservacion, Fecha, FechaPrimerControl, IDCria, Sexo, Peso, IDCria2, SexoCria2, "
    "PesoCria2, IDCria3, SexoCria3, PesoCria3, IDCria4, SexoCria4, PesoCria4, IDCria5, SexoCria5, PesoCria5, "
    "Modificado, Creado, GuidParto");

// Slots count from 0 here, while the table leaves the first one unnumbered: 0 gives IDCria and 1
// gives IDCria2. Sex and weight also change stem after the first slot: Sexo, then SexoCria2.
QString colCria(int i) { return i == 0 ? QStringLiteral("IDCria") : QStringLiteral("IDCria%1").arg(i + 1); }
QString colSexo(int i) { return i == 0 ? QStringLiteral("Sexo") : QStringLiteral("SexoCria%1").arg(i + 1); }
QString colPeso(int i) { return i == 0 ? QStringLiteral("Peso") : QStringLiteral("PesoCria%1").arg(i + 1); }

// A value that yields no valid date-time becomes the zero date, so callers need only the
// EsFechaCero test.
QDate aFecha(const QVariant& v)
{
    const QDateTime dt = db::toDateTime(v);
    return dt.isValid() ? dt.date() : FechaCero();
}

// The rows of sb_FechaConcepcion and sb_UltimoParto for one animal. The views
// group the whole table before a filter can reach them, so one animal's row
// is asked the same way straight from the indexed tables.
const QString kConcepcion = QStringLiteral(
    "SELECT strftime('%Y-%m-%d', julianday(substr(pa.Fecha, 1, 10)) - pa.DiasGestacion) FROM Palpaciones pa "
    "WHERE pa.IDAnimal = ?1 AND pa.DiasGestacion > 0 "
    "AND pa.Fecha = (SELECT MAX(x.Fecha) FROM Palpaciones x WHERE x.IDAnimal = ?1) "
    "AND pa.Fecha > IFNULL((SELECT MAX(y.Fecha) FROM Partos y WHERE y.IDAnimal = ?1 AND y.IDParto > 0), '') LIMIT 1");

// Limits a day count to what qint16 holds. A bare cast would typically turn 40000 into -25536;
// here it becomes 32767.
qint16 dias16(qint64 d)
{
    if (d > 32767)
        return 32767;
    if (d < -32768)
        return -32768;
    return static_cast<qint16>(d);
}

}  // namespace

CParto::CParto() = default;

CParto::CParto(db::Connection& c) : m_lectura(c) {}

CParto& CParto::Compartido()
{
    // Built on the first call and kept until the program ends. Its callers share one set of
    // fields, so a load through it replaces the row an earlier caller left there.
    static CParto instancia;
    return instancia;
}

QDate CParto::FechaComoFecha() const
{
    return sFecha.isEmpty() ? FechaCero() : FechaDe(sFecha);
}

void CParto::setFecha(const QDate& d)
{
    sFecha = TextoFecha(d);
}

bool CParto::leer(const QString& procedimiento, const QString& donde, const QVariantList& params)
{
    // The clause becomes part of the SQL text, so it must be fixed wording, with its values passed
    // in params in the order of the question marks.
    return m_lectura.Fila(procedimiento, kModulo, QStringLiteral("SELECT %1 FROM Partos %2").arg(kColumnas, donde), params,
                          [this](const db::Statement& st) { CargarPropiedades(st); });
}

bool CParto::Init(qint32 idMadre, qint32 idCria)
{
    // Each plain ? takes its own value, hence the offspring's number five times. It must be a real
    // animal: empty slots are stored as 0, so 0 would match a calving of the dam with a free slot.
    return leer(QStringLiteral("Init"),
                QStringLiteral("WHERE IDAnimal = ? AND (IDCria = ? OR IDCria2 = ? OR IDCria3 = ? OR IDCria4 = ? OR IDCria5 = ?)"),
                {idMadre, idCria, idCria, idCria, idCria, idCria});
}

bool CParto::ObtenerPartoPorFecha(qint32 idMadre, const QString& fecha)
{
    // Text that is no date counts as "nothing found" and not as a failed read: the answer is true
    // and the properties stay as they were.
    const auto d = LeerFecha(fecha);
    if (!d)
        return true;
    // The range runs from the day up to, but without, the next one, so a Fecha that carries a time
    // still matches: for 2024-05-10 it is >= 2024-05-10 and < 2024-05-11.
    return leer(QStringLiteral("ObtenerPartoPorFecha"), QStringLiteral("WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ?"),
                {idMadre, *d, DiaSiguiente(*d)});
}

bool CParto::BuscarUltimoParto(qint32 idMadre, const QString& fechaEvaluacion)
{
    return BuscarUltimoParto(idMadre, FechaDe(fechaEvaluacion));
}

bool CParto::BuscarUltimoParto(qint32 idMadre, const QDate& fechaEvaluacion)
{
    // The highest calving number among those dated up to the day, not the
    // latest date: numbers are what the farmer keys in.
    UltimoEvento::Evento ultimo;
    // Works in two reads: this one finds the key of the wanted row, and leer then loads it by
    // rowid. Either can fail and answer false; finding no calving answers true with the properties
    // unchanged.
    if (!m_lectura.Leer(QStringLiteral("BuscarUltimoParto"), kModulo, [&](db::Connection& c) {
            ultimo = UltimoEvento::UltimoParto(c, idMadre, UltimoEvento::Periodo::HastaElDia(fechaEvaluacion),
                                               UltimoEvento::Partos::Todos, UltimoEvento::UltimoPor::Numero);
        }))
        return false;
    if (!ultimo)
        return true;
    return leer(QStringLiteral("BuscarUltimoParto"), QStringLiteral("WHERE rowid = ?"), {ultimo.fila});
}

void CParto::CargarPropiedades(const db::Statement& st)
{
    // The columns in kColumnas' order.
    Cargar(st, 0, IDAnimal);
    Cargar(st, 1, idParto);
    Cargar(st, 2, IDObservacion);
    Cargar(st, 3, sFecha);
    Cargar(st, 4, FechaPrimerControl);
    // Slot i sits at 5 + 3i, 6 + 3i and 7 + 3i. The last one, i = 4, takes 17, 18 and 19, which is
    // why Modificado follows at 20.
    for (int i = 0; i < 5; ++i) {
        Cargar(st, 5 + 3 * i, IDCria[i]);
        Cargar(st, 6 + 3 * i, SexoCria[i]);
        // A weight of 38.5 loads as 38 and one of 39.5 as 40.
        Cargar(st, 7 + 3 * i, PesoCria[i]);  // halves to even on the way in
    }
    Cargar(st, 20, Modificado);
    Cargar(st, 21, Creado);
    Cargar(st, 22, GuidParto);
}

bool CParto::Guardar()
{
    // Cleared first so that an earlier refusal does not outlive this call, and because the general
    // message at the end is set only while Error is still empty.
    Error.clear();
    // A birth without a date would be stored undated and never found again
    // by any calving-date question.
    const auto fecha = LeerFecha(sFecha);
    // The date must pass three tests: it is not blank, it can be read, and it is not the zero
    // date, which elsewhere means "none".
    if (sFecha.trimmed().isEmpty() || !fecha || EsFechaCero(*fecha)) {
        Error = QStringLiteral("Debe ingresar una fecha de parto válida.") + kCrLf;
        return false;
    }
    // Stays null when the field is blank, so the column is stored as NULL. MarcarPrimerControl
    // looks for exactly that to find calvings still without a first recording.
    QVariant primerControl;
    if (!FechaPrimerControl.trimmed().isEmpty()) {
        primerControl = ParamFecha(FechaPrimerControl);
        if (primerControl.isNull()) {
            Error = QStringLiteral("La fecha del primer control no es una fecha válida.") + kCrLf;
            return false;
        }
    }

    EscritorTabla::Valores valores{{QStringLiteral("IDObservacion"), IDObservacion},
                                   {QStringLiteral("Fecha"), *fecha},
                                   {QStringLiteral("FechaPrimerControl"), primerControl}};
    for (size_t i = 0; i < 5; ++i) {
        // An empty slot loads as -1; it is stored as the table's "no offspring", 0.
        valores.emplace_back(colCria(int(i)), std::max(IDCria[i], 0));
        valores.emplace_back(colSexo(int(i)), SexoCria[i]);
        // A weight below 0 is stored as 0 as well: -1 becomes 0, while 38 stays 38.
        valores.emplace_back(colPeso(int(i)), std::max(PesoCria[i], 0));
    }

    // One row per dam and calving number.
    const bool ok = Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        // The key appears twice: as columns for a new row and as the condition that finds an
        // existing one. Both must name the same dam and number, and changing idParto before saving
        // aims at another row.
        EscritorTabla::Guardar(m_lectura.conexion(), QStringLiteral("Partos"),
                               {{QStringLiteral("IDAnimal"), IDAnimal}, {QStringLiteral("IDParto"), idParto}}, valores,
                               QStringLiteral("IDAnimal = ? AND IDParto = ?"), {IDAnimal, idParto});
    });
    if (!ok && Error.isEmpty())
        Error = QStringLiteral("No se pudo guardar el parto.") + kCrLf;
    return ok;
}

QDate CParto::fechaPorCondicion(const char* procedimiento, qint32 idAnimal, const QString& condicion,
                                const QVariantList& params, const char* orden)
{
    // The animal is bound first because its placeholder comes first in the SQL; the values for
    // condicion follow. Both condicion and orden are put into the text as they are, so they must
    // be fixed wording. With LIMIT 1, "ASC" gives the earliest matching date and "DESC" the
    // latest.
    QVariantList p{idAnimal};
    p << params;
    const QVariant v = m_lectura.Escalar(QStringLiteral("SELECT Fecha FROM Partos WHERE IDAnimal = ? AND Fecha IS NOT NULL "
                                                        "AND %1 ORDER BY Fecha %2 LIMIT 1")
                                             .arg(condicion, QLatin1String(orden)),
                                         p, QString::fromLatin1(procedimiento), kModulo);
    return aFecha(v);
}

QDate CParto::ObtenerFechaUltimoParto(qint32 idAnimal, const QString& fecha)
{
    const auto d = LeerFecha(fecha);
    if (!d)
        return FechaCero();
    // Holds the answer for both "no calving" and "read failed", as the lambda replaces it only
    // when an event is found.
    QDate r = FechaCero();
    m_lectura.Leer(QStringLiteral("ObtenerFechaUltimoParto"), kModulo, [&](db::Connection& c) {
        if (const auto e = UltimoEvento::UltimoParto(c, idAnimal, UltimoEvento::Periodo::HastaElDia(*d)))
            r = e.fecha;
    });
    return r;
}

QDate CParto::ObtenerFechaPartoSiguiente(qint32 idAnimal, const QString& fecha)
{
    const auto d = LeerFecha(fecha);
    if (!d)
        return FechaCero();
    // A calving on the day itself counts. With calvings on 10 May and 2 June, asking for 10 May
    // gives 10 May here and 2 June in ObtenerFechaPartoPosteriorA.
    return fechaPorCondicion("ObtenerFechaPartoSiguiente", idAnimal, QStringLiteral("Fecha >= ?"), {*d}, "ASC");
}

QDate CParto::ObtenerFechaPartoPosteriorA(qint32 idAnimal, const QString& fecha)
{
    const auto d = LeerFecha(fecha);
    if (!d)
        return FechaCero();
    // Starting from the next day leaves out a calving on the day itself, whatever time its Fecha
    // carries.
    return fechaPorCondicion("ObtenerFechaPartoPosteriorA", idAnimal, QStringLiteral("Fecha >= ?"),
                             {DiaSiguiente(*d)}, "ASC");
}

QDate CParto::ObtenerFechaPartoProyectado(qint32 idAnimal, const QString& fecha)
{
    const auto d = LeerFecha(fecha);
    if (!d)
        return FechaCero();
    // A recorded birth on or after the date is the projection (the latest of them).
    const QDate registrado = fechaPorCondicion("ObtenerFechaPartoProyectado", idAnimal, QStringLiteral("Fecha >= ?"),
                                               {*d}, "DESC");
    if (!EsFechaCero(registrado))
        return registrado;

    // Else the expected date of the latest check since the last service before
    // the day (the service after the last calving, as the service look-up
    // gives it), each read under the trap of the record member that makes it.
    QDate r = FechaCero();
    UltimoEvento::Evento servicio;
    // A failed look-up and a female without a service both end here with the zero date.
    if (!UltimoEvento::UltimoServicioTrasElParto(m_lectura, idAnimal, *d, servicio) || !servicio)
        return r;
    m_lectura.Leer(QStringLiteral("BuscarPalpacionEntreFechas"), QStringLiteral("CPALPACIONES"), [&](db::Connection& c) {
        using namespace UltimoEvento;
        // The check must fall between the service and the day asked about, so one made for an
        // earlier service cannot supply the date.
        const Evento revision = UltimaRevision(c, idAnimal, Periodo::HastaElDia(*d).DesdeElDia(servicio.fecha));
        if (!revision)
            return;
        db::Statement st = c.prepare(
            QStringLiteral("SELECT DiasGestacion, FechaPartoEsperado FROM Palpaciones WHERE rowid = ?"));
        st.bindAll({revision.fila});
        // Only the latest check decides. If it shows no days of gestation the answer is the zero
        // date, without going back to an earlier check that did.
        if (st.next() && st.value(0).toInt() > 0)
            r = aFecha(st.value(1));
    });
    return r;
}

qint16 CParto::ObtenerCantidadAbortosVida(qint32 idAnimal, const QDate& fecha)
{
    // Comparing with the following day includes an abortion on `fecha` itself.
    const QVariant v = m_lectura.Escalar(QStringLiteral("SELECT COUNT(*) FROM Abortos WHERE IDAnimal = ? AND Fecha < ?"),
                                         {idAnimal, DiaSiguiente(fecha)}, QStringLiteral("ObtenerCantidadAbortosVida"), kModulo);
    return static_cast<qint16>(v.toInt());
}

CDatoRepresentativoParto CParto::ObtenerDatosRepresentativosParto(qint32 idAnimal, const QDate& fechaParto,
                                                                  const QDate& fechaProyeccion)
{
    CDatoRepresentativoParto dato;
    db::Connection& c = m_lectura.conexion();
    // A second object on the same connection does the loading, so the row held by this one is not
    // overwritten. It keeps its own failure mark, which is why a false answer has to be passed on
    // with MarcarFallo.
    CParto parto(c);
    if (!parto.BuscarUltimoParto(idAnimal, fechaParto))
        m_lectura.MarcarFallo();
    // Number 0 means that no calving was found or that it is row 0; either way Fecha and idParto
    // keep their defaults.
    if (parto.NumParto() != 0) {
        dato.Fecha = parto.FechaComoFecha();
        dato.idParto = static_cast<qint16>(parto.NumParto());
    }
    dato.FechaProximoParto = ObtenerFechaPartoPosteriorA(idAnimal, fechaParto.toString(Qt::ISODate));

    // The drying-off of the lactation this calving opened: from the calving
    // to the next one (or to the projection date while there is none).
    const QDate hasta = EsFechaCero(dato.FechaProximoParto) ? fechaProyeccion : dato.FechaProximoParto;
    // Without a calving the search starts at a date earlier than any real record, so only the
    // upper end limits it.
    const QVariant desde = EsFechaCero(dato.Fecha) ? QVariant(QStringLiteral("0001-01-01")) : QVariant(dato.Fecha);
    // Takes the earliest drying-off in the period, its last day included. With a calving on
    // 2024-01-10 and the next on 2025-01-20, it looks from 2024-01-10 up to, but without,
    // 2025-01-21.
    const QVariant secado = m_lectura.Escalar(
        QStringLiteral("SELECT Fecha FROM Secado WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? ORDER BY Fecha LIMIT 1"),
        {idAnimal, desde, DiaSiguiente(hasta)}, QStringLiteral("ObtenerDatosRepresentativosParto"), kModulo);
    dato.Secado = aFecha(secado);

    CSalidaAnimal salida(c);
    if (!salida.Init(idAnimal))
        m_lectura.MarcarFallo();
    if (!salida.Fecha.isEmpty()) {
        const QDate s = FechaDe(salida.Fecha);
        // An exit on the projection date or later is not reported: on that day the animal still
        // counts as present.
        if (!EsFechaCero(s) && s < fechaProyeccion)
            dato.FechaSalida = s;
    }
    return dato;
}

QDate CParto::ultimoPartoNumerado(const QString& procedimiento, qint32 idAnimal)
{
    QDate r = FechaCero();
    m_lectura.Leer(procedimiento, kModulo, [&](db::Connection& c) {
        // Has no end date, unlike ObtenerFechaUltimoParto, and leaves out row 0 by asking for
        // numbered calvings.
        if (const auto e = UltimoEvento::UltimoParto(c, idAnimal, UltimoEvento::Periodo::Todo(), UltimoEvento::Partos::Numerados))
            r = e.fecha;
    });
    return r;
}

QDate CParto::fechaVista(const QString& procedimiento, const QString& sql, qint32 idAnimal)
{
    // Binds one value only, the animal. kConcepcion can use it several times because it writes the
    // placeholder as ?1.
    return aFecha(m_lectura.Escalar(sql, {idAnimal}, procedimiento, kModulo));
}

qint16 CParto::ObtenerDiasAbiertos(qint32 idAnimal, const QDate& fechaProyeccion)
{
    const QVariant sexo = m_lectura.Escalar(QStringLiteral("SELECT Sexo FROM Animales WHERE IDAnimal = ?"), {idAnimal},
                                            QStringLiteral("ObtenerDiasAbiertos"), kModulo);
    // An animal that is missing or whose Sexo is false has no open days. The table holds a nonzero
    // Sexo for females.
    if (sexo.isNull() || !sexo.toBool())
        return 0;
    const auto dato = ObtenerDatosRepresentativosParto(idAnimal, fechaProyeccion, fechaProyeccion);
    const QString proc = QStringLiteral("ObtenerDiasAbiertos");
    // The day of the latest check minus its days of gestation: a check on 2024-03-31 with 60 days
    // gives 2024-01-31. It is the zero date when that check shows no gestation or is not later
    // than the last numbered calving.
    const QDate concepcion = fechaVista(proc, kConcepcion, idAnimal);
    // The representative data only choose the branch; the date counted from is read afresh. A
    // calving on 2024-01-10 with conception on 2024-04-09 gives 90 days. Without a conception the
    // count runs to the projection date, so 2024-05-09 gives 120.
    if (dato.idParto != 0) {
        const QDate ultimo = ultimoPartoNumerado(proc, idAnimal);
        if (EsFechaCero(ultimo))
            return 0;
        return dias16(ultimo.daysTo(EsFechaCero(concepcion) ? fechaProyeccion : concepcion));
    }
    // With no numbered calving up to the projection date, the count starts at the animal's
    // FechaApta instead, and without one the answer is 0.
    const QDate apta = fechaVista(proc, QStringLiteral("SELECT FechaApta FROM sb_FechaApta WHERE IDAnimal = ?"), idAnimal);
    if (EsFechaCero(apta))
        return 0;
    const qint64 d = apta.daysTo(EsFechaCero(concepcion) ? fechaProyeccion : concepcion);
    // On this branch a conception or projection earlier than FechaApta counts as 0 days.
    return d >= 0 ? dias16(d) : 0;
}

qint16 CParto::ObtenerDiasALaConcepcion(qint32 idAnimal, const QDate& fechaProyeccion)
{
    const QVariant sexo = m_lectura.Escalar(QStringLiteral("SELECT Sexo FROM Animales WHERE IDAnimal = ?"), {idAnimal},
                                            QStringLiteral("ObtenerDiasALaConcepcion"), kModulo);
    if (sexo.isNull() || !sexo.toBool())
        return 0;
    const auto dato = ObtenerDatosRepresentativosParto(idAnimal, fechaProyeccion, fechaProyeccion);
    const QString proc = QStringLiteral("ObtenerDiasALaConcepcion");
    const QDate concepcion = fechaVista(proc, kConcepcion, idAnimal);
    // Here the projection date does not take the place of a missing conception, as it does in
    // ObtenerDiasAbiertos. It only helps to decide whether to count from a calving or from
    // FechaApta.
    if (EsFechaCero(concepcion))
        return 0;
    if (dato.idParto != 0) {
        const QDate ultimo = ultimoPartoNumerado(proc, idAnimal);
        return EsFechaCero(ultimo) ? 0 : dias16(ultimo.daysTo(concepcion));
    }
    const QDate apta = fechaVista(proc, QStringLiteral("SELECT FechaApta FROM sb_FechaApta WHERE IDAnimal = ?"), idAnimal);
    if (EsFechaCero(apta))
        return 0;
    const qint64 d = apta.daysTo(concepcion);
    return d >= 0 ? dias16(d) : 0;
}

// Writes of the entry rules

qint64 CParto::MarcarPrimerControl(db::Connection& c, qint32 idAnimal, const QDate& fecha)
{
    // Calvings that already have a date are left alone, so a repeated call changes nothing more.
    // Row 0 is excluded because it opens no lactation.
    return EscritorTabla::Actualizar(c, QStringLiteral("Partos"), {{QStringLiteral("FechaPrimerControl"), fecha}},
                                     QStringLiteral("IDAnimal = ? AND FechaPrimerControl IS NULL AND IDParto > 0"), {idAnimal});
}

void CParto::InsertarSiFalta(db::Connection& c, qint32 idAnimal, qint32 numero, const QVariant& fecha)
{
    // The query yields 1 for an existing row and null for none. An existing row keeps its own
    // date, even if `fecha` differs.
    if (!c.scalar(QStringLiteral("SELECT 1 FROM Partos WHERE IDAnimal = ? AND IDParto = ?"), {idAnimal, numero}).isNull())
        return;
    EscritorTabla::Valores fila{{QStringLiteral("IDAnimal"), idAnimal}, {QStringLiteral("IDParto"), numero}};
    // Without a date the column is left out of the insert, so the table's default applies.
    if (!fecha.isNull())
        fila.emplace_back(QStringLiteral("Fecha"), fecha);
    fila.emplace_back(QStringLiteral("IDCria"), 0);
    EscritorTabla::Insertar(c, QStringLiteral("Partos"), fila);
}

bool CParto::InsertarNacimiento(db::Connection& c, qint32 idMadre, qint32 numero, const QDate& fecha,
                                qint32 observacion, const std::vector<CriaNacida>& crias)
{
    // Checked before anything is read or written, as the table has only five slots.
    if (crias.empty() || crias.size() > 5)
        throw db::Error(5, QStringLiteral("Un parto lleva de 1 a 5 crías, no %1").arg(crias.size()));
    if (!c.scalar(QStringLiteral("SELECT 1 FROM Partos WHERE IDAnimal = ? AND IDParto = ?"), {idMadre, numero}).isNull())
        return false;
    EscritorTabla::Valores fila{{QStringLiteral("IDAnimal"), idMadre},
                                {QStringLiteral("IDParto"), numero},
                                {QStringLiteral("Fecha"), fecha},
                                {QStringLiteral("IDObservacion"), observacion}};
    for (size_t i = 0; i < crias.size(); ++i) {
        fila.emplace_back(colCria(int(i)), crias[i].id);
        // Sex is stored as -1 for a female and 0 for a male.
        fila.emplace_back(colSexo(int(i)), crias[i].hembra ? -1 : 0);
        fila.emplace_back(colPeso(int(i)), crias[i].peso);
    }
    EscritorTabla::Insertar(c, QStringLiteral("Partos"), fila);
    return true;
}

void CParto::PonerPrimerControl(db::Connection& c, qint32 idAnimal, const QDate& fecha)
{
    // date() drops the time on both sides, and an undated calving never matches. With calvings on
    // 2023-02-01 and 2024-03-01, a recording on 2024-02-15 goes to the first. On equal dates the
    // higher number wins, and a date already there is replaced.
    const QVariant parto = c.scalar(QStringLiteral("SELECT rowid FROM Partos WHERE IDAnimal = ? AND IDParto > 0 AND date(Fecha) <= date(?) "
                                                   "ORDER BY Fecha DESC, IDParto DESC LIMIT 1"),
                                    {idAnimal, fecha});
    if (!parto.isNull())
        EscritorTabla::Actualizar(c, QStringLiteral("Partos"), {{QStringLiteral("FechaPrimerControl"), fecha}},
                                  QStringLiteral("rowid = ?"), {parto});
}

void CParto::QuitarPrimerControl(db::Connection& c, qint32 idAnimal, const QDate& fecha)
{
    // Only a calving whose first recording falls on exactly this day is cleared, the lowest number
    // if several do. The column returns to NULL, so MarcarPrimerControl can fill it again.
    const QVariant parto = c.scalar(QStringLiteral("SELECT rowid FROM Partos WHERE IDAnimal = ? AND date(FechaPrimerControl) = date(?) "
                                                   "ORDER BY IDParto LIMIT 1"),
                                    {idAnimal, fecha});
    if (!parto.isNull())
        EscritorTabla::Actualizar(c, QStringLiteral("Partos"), {{QStringLiteral("FechaPrimerControl"), QVariant()}},
                                  QStringLiteral("rowid = ?"), {parto});
}

void CParto::Borrar(db::Connection& c, qint32 idAnimal, qint32 numero)
{
    EscritorTabla::Borrar(c, QStringLiteral("Partos"), QStringLiteral("IDAnimal = ? AND IDParto = ?"), {idAnimal, numero});
}

void CParto::PonerFecha(db::Connection& c, qint32 idAnimal, qint32 numero, const QDate& fecha)
{
    EscritorTabla::Actualizar(c, QStringLiteral("Partos"), {{QStringLiteral("Fecha"), fecha}},
                              QStringLiteral("IDAnimal = ? AND IDParto = ?"), {idAnimal, numero});
}

void CParto::FechaDeCria(db::Connection& c, qint32 idCria, const QDate& nacimiento)
{
    // Empty slots hold 0, so without this test a 0 would change the date of every calving with a
    // free slot.
    if (idCria <= 0)
        return;
    // Written this way round, one bound value is compared with all five slots. The date belongs to
    // the whole row, so siblings of the same birth share the change.
    EscritorTabla::Actualizar(c, QStringLiteral("Partos"), {{QStringLiteral("Fecha"), nacimiento}},
                              QStringLiteral("? IN (IDCria, IDCria2, IDCria3, IDCria4, IDCria5)"), {idCria});
}

namespace {

// Takes the offspring out of the slots of the rows matching `donde` (with
// its parameters after the offspring's number): the later slots move up one
// place and slot 5 empties.
void sacarCria(db::Connection& c, qint32 idCria, const QString& donde, const QVariantList& params)
{
    if (idCria <= 0)
        throw db::Error(5, QStringLiteral("Número de cría no válido: %1").arg(idCria));
    // Slot by slot from the first, as a row can name the animal only once.
    for (int k = 0; k < 5; ++k) {
        // Puts the rowid at position 0 and slot i at 1 + 3i. Each name ends in a comma, and the
        // constant 0 in the SELECT closes the list.
        QString columnas;
        for (int i = 0; i < 5; ++i)
            columnas += colCria(i) + u',' + colSexo(i) + u',' + colPeso(i) + u',';
        // `donde` comes straight after the placeholder, so it must be empty or begin with a space.
        // Its values are bound after the offspring's number.
        db::Statement st = c.prepare(QStringLiteral("SELECT rowid, %1 0 FROM Partos WHERE %2 = ?%3").arg(columnas, colCria(k), donde));
        st.bindAll(QVariantList{idCria} + params);
        // The changes are gathered first and written once the rows have been read, so that no
        // UPDATE alters the table while the SELECT is still walking it.
        std::vector<std::pair<qint64, EscritorTabla::Valores>> cambios;
        while (st.next()) {
            EscritorTabla::Valores v;
            // Slots before k stay untouched. With animals 7, 8, 9, 0, 0 and 8 taken out, k is 1:
            // the second slot takes 9 and the third takes 0.
            for (int i = k; i < 5; ++i) {
                const bool hayOtra = i < 4;
                // Position of the following slot: for i = 1 it is 7, where IDCria3 stands. For i =
                // 4 it would lie past the slots, so hayOtra keeps it from being read and zeros are
                // written.
                const int desde = 1 + 3 * (i + 1);
                // An empty slot is 0, also where the file held nothing.
                auto de = [&](int col) { return hayOtra && !st.value(col).isNull() ? st.value(col) : QVariant(0); };
                v.emplace_back(colCria(i), de(desde));
                v.emplace_back(colSexo(i), de(desde + 1));
                v.emplace_back(colPeso(i), de(desde + 2));
            }
            cambios.emplace_back(st.value(0).toLongLong(), std::move(v));
        }
        for (const auto& [fila, v] : cambios)
            EscritorTabla::Actualizar(c, QStringLiteral("Partos"), v, QStringLiteral("rowid = ?"), {fila});
    }
}

}  // namespace

void CParto::QuitarCria(db::Connection& c, qint32 idCria)
{
    // No further condition, so the calvings of every dam are searched.
    sacarCria(c, idCria, QString(), {});
}

void CParto::QuitarCriaDeParto(db::Connection& c, qint32 idMadre, qint32 numero, qint32 idCria)
{
    sacarCria(c, idCria, QStringLiteral(" AND IDAnimal = ? AND IDParto = ?"), {idMadre, numero});
}

qint64 CParto::RegistrarNacimiento(db::Connection& c, qint32 idMadre, qint32 numero, qint32 idObservacion,
                                   const QDate& fecha, const std::vector<CriaDelParto>& crias)
{
    EscritorTabla::Valores v{{QStringLiteral("IDAnimal"), idMadre},
                             {QStringLiteral("IDParto"), numero},
                             {QStringLiteral("IDObservacion"), idObservacion},
                             {QStringLiteral("Fecha"), fecha}};
    // Offspring after the fifth are not written. Unlike InsertarNacimiento, this does not look
    // first for a row with the same number, and it accepts an empty list.
    for (size_t i = 0; i < crias.size() && i < 5; ++i) {
        const QString n = i == 0 ? QString() : QString::number(i + 1);
        v.emplace_back(QStringLiteral("IDCria") + n, crias[i].idCria);
        v.emplace_back(i == 0 ? QStringLiteral("Sexo") : QStringLiteral("SexoCria") + n, crias[i].sexo);
        v.emplace_back(i == 0 ? QStringLiteral("Peso") : QStringLiteral("PesoCria") + n, crias[i].peso);
    }
    // States "no offspring" in the first slot, as InsertarSiFalta does.
    if (crias.empty())
        v.emplace_back(QStringLiteral("IDCria"), 0);
    return EscritorTabla::Insertar(c, QStringLiteral("Partos"), v);
}

qint64 CParto::InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas)
{
    // Nothing is added to the columns, so they must already include the dam and the calving
    // number.
    return EscritorTabla::Insertar(c, QStringLiteral("Partos"), columnas);
}

qint64 CParto::QuitarFechaPartoCero(db::Connection& c)
{
    // Rows already undated are skipped, so the result counts real changes and a second run returns
    // 0.
    return EscritorTabla::Actualizar(c, QStringLiteral("Partos"), {{QStringLiteral("Fecha"), QVariant()}},
                                     QStringLiteral("IDParto = 0 AND Fecha IS NOT NULL"), {});
}
