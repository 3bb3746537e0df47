/*
 * Validates and stores milk recordings (ControlLechero) and works out milk yield and lactation
 * length from them. Guardar runs ValidarControlLechero first, which may also set EsPrimero, and
 * then writes the day's row. The yield figures start in ProduccionLechera, which finds the
 * lactation in force at a cut-off and adds up its recordings; ObtenerLitrosLactancia calls it for
 * one lactation, and the lifetime medians repeat that for each calving. The instance methods read
 * through m_lectura, whose failure count tells "nothing there" from "could not read". The static
 * writes use the caller's connection and apply their own rules instead of Guardar's checks.
 */
#include "records/CControlLechero.h"

#include "core/EscritorTabla.h"
#include "core/Reloj.h"
#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "records/CParto.h"
#include "records/RecorridoLactancia.h"
#include "records/RegistroComun.h"
#include "records/UltimoEvento.h"

#include <QLocale>

#include <cmath>
#include <vector>

using namespace registro;

namespace {

const QString kModulo = QStringLiteral("CCONTROLLECHERO");
// Init reads these columns by position, so their order and its indexes must change together.
const QString kColumnas = QStringLiteral("IDAnimal, Fecha, Litros, EsPrimero, Grasa, Proteina, Reductasa, CS, UFC, "
                                         "DiasLactancia, DuracionOrdeno, CantidadComida, Modificado, Creado, "
                                         "GuidControlLechero");

// Added to the validation text when a read fails: a text that is not empty makes Guardar refuse
// the recording.
const QString kNoSeLeyo = QStringLiteral("No se pudo leer la finca para comprobar el control lechero.\r\n");

// Turns a database value into a day without its time. Null or unreadable values become FechaCero,
// the "no date" mark the rest of the code tests with EsFechaCero.
QDate aFecha(const QVariant& v)
{
    const QDateTime dt = db::toDateTime(v);
    return dt.isValid() ? dt.date() : FechaCero();
}

// The end of the lactation a calving opened, as of the cut-off: its
// drying-off, the next calving or the exit, the first that is set and
// before the cut-off. An exit before the calving belongs to an earlier stay
// on the farm and ends nothing.
QDate finLactancia(const CDatoRepresentativoParto& d, const QDate& corte)
{
    if (EsFechaCero(d.Fecha))
        return FechaCero();
    // The comparisons are strict, so an event on the cut-off day itself leaves the lactation open.
    // With a drying-off on day 300 and the next calving on day 360, a cut-off at day 400 gives day
    // 300, and one at day 200 gives no end.
    if (!EsFechaCero(d.Secado) && d.Secado < corte)
        return d.Secado;
    if (!EsFechaCero(d.FechaProximoParto) && d.FechaProximoParto < corte)
        return d.FechaProximoParto;
    if (!EsFechaCero(d.FechaSalida) && d.FechaSalida < corte && d.FechaSalida >= d.Fecha)
        return d.FechaSalida;
    // No end before the cut-off: the callers then measure up to the cut-off itself.
    return FechaCero();
}

}  // namespace

CControlLechero::CControlLechero() = default;

CControlLechero::CControlLechero(db::Connection& c) : m_lectura(c) {}

CControlLechero& CControlLechero::Compartido()
{
    // One instance for the whole program, built on the first call; a read failure marked on it is
    // seen by its later users too.
    static CControlLechero instancia;
    return instancia;
}

bool CControlLechero::Init(qint32 idAnimal, const QString& fecha)
{
    // The whole day is searched, so a recording stored with a time is found by its date alone.
    const QDate d = FechaDe(fecha);
    return m_lectura.Fila(
        QStringLiteral("Init"), kModulo,
        QStringLiteral("SELECT %1 FROM ControlLechero WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ?").arg(kColumnas),
        {idAnimal, d, DiaSiguiente(d)}, [this](const db::Statement& st) {
            // The columns in kColumnas' order.
            Cargar(st, 0, IDAnimal);
            Cargar(st, 1, Fecha);
            Cargar(st, 2, Litros);
            Cargar(st, 3, EsPrimero);
            Cargar(st, 4, Grasa);
            Cargar(st, 5, Proteina);
            Cargar(st, 6, Reductasa);
            Cargar(st, 7, CS);
            Cargar(st, 8, UFC);
            // The field is a qint16 and is loaded through a 32-bit local, which starts from the
            // field's present value and is narrowed afterwards.
            qint32 dias = DiasLactancia;
            Cargar(st, 9, dias);
            DiasLactancia = static_cast<qint16>(dias);
            Cargar(st, 10, DuracionOrdeno);
            Cargar(st, 11, CantidadComida);
            Cargar(st, 12, Modificado);
            Cargar(st, 13, Creado);
            Cargar(st, 14, GuidControlLechero);
        });
}

// Gathers the messages instead of stopping at the first; an empty text means the data pass. A
// recording dated today is accepted, and the comparison with today is made only when the date
// could be read.
QString CControlLechero::ValidarDatos()
{
    QString t;
    if (Litros == 0)
        t += QStringLiteral("Los litros del ordeño no pueden ser cero.") + kCrLf;
    const auto f = LeerFecha(Fecha);
    if (!f)
        t += QStringLiteral("El valor capturado no es una fecha.") + kCrLf;
    else if (*f > Reloj::Hoy())
        t += QStringLiteral("La fecha no puede ser mayor a hoy") + kCrLf;
    return t;
}

QString CControlLechero::ValidarControlLechero(bool omitirDuplicado)
{
    QString t = ValidarDatos();
    const auto f = LeerFecha(Fecha);
    // The checks that follow all need the day, so an unreadable date ends here with the messages
    // gathered so far.
    if (!f)
        return t;
    // The checks stand on what the file says: a read that failed refuses
    // the recording rather than passing it as "nothing there".
    const int fallos = m_lectura.Fallos();
    const QVariant existe =
        m_lectura.Escalar(QStringLiteral("SELECT 1 FROM ControlLechero WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ?"),
                          {IDAnimal, *f, DiaSiguiente(*f)}, QStringLiteral("ValidarControlLechero"), kModulo);
    // The count is compared with the one taken at the start, because the object may carry a
    // failure from an earlier call; only a new one refuses this recording.
    if (m_lectura.Fallos() != fallos)
        return t + kNoSeLeyo;
    // A recording already on that day ends the checks either way. With omitirDuplicado it is no
    // error, Guardar will update that row, and EsPrimero stays as the caller set it.
    if (!existe.isNull()) {
        if (!omitirDuplicado)
            t += QStringLiteral("Ya existe un control lechero en esa fecha.") + kCrLf;
        return t;
    }
    // The latest calving up to the day, as the shared calving look-up finds
    // it and under its name, on this object's connection.
    QDate p = FechaCero();
    if (!m_lectura.Leer(QStringLiteral("FechaUltimoParto"), QStringLiteral("basDatos"), [&](db::Connection& c) {
            // Reset inside the read, so p holds this run's answer, or FechaCero when she has no
            // calving up to the day.
            p = FechaCero();
            if (const auto e = UltimoEvento::UltimoParto(c, IDAnimal, UltimoEvento::Periodo::HastaElDia(*f)))
                p = e.fecha;
        }))
        return t + kNoSeLeyo;
    // Type 1 asks for the lactation's recording marked as first, type 2 for the latest recording
    // since the calving. With no calving both look through her whole history.
    const QDate primero = FechaControlLechero(IDAnimal, p, 1);
    const QDate u = FechaControlLechero(IDAnimal, p, 2);
    if (m_lectura.Fallos() != fallos)
        return t + kNoSeLeyo;
    // A side effect Guardar relies on: when the lactation has no recording marked as first, this
    // one becomes it. The flag is never cleared here, so a true set by the caller stays.
    if (EsFechaCero(primero))
        EsPrimero = true;
    if (EsFechaCero(p))
        t += QStringLiteral("No existen partos registrados para este animal antes de la fecha dada.") + kCrLf;
    // Recordings go in by date order. With the latest on the 20th, one for the 15th is refused and
    // one for the 21st passes. The latest date has no upper limit, so a recording made after a
    // later calving refuses an older one too.
    if (!EsFechaCero(u) && *f <= u)
        t += QStringLiteral("Existe por lo menos un control posterior al que se captura, el ") +
             db::formatDateTime(u, QTime(), u"Medium Date") + QStringLiteral(".") + kCrLf;
    return t;
}

// The day of the first recording marked as such (type 1) or of the latest recording (any other
// type), counted from the calving. FechaCero when there is none or the read failed, so callers
// that must tell these apart look at the failure count.
QDate CControlLechero::FechaControlLechero(qint32 idAnimal, const QDate& fechaParto, qint16 tipo)
{
    const QVariant desde = EsFechaCero(fechaParto) ? QVariant(QStringLiteral("0001-01-01")) : QVariant(fechaParto);
    if (tipo == 1) {
        const QVariant siguiente =
            m_lectura.Escalar(QStringLiteral("SELECT MAX(Fecha) FROM Partos WHERE IDAnimal = ? AND Fecha >= ?"),
                              {idAnimal, EsFechaCero(fechaParto) ? desde : DiaSiguiente(fechaParto)},
                              QStringLiteral("FechaControlLechero"), kModulo);
        // The flag is compared with zero and not with 1, because the entry-rule writes below store
        // true as -1.
        QString sql = QStringLiteral("SELECT Fecha FROM ControlLechero WHERE IDAnimal = ? AND EsPrimero <> 0 AND Fecha >= ?");
        QVariantList p{idAnimal, desde};
        if (!siguiente.isNull()) {
            sql += QStringLiteral(" AND Fecha < ?");
            p << DiaSiguiente(aFecha(siguiente));
        }
        return aFecha(m_lectura.Escalar(sql + QStringLiteral(" ORDER BY Fecha LIMIT 1"), p,
                                        QStringLiteral("FechaControlLechero"), kModulo));
    }
    // MAX over no rows gives null, which aFecha turns into FechaCero.
    return aFecha(m_lectura.Escalar(QStringLiteral("SELECT MAX(Fecha) FROM ControlLechero WHERE IDAnimal = ? AND Fecha >= ?"),
                                    {idAnimal, desde}, QStringLiteral("FechaControlLechero"), kModulo));
}

// The latest value of one column up to the listings' projection date, that day included. The
// column name is placed in the SQL text, since a name cannot be bound as a parameter: pass fixed
// names, as the three callers do. The procedure name is the one a failed read is reported under.
double CControlLechero::ultimoValor(const char* procedimiento, const char* columna, qint32 idAnimal)
{
    const QDate proyeccion = basFunciones::ObtenerFechasListados().Proyeccion;
    const QVariant v = m_lectura.Escalar(QStringLiteral("SELECT %1 FROM ControlLechero WHERE IDAnimal = ? AND Fecha < ? "
                                                        "ORDER BY Fecha DESC LIMIT 1")
                                             .arg(QLatin1String(columna)),
                                         {idAnimal, DiaSiguiente(proyeccion)}, QString::fromLatin1(procedimiento), kModulo);
    // 0 stands for "no recording" as well as for a stored 0.
    return v.isNull() ? 0 : v.toDouble();
}

double CControlLechero::ObtenerCantidadComidaUltimoControlLechero(qint32 idAnimal)
{
    return ultimoValor("ObtenerCantidadComidaUltimoControlLechero", "CantidadComida", idAnimal);
}

double CControlLechero::ObtenerDuracionOrdenoUltimoControlLechero(qint32 idAnimal)
{
    return ultimoValor("ObtenerDuracionOrdenoUltimoControlLechero", "DuracionOrdeno", idAnimal);
}

double CControlLechero::ObtenerLitrosUltimoControlLechero(qint32 idAnimal)
{
    return ultimoValor("ObtenerLitrosUltimoControlLechero", "Litros", idAnimal);
}

QDate CControlLechero::ObtenerFechaUltimoControlLechero(qint32 idAnimal, const QString& fecha)
{
    // The date is a lower limit, not an upper one: the answer is the latest recording on that day
    // or after it, and FechaCero when there is none.
    const QDate d = FechaDe(fecha);
    return aFecha(m_lectura.Escalar(QStringLiteral("SELECT MAX(Fecha) FROM ControlLechero WHERE IDAnimal = ? AND Fecha >= ?"),
                                    {idAnimal, d}, QStringLiteral("ObtenerFechaUltimoControlLechero"), kModulo));
}

bool CControlLechero::Guardar(bool omitirDuplicado)
{
    // Must run before the values are collected below, because it may turn EsPrimero on. It also
    // replaces whatever Error held from an earlier save.
    Error = ValidarControlLechero(omitirDuplicado);
    if (!Error.isEmpty())
        return false;
    const QDate f = FechaDe(Fecha);
    const bool ok = Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        auto c = m_lectura.compartida();
        db::Transaction t(c);
        // The columns an insert and an update have in common. The animal and the day are left out
        // because they identify the row.
        const EscritorTabla::Valores valores{
            {QStringLiteral("Litros"), Litros},       {QStringLiteral("EsPrimero"), EsPrimero},
            {QStringLiteral("Grasa"), Grasa},         {QStringLiteral("Proteina"), Proteina},
            {QStringLiteral("Reductasa"), Reductasa}, {QStringLiteral("CS"), CS},
            {QStringLiteral("UFC"), UFC},             {QStringLiteral("DiasLactancia"), DiasLactancia},
            {QStringLiteral("DuracionOrdeno"), DuracionOrdeno}, {QStringLiteral("CantidadComida"), CantidadComida}};
        // Looked up again inside the transaction, so the choice between insert and update rests on
        // the file as it is at the write.
        const QVariant rowid = c->scalar(
            QStringLiteral("SELECT rowid FROM ControlLechero WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? LIMIT 1"),
            {IDAnimal, f, DiaSiguiente(f)});
        if (rowid.isNull()) {
            EscritorTabla::Valores v{{QStringLiteral("IDAnimal"), IDAnimal}, {QStringLiteral("Fecha"), f}};
            v.insert(v.end(), valores.begin(), valores.end());
            EscritorTabla::Insertar(*c, QStringLiteral("ControlLechero"), v);
        } else {
            // Reached when the caller let the duplicate through: the day's row takes all the
            // values of this object and keeps its own stored date.
            EscritorTabla::Actualizar(*c, QStringLiteral("ControlLechero"), valores, QStringLiteral("rowid = ?"), {rowid});
        }
        t.commit();
    });
    // Validation left Error empty, so a failed write needs its own message for the caller to show.
    if (!ok)
        Error = QStringLiteral("No se pudo guardar el control lechero.") + kCrLf;
    return ok;
}

void CControlLechero::ProduccionLechera(qint32 idAnimal, const QDate& corte, QString& r1, QString& r2, QString& r3,
                                        QString& r4)
{
    // The same figures handed over as four separate texts: total litres, litres per day, litres at
    // 305 days and days.
    const Produccion p = ProduccionLechera(idAnimal, corte);
    r1 = p.Litros;
    r2 = p.LitrosDia;
    r3 = p.Litros305;
    r4 = p.Dias;
}

CControlLechero::Produccion CControlLechero::ProduccionLechera(qint32 idAnimal, const QDate& corte)
{
    Produccion r;
    const QString proc = QStringLiteral("ProduccionLechera");
    const QVariant sexo =
        m_lectura.Escalar(QStringLiteral("SELECT Sexo FROM Animales WHERE IDAnimal = ?"), {idAnimal}, proc, kModulo);
    // An animal that is not found, or whose Sexo is false, has no lactation to work out and gets
    // the initial Produccion.
    if (sexo.isNull() || !sexo.toBool())
        return r;

    bool hay = false;
    QDate p, finConParto, finSinParto;
    QVariant primerOrdeno;
    // The latest lactation whose calving is strictly before the cut-off; a calving on the cut-off
    // day does not count yet. Fila is true even when no row is found, so hay is what tells that
    // there is a lactation.
    if (!m_lectura.Fila(proc, kModulo,
                        QStringLiteral("SELECT FechaParto, \"PrimerOrdeño\", FinConParto, FinSinParto FROM sb_Lactancias "
                                       "WHERE IDAnimal = ? AND FechaParto < ? ORDER BY FechaParto DESC LIMIT 1"),
                        {idAnimal, corte},
                        [&](const db::Statement& st) {
                            hay = true;
                            p = aFecha(st.value(0));
                            primerOrdeno = st.value(1);
                            finConParto = aFecha(st.value(2));
                            finSinParto = aFecha(st.value(3));
                        })
        || !hay)
        return r;
    // Without a first milking there is no production to report, even if the calving is there.
    if (primerOrdeno.isNull() || primerOrdeno.toString().isEmpty())
        return r;

    // The lactation runs to the cut-off unless it ended by then. An end on the cut-off day counts
    // here, unlike in finLactancia, and FinSinParto, tested last, prevails when both ends apply.
    QDate e = corte;
    if (!EsFechaCero(finConParto) && finConParto <= corte)
        e = finConParto;
    if (!EsFechaCero(finSinParto) && finSinParto <= corte)
        e = finSinParto;
    // Both the calving day and the last day count: from the 1st to the 10th is 9 + 1 = 10 days.
    const auto d = static_cast<qint16>(p.daysTo(e) + 1);

    std::vector<RecorridoLactancia::Control> controles;
    // The upper limit is exclusive and two days past the end, so recordings up to the day after it
    // are taken: with an end on the 10th, those of the 11th still enter. They are read in date
    // order for the walk below.
    if (!m_lectura.Filas(proc, kModulo,
                         QStringLiteral("SELECT Fecha, Litros FROM ControlLechero WHERE IDAnimal = ? AND Fecha >= ? AND "
                                        "Fecha < ? ORDER BY Fecha"),
                         {idAnimal, p, e.addDays(2)},
                         [&](const db::Statement& st) { controles.push_back({aFecha(st.value(0)), st.value(1).toDouble()}); }))
        return r;
    const RecorridoLactancia::Resultado recorrido = RecorridoLactancia::Recorrer(
        controles, {p, true, RecorridoLactancia::Opciones::SinDatos305::Cero});
    // The total and the 305-day figure come from the same walk. The daily figure divides the total
    // by the days above: 3050 litres in 305 days give 10.00.
    const double t = recorrido.litros, t305 = recorrido.litros305;
    // Whole litres under "0": a half as the figure reads goes up.
    r.Litros = db::formatNumber(t, u"0");
    // A lactation that ends before its calving (bad data) has no daily figure.
    r.LitrosDia = d > 0 ? db::formatNumber(t / d, u"0.00") : QStringLiteral("-");
    r.Litros305 = db::formatNumber(t305, u"0");
    r.Dias = QString::number(d);
    return r;
}

double CControlLechero::ObtenerDuracionLactancia(const CDatoRepresentativoParto& dato, const QDate& corte)
{
    if (EsFechaCero(dato.Fecha))
        return 0;
    // Counts the days elapsed, without the extra day ProduccionLechera adds: a calving on the 1st
    // and a drying-off on the 10th give 9 here and 10 there.
    const QDate fin = finLactancia(dato, corte);
    return double(dato.Fecha.daysTo(EsFechaCero(fin) ? corte : fin));
}

double CControlLechero::ObtenerLitrosLactancia(qint32 idAnimal, const CDatoRepresentativoParto& dato, const QDate& corte)
{
    // The lactation's end serves as the cut-off, so ProduccionLechera finds this calving again by
    // date. When the end is the next calving, its strict comparison leaves that calving out and
    // the lactation before it is the one measured.
    const QDate fin = finLactancia(dato, corte);
    const Produccion p = ProduccionLechera(idAnimal, EsFechaCero(fin) ? corte : fin);
    bool ok = false;
    // The litres are read back from the formatted text and so are already whole: 1234.6 comes back
    // as 1235. A text that is not a number, as when there is no lactation, gives 0.
    const double v = p.Litros.toDouble(&ok);
    return ok ? v : 0;
}

// The median over her lactations of either the litres or the length. Both figures share the
// calving list and differ in what is taken from each calving and in the name a failed read is
// reported under.
double CControlLechero::medianaVida(qint32 idAnimal, const QDate& proyeccion, bool litros)
{
    std::vector<double> valores;
    std::vector<QDate> partos;
    // Calvings up to the projection date, that day included, oldest first.
    m_lectura.Filas(litros ? QStringLiteral("ObtenerLecheLactanciaVida") : QStringLiteral("ObtenerDuracionLactanciaVida"), kModulo,
                    QStringLiteral("SELECT Fecha FROM Partos WHERE IDAnimal = ? AND Fecha < ? AND IDParto <> 0 ORDER BY Fecha"),
                    {idAnimal, DiaSiguiente(proyeccion)},
                    [&](const db::Statement& st) { partos.push_back(aFecha(st.value(0))); });
    CParto parto(m_lectura.conexion());
    for (const QDate& f : partos) {
        // A lactation still open counts too, measured up to the projection date. Lengths of 280,
        // 300 and 310 days give 300.
        const auto dato = parto.ObtenerDatosRepresentativosParto(idAnimal, f, proyeccion);
        valores.push_back(litros ? ObtenerLitrosLactancia(idAnimal, dato, proyeccion)
                                 : ObtenerDuracionLactancia(dato, proyeccion));
    }
    // Failures inside CParto are marked on its own object; without this copy LecturaFallida would
    // not show that the median rests on incomplete data.
    if (parto.LecturaFallida())
        m_lectura.MarcarFallo();
    return basFunciones::fncMedianaCollection(valores);
}

double CControlLechero::ObtenerDuracionLactanciaVida(qint32 idAnimal, const QDate& proyeccion)
{
    return medianaVida(idAnimal, proyeccion, false);
}

double CControlLechero::ObtenerLecheLactanciaVida(qint32 idAnimal, const QDate& proyeccion)
{
    return medianaVida(idAnimal, proyeccion, true);
}

// Writes of the entry rules

bool CControlLechero::AgregarDelDia(db::Connection& c, qint32 idAnimal, const QDate& fecha, double litros,
                                    std::optional<int> diasLactancia, std::optional<bool> esPrimero)
{
    // Any recording of the day, whatever its time, stops the insert, and false tells the caller
    // that nothing was written.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM ControlLechero WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = ?"),
                 {idAnimal, db::dateText(fecha)})
            .toLongLong()
        > 0)
        return false;
    EscritorTabla::Valores v{{QStringLiteral("IDAnimal"), idAnimal}, {QStringLiteral("Fecha"), fecha}, {QStringLiteral("Litros"), litros}};
    // A value the caller does not give leaves its column out of the insert, instead of writing a
    // zero that would read as data.
    if (diasLactancia)
        v.emplace_back(QStringLiteral("DiasLactancia"), *diasLactancia);
    // True is stored as -1, so queries on this column must test for "not zero".
    if (esPrimero)
        v.emplace_back(QStringLiteral("EsPrimero"), *esPrimero ? -1 : 0);
    EscritorTabla::Insertar(c, QStringLiteral("ControlLechero"), v);
    return true;
}

void CControlLechero::Agregar(db::Connection& c, qint32 idAnimal, const QDate& fecha, double litros,
                              std::optional<int> diasLactancia)
{
    // Unlike AgregarDelDia it does not look for a recording of the day, so the day may end up with
    // two rows.
    EscritorTabla::Valores v{{QStringLiteral("IDAnimal"), idAnimal}, {QStringLiteral("Fecha"), fecha}, {QStringLiteral("Litros"), litros}};
    if (diasLactancia)
        v.emplace_back(QStringLiteral("DiasLactancia"), *diasLactancia);
    EscritorTabla::Insertar(c, QStringLiteral("ControlLechero"), v);
}

// Adds litres to the day's recording. The key comes back when a row was inserted, either the day's
// first or the one that replaces the old rows; an update in place returns nothing.
std::optional<qint64> CControlLechero::SumarDelDia(db::Connection& c, qint32 idAnimal, const QDate& fecha, double litros,
                                                   int diasLactancia, bool reemplazar)
{
    const QString delDia = QStringLiteral("IDAnimal = ? AND substr(Fecha, 1, 10) = ?");
    const QVariantList p{idAnimal, db::dateText(fecha)};
    const QVariant previos = c.scalar(QStringLiteral("SELECT Litros FROM ControlLechero WHERE ") + delDia + QStringLiteral(" LIMIT 1"), p);
    // The count decides whether the day has a recording, not the litres read above: those may be
    // null in a row that exists.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM ControlLechero WHERE ") + delDia, p).toLongLong() > 0) {
        if (reemplazar) {
            // The delete and the insert must stand or fall together, or the day's milk could be
            // lost between them. The connection has to be owned by a shared_ptr, because
            // shared_from_this throws otherwise.
            db::Transaction t(c.shared_from_this());
            // Read before the delete, so the new row can keep the mark of first recording.
            const QVariant primero =
                c.scalar(QStringLiteral("SELECT EsPrimero FROM ControlLechero WHERE ") + delDia + QStringLiteral(" LIMIT 1"), p);
            // Every row of the day goes, so every row's litres go into the
            // sum: a day may hold two (a drying-off's last production beside
            // the milking), and the one left out would be lost.
            const double delDiaTotal =
                c.scalar(QStringLiteral("SELECT TOTAL(Litros) FROM ControlLechero WHERE ") + delDia, p).toDouble();
            EscritorTabla::Borrar(c, QStringLiteral("ControlLechero"), delDia, p);
            // With rows of 12 and 3 litres and 10 more coming in, the new row holds 25. It carries
            // the five columns listed here; others, such as Grasa or CS, are not copied from the
            // old rows.
            const qint64 clave = EscritorTabla::Insertar(
                c, QStringLiteral("ControlLechero"),
                {{QStringLiteral("IDAnimal"), idAnimal}, {QStringLiteral("Fecha"), fecha},
                 {QStringLiteral("Litros"), delDiaTotal + litros}, {QStringLiteral("EsPrimero"), primero},
                 {QStringLiteral("DiasLactancia"), diasLactancia}});
            t.commit();
            return clave;
        }
        EscritorTabla::Actualizar(c, QStringLiteral("ControlLechero"),
                                  {{QStringLiteral("Litros"), previos.toDouble() + litros},
                                   {QStringLiteral("DiasLactancia"), diasLactancia}},
                                  delDia, p);
        // No new key to give; ClaveDelDia finds the row's key when a caller needs it.
        return std::nullopt;
    }
    // The day's first row, written as not being the lactation's first recording;
    // AgregarPrimerOrdeno is the write that sets that mark.
    return EscritorTabla::Insertar(c, QStringLiteral("ControlLechero"),
                                   {{QStringLiteral("IDAnimal"), idAnimal}, {QStringLiteral("Fecha"), fecha},
                                    {QStringLiteral("Litros"), litros}, {QStringLiteral("EsPrimero"), 0},
                                    {QStringLiteral("DiasLactancia"), diasLactancia}});
}

std::optional<qint64> CControlLechero::ClaveDelDia(db::Connection& c, qint32 idAnimal, const QDate& fecha)
{
    // With two rows on the day the lowest key is taken, so repeated calls give the same row.
    const QVariant clave = c.scalar(QStringLiteral("SELECT rowid FROM ControlLechero WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = ? "
                                                   "ORDER BY rowid LIMIT 1"),
                                    {idAnimal, db::dateText(fecha)});
    if (clave.isNull() || !clave.isValid())
        return std::nullopt;
    return clave.toLongLong();
}

// Records the milk of a first milking. On a day that already has a recording the litres are added
// and the row becomes the first one: 8 stored and 5 new give 13 with EsPrimero at -1.
void CControlLechero::AgregarPrimerOrdeno(db::Connection& c, qint32 idAnimal, const QDate& fecha, double litros)
{
    const QString delDia = QStringLiteral("IDAnimal = ? AND substr(Fecha, 1, 10) = ?");
    const QVariantList p{idAnimal, db::dateText(fecha)};
    const QVariant previos = c.scalar(QStringLiteral("SELECT Litros FROM ControlLechero WHERE ") + delDia + QStringLiteral(" LIMIT 1"), p);
    if (previos.isValid()) {
        EscritorTabla::Actualizar(c, QStringLiteral("ControlLechero"),
                                  {{QStringLiteral("Litros"), previos.toDouble() + litros}, {QStringLiteral("EsPrimero"), -1}},
                                  delDia, p);
        return;
    }
    EscritorTabla::Insertar(c, QStringLiteral("ControlLechero"),
                            {{QStringLiteral("IDAnimal"), idAnimal}, {QStringLiteral("Fecha"), fecha}, {QStringLiteral("Litros"), litros},
                             {QStringLiteral("EsPrimero"), -1}});
}

void CControlLechero::BorrarDesde(db::Connection& c, qint32 idAnimal, const QDate& desde)
{
    // date() drops the time on both sides, so a recording made at any hour of the starting day
    // goes too.
    EscritorTabla::Borrar(c, QStringLiteral("ControlLechero"), QStringLiteral("IDAnimal = ? AND date(Fecha) >= date(?)"), {idAnimal, desde});
}

void CControlLechero::Corregir(db::Connection& c, qint64 clave, const EscritorTabla::Valores& columnas)
{
    // Writes the columns as given: the duplicate, calving and order checks of
    // ValidarControlLechero do not run on this path.
    EscritorTabla::Actualizar(c, QStringLiteral("ControlLechero"), columnas, QStringLiteral("rowid = ?"), {clave});
}

void CControlLechero::BorrarFila(db::Connection& c, qint64 clave)
{
    EscritorTabla::Borrar(c, QStringLiteral("ControlLechero"), QStringLiteral("rowid = ?"), {clave});
}

qint64 CControlLechero::InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas)
{
    // The row goes in as it comes, with no look-up for a recording on the same day.
    return EscritorTabla::Insertar(c, QStringLiteral("ControlLechero"), columnas);
}

void CControlLechero::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // The base class's event checks come first; the rule on zero litres is the one ValidarDatos
    // applies, repeated because grid rows do not pass through it.
    FilasEvento::Comprobar(c, fila, valores);
    if (Numero(c, fila, valores, QStringLiteral("Litros")) == 0)
        Rechazar(QStringLiteral("Los litros del ordeño no pueden ser cero."));
}
