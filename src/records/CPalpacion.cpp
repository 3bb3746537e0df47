/*
 * Loads, checks and saves pregnancy checks, and answers gestation questions from them. An object
 * reads through m_lectura, which remembers failed reads: its loaders choose a row by day or
 * through UltimoEvento and fill the fields by column position. Guardar runs ValidarPalpacion first
 * and only then inserts or updates the day's row in a transaction. The static methods write on the
 * connection they are given and do not go through ValidarPalpacion, so their callers answer for
 * the data.
 */
#include "records/CPalpacion.h"

#include "core/CParametrosVarios.h"
#include "core/Reloj.h"
#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "records/CCurativa.h"
#include "records/ListasTexto.h"
#include "records/RegistroComun.h"
#include "records/UltimoEvento.h"

#include <QLocale>

#include <cmath>

using namespace registro;

namespace {

const QString kModulo = QStringLiteral("CPALPACIONES");
const QString kTabla = QStringLiteral("Palpaciones");
const QString kNoSeLeyo = QStringLiteral("No se pudo leer la finca para comprobar la palpación.\r\n");
// CargarPropiedades reads these columns by position, so adding, removing or moving one here means
// renumbering there.
const QString kColumnas = QStringLiteral(
    "IDAnimal, IDHallazgoOvarico, IDHallazgoUtero, IDHallazgoCervix, IDHallazgoSecrecion, Fecha, DiasGestacion, "
    "EstimarPorPalpacion, Tratamiento, FechaPartoEsperado, Modificado, IDVitTecnico, Creado, GuidPalpacion");

// A setting's number; 0 when it is empty or holds no number.
double numeroParametro(const QString& texto)
{
    bool ok = false;
    const double d = texto.trimmed().toDouble(&ok);
    return ok ? d : 0;
}

// The four findings of a check share ListaHallazgos, so this one look-up by number serves them
// all.
QString hallazgo(qint32 id)
{
    return HallarTextoPorId(QStringLiteral("ListaHallazgos"), QStringLiteral("IDHallazgo"), QStringLiteral("Descripcion"), id);
}
qint32 idHallazgo(const QString& t)
{
    return HallarIdPorTexto(QStringLiteral("ListaHallazgos"), QStringLiteral("IDHallazgo"), QStringLiteral("Descripcion"), t);
}

// The date of her latest birth up to the day (any row of Partos), the zero
// date when there is none.
QDate fechaUltimoParto(const Lectura& lectura, qint32 idAnimal, const QDate& dia)
{
    // No birth and a failed read both come back as the zero date; a caller that must tell them
    // apart has to ask the reader whether it failed.
    QDate r = FechaCero();
    lectura.Leer(QStringLiteral("ObtenerFechaUltimoParto"), QStringLiteral("CParto"), [&](db::Connection& c) {
        if (const auto e = UltimoEvento::UltimoParto(c, idAnimal, UltimoEvento::Periodo::HastaElDia(dia)))
            r = e.fecha;
    });
    return r;
}

}  // namespace

CPalpacion::CPalpacion() = default;

CPalpacion::CPalpacion(db::Connection& c) : m_lectura(c) {}

QString CPalpacion::HallazgoOvarico() const { return hallazgo(IDHallazgoOvarico); }
void CPalpacion::setHallazgoOvarico(const QString& t) { IDHallazgoOvarico = idHallazgo(t); }
QString CPalpacion::HallazgoUtero() const { return hallazgo(IDHallazgoUtero); }
void CPalpacion::setHallazgoUtero(const QString& t) { IDHallazgoUtero = idHallazgo(t); }
QString CPalpacion::HallazgoCervix() const { return hallazgo(IDHallazgoCervix); }
void CPalpacion::setHallazgoCervix(const QString& t) { IDHallazgoCervix = idHallazgo(t); }
QString CPalpacion::HallazgoSecrecion() const { return hallazgo(IDHallazgoSecrecion); }
void CPalpacion::setHallazgoSecrecion(const QString& t) { IDHallazgoSecrecion = idHallazgo(t); }
QString CPalpacion::VitTecnico() const
{
    return HallarTextoPorId(QStringLiteral("VitTecnico"), QStringLiteral("IDVitTecnico"), QStringLiteral("Nombre"), IDVitTecnico);
}
void CPalpacion::setVitTecnico(const QString& t)
{
    IDVitTecnico = HallarIdPorTexto(QStringLiteral("VitTecnico"), QStringLiteral("IDVitTecnico"), QStringLiteral("Nombre"), t);
}

// The range runs from the day up to, but not including, the next one, so a row stored with a time
// of day is found too.
bool CPalpacion::Init(qint32 idAnimal, const QString& fecha)
{
    const QDate d = FechaDe(fecha);
    return leer(QStringLiteral("Init"), QStringLiteral("WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ?"), {idAnimal, d, DiaSiguiente(d)});
}

bool CPalpacion::ObtenerUltimaPalpacion(qint32 idAnimal, const QString& fecha)
{
    return cargarUltima(QStringLiteral("ObtenerUltimaPalpacion"), idAnimal, UltimoEvento::Periodo::HastaElDia(FechaDe(fecha)));
}

bool CPalpacion::BuscarPalpacionEntreFechas(qint32 idAnimal, const QString& fechaInicial, const QString& fechaFinal)
{
    // The period is built from its end and then given its start, the reverse of the parameter
    // order.
    return cargarUltima(QStringLiteral("BuscarPalpacionEntreFechas"), idAnimal,
                 UltimoEvento::Periodo::HastaElDia(FechaDe(fechaFinal)).DesdeElDia(FechaDe(fechaInicial)));
}

// Works in two reads: UltimoEvento decides which check is the latest of the period, then leer
// loads that row by its rowid. The rule for "latest" so stays in one place for both public
// loaders.
bool CPalpacion::cargarUltima(const QString& procedimiento, qint32 idAnimal, const UltimoEvento::Periodo& periodo)
{
    UltimoEvento::Evento revision;
    if (!m_lectura.Leer(procedimiento, kModulo,
                        [&](db::Connection& c) { revision = UltimoEvento::UltimaRevision(c, idAnimal, periodo); }))
        return false;
    // Nothing in the period is not a failure. The fields are left untouched, so on a fresh object
    // the caller recognises this by IDAnimal still being 0.
    if (!revision)
        return true;
    return leer(procedimiento, QStringLiteral("WHERE rowid = ?"), {revision.fila});
}

void CPalpacion::CargarPropiedades(const db::Statement& st)
{
    // The columns in kColumnas' order.
    Cargar(st, 0, IDAnimal);
    Cargar(st, 1, IDHallazgoOvarico);
    Cargar(st, 2, IDHallazgoUtero);
    Cargar(st, 3, IDHallazgoCervix);
    Cargar(st, 4, IDHallazgoSecrecion);
    Cargar(st, 5, Fecha);
    Cargar(st, 6, DiasGestacion);
    Cargar(st, 7, EstimarPorPalpacion);
    Cargar(st, 8, Tratamiento);
    Cargar(st, 9, FechaPartoEsperado);
    Cargar(st, 10, Modificado);
    Cargar(st, 11, IDVitTecnico);
    Cargar(st, 12, Creado);
    Cargar(st, 13, GuidPalpacion);
}

// The condition becomes part of the SQL text, so it must be fixed text with ? marks; values travel
// in params, in the order of the marks.
bool CPalpacion::leer(const QString& procedimiento, const QString& donde, const QVariantList& params)
{
    return m_lectura.Fila(procedimiento, kModulo, QStringLiteral("SELECT %1 FROM Palpaciones %2").arg(kColumnas, donde), params,
                          [this](const db::Statement& st) { CargarPropiedades(st); });
}

QString CPalpacion::ValidarDatos()
{
    // Messages pile up one per line so that the user sees every problem at once; an empty text
    // means the data passed.
    QString t;
    if (IDAnimal == 0)
        t += QStringLiteral("Debe seleccionar un animal válido.") + kCrLf;
    // The unreadable date has to be caught here, because the later steps convert Fecha with
    // FechaDe and no longer ask whether it could be read.
    const auto f = LeerFecha(Fecha);
    if (!f)
        t += QStringLiteral("El valor capturado no es una fecha.") + kCrLf;
    else if (*f > Reloj::Hoy())
        t += QStringLiteral("La fecha no puede ser mayor a hoy") + kCrLf;
    if (DiasGestacion < 0)
        t += QStringLiteral("Los Días de Gestación no pueden ser negativos.") + kCrLf;
    return t;
}

// Runs from the cheap checks to those that read her history: the fields, the last birth, the
// previous check and last the duplicate. Returns the messages to show, empty when the check may be
// saved.
QString CPalpacion::ValidarPalpacion(bool omitirDuplicado)
{
    // Stops here on bad fields, since everything below computes with the animal, the date and the
    // days.
    QString t = ValidarDatos();
    if (!t.isEmpty())
        return t;
    const QDate fecha = FechaDe(Fecha);

    // The checks stand on her history: a read that failed refuses the check
    // rather than passing it as "no calving", "no earlier check".
    UltimoEvento::Evento parto;
    if (!m_lectura.Leer(QStringLiteral("BuscarUltimoParto"), QStringLiteral("CParto"), [&](db::Connection& c) {
            parto = UltimoEvento::UltimoParto(c, IDAnimal, UltimoEvento::Periodo::HastaElDia(fecha),
                                              UltimoEvento::Partos::Todos, UltimoEvento::UltimoPor::Numero);
        }))
        return t + kNoSeLeyo;
    // A check on 30 June 2024 with 60 days puts conception on 1 May. A birth on 10 May refuses it;
    // one on 1 May itself passes, as only a later birth counts. With 0 days the conception date is
    // the day of the check.
    const QDate concepcion = fecha.addDays(-DiasGestacion);
    if (parto.numero != 0 && parto.fecha > concepcion)
        t += QStringLiteral("Hay un error en los días de palpación, la concepcion calculada queda antes de la fecha del "
                            "ultimo parto") + kCrLf;

    // An empty check after a pregnant one suggests a lost gestation, so the previous check is
    // looked up and its gestation carried forward to this day.
    if (DiasGestacion == 0) {
        CPalpacion anterior(m_lectura.conexion());
        if (!anterior.ObtenerUltimaPalpacion(IDAnimal, Fecha)) {
            // The failed read was noted in the reader of `anterior`; it is marked here as well so
            // that LecturaFallida of this object reports it.
            m_lectura.MarcarFallo();
            return t + kNoSeLeyo;
        }
        if (anterior.IDAnimal >= 1 && anterior.DiasGestacion >= 1) {
            // The age the earlier gestation would have now: 60 days found on 1 March make 90 on 31
            // March, taken as a reabsorption, and 120 on 30 April, taken as a possible abortion.
            const auto edad = static_cast<qint16>(anterior.DiasGestacion + FechaDe(anterior.Fecha).daysTo(fecha));
            auto& c = m_lectura.conexion();
            if (edad <= 100) {
                // Only a setting of 0 refuses the check, and an empty or unreadable setting counts
                // as 0. With another number the check passes; nothing is recorded for the
                // reabsorption at this point.
                if (numeroParametro(CParametrosVarios::RegistrarReabsorcionAutomatico(c)) == 0)
                    t += QStringLiteral("No se pudo ingresar el dato, pues parece haber una reabsorción embrionaria.") + kCrLf;
            } else if (edad < CParametrosVarios::DiasGestacion(c).value_or(0)) {
                // Reached with an age above 100 and below the gestation length. At or past that
                // length no abortion is suspected, and neither is one when no length is set,
                // because value_or(0) makes the comparison fail.
                if (numeroParametro(CParametrosVarios::RegistrarAbortoAutomatico(c)) == 0)
                    t += QStringLiteral("Es posible que el animal haya abortado. Verificar.") + kCrLf;
            }
        }
    }

    // The duplicate is looked for only when nothing else was found wrong, so its message never
    // appears beside the others.
    if (t.isEmpty() && !omitirDuplicado) {
        // The count is compared before and after because a null answer alone does not tell "no
        // row" from "read failed", and Fallo() may already be set by an earlier read.
        const int fallos = m_lectura.Fallos();
        const QVariant v =
            m_lectura.Escalar(QStringLiteral("SELECT 1 FROM Palpaciones WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ?"),
                              {IDAnimal, fecha, DiaSiguiente(fecha)}, QStringLiteral("ValidarPalpacion"), kModulo);
        if (m_lectura.Fallos() != fallos)
            t += kNoSeLeyo;
        else if (!v.isNull())
            t += QStringLiteral("Ya existe una palpación en la misma fecha.") + kCrLf;
    }
    return t;
}

QString CPalpacion::ObtenerFechaPartoEsperado()
{
    const auto f = LeerFecha(Fecha);
    if (!f)
        return {};
    // With a length of 283.5 days, a check on 30 June 2024 with 60 days moves forward by -60 + 283
    // = 223 days, to 8 February 2025.
    const auto gestacion = CParametrosVarios::DiasGestacion(m_lectura.conexion());
    // The length's part of a day falls within the day it lands on.
    const QDate esperado = f->addDays(-DiasGestacion + (gestacion ? qint64(std::floor(*gestacion)) : 0));
    // Guardar reads this text back with the same locale and pattern; changing one side alone would
    // break that first parse.
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(esperado, QStringLiteral("yyyy-MMM-dd"));
}

// On false, Error holds either the messages of the validation or the general text for a failed
// save, and the caller can show it as it is.
bool CPalpacion::Guardar(bool omitirDuplicado)
{
    Error = ValidarPalpacion(omitirDuplicado);
    if (!Error.isEmpty())
        return false;
    // Done after the validation, which has established that Fecha is readable and the days are not
    // negative.
    if (DiasGestacion > 0)
        FechaPartoEsperado = ObtenerFechaPartoEsperado();
    const QDate fecha = FechaDe(Fecha);
    // The expected date is held as "yyyy-MMM-dd" in Spanish; store the day it names.
    QVariant esperado;
    // An empty expected date leaves `esperado` a null QVariant, so the column is stored without a
    // date.
    if (!FechaPartoEsperado.isEmpty()) {
        QDate d = QLocale(QLocale::Spanish, QLocale::Spain).toDate(FechaPartoEsperado, QStringLiteral("yyyy-MMM-dd"));
        // Text that does not follow the Spanish pattern is given to FechaDe, the conversion used
        // for the other date texts.
        if (!d.isValid())
            d = FechaDe(FechaPartoEsperado);
        esperado = ParamFecha(d);
    }
    const bool ok = Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        // The transaction takes a shared pointer to the connection, hence compartida() here and
        // not the plain reference.
        auto c = m_lectura.compartida();
        db::Transaction t(c);
        // This look-up chooses between update and insert, which keeps one check per female and
        // day. Since ValidarPalpacion refuses a day already taken, the update is the path for
        // callers that pass omitirDuplicado.
        const QVariant rowid = c->scalar(
            QStringLiteral("SELECT rowid FROM Palpaciones WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? LIMIT 1"),
            {IDAnimal, fecha, DiaSiguiente(fecha)});
        // The columns both paths write. The animal and the date are added only for an insert,
        // because an update has found its row by them.
        const EscritorTabla::Valores valores{
            {QStringLiteral("IDHallazgoOvarico"), IDHallazgoOvarico},
            {QStringLiteral("IDHallazgoUtero"), IDHallazgoUtero},
            {QStringLiteral("IDHallazgoCervix"), IDHallazgoCervix},
            {QStringLiteral("IDHallazgoSecrecion"), IDHallazgoSecrecion},
            {QStringLiteral("DiasGestacion"), DiasGestacion},
            {QStringLiteral("EstimarPorPalpacion"), EstimarPorPalpacion},
            {QStringLiteral("Tratamiento"), Tratamiento},
            {QStringLiteral("FechaPartoEsperado"), esperado},
            {QStringLiteral("IDVitTecnico"), IDVitTecnico}};
        if (rowid.isNull()) {
            EscritorTabla::Valores fila{{QStringLiteral("IDAnimal"), IDAnimal}, {QStringLiteral("Fecha"), fecha}};
            fila.insert(fila.end(), valores.begin(), valores.end());
            EscritorTabla::Insertar(*c, kTabla, fila);
        } else {
            EscritorTabla::Actualizar(*c, kTabla, valores, QStringLiteral("rowid = ?"), {rowid});
        }
        // An exception before this point skips the commit, and the row stays as it was.
        t.commit();
    });
    // Replaces the empty text left by the validation, so that a failed write also has something to
    // show.
    if (!ok)
        Error = QStringLiteral("No se pudo guardar la palpación.") + kCrLf;
    return ok;
}

// Counts the days from her last service after the last birth to Fecha: a service on 1 May and a
// check on 30 June give 60. The result is 0 when there is no date or no such service.
qint32 CPalpacion::ObtenerDiasGestacion()
{
    if (Fecha.trimmed().isEmpty())
        return 0;
    // Through the service record's look-up, under its traps.
    UltimoEvento::Evento servicio;
    // The answer of the look-up is not used: if it finds nothing, `servicio` stays empty and the
    // next test returns 0.
    UltimoEvento::UltimoServicioTrasElParto(m_lectura, IDAnimal, FechaDe(Fecha), servicio);
    if (!servicio)
        return 0;
    return static_cast<qint32>(servicio.fecha.daysTo(FechaDe(Fecha)));
}

// Takes her latest check since the last birth and adds the days gone by since then. Only that
// latest check counts: if it has 0 days the answer is 0, even when an older one found her
// pregnant.
qint32 CPalpacion::ObtenerDiasGestacionPorUltimaPalpacionFecha(qint32 idAnimal, const QString& fecha)
{
    const QDate f = FechaDe(fecha);
    // The last birth is the lower limit of the search, so that a check from an earlier gestation
    // is not carried forward.
    const QDate parto = LeerFecha(fecha) ? fechaUltimoParto(m_lectura, idAnimal, f) : FechaCero();
    CPalpacion p(m_lectura.conexion());
    // A female with no birth is searched from 1900 on, in effect through her whole history.
    if (!p.BuscarPalpacionEntreFechas(idAnimal, EsFechaCero(parto) ? QStringLiteral("01/01/1900") : TextoFecha(parto),
                                      TextoFecha(f)))
        m_lectura.MarcarFallo();
    // A check of 45 days on 10 May, asked about on 30 May, gives 45 + 20 = 65.
    if (p.IDAnimal > 0 && p.DiasGestacion > 0)
        return p.DiasGestacion + static_cast<qint32>(FechaDe(p.Fecha).daysTo(f));
    return 0;
}

// Searches the same period as ObtenerDiasGestacionPorUltimaPalpacionFecha but answers the day of
// conception, or the zero date when the latest check shows no gestation.
QDate CPalpacion::ObtenerFechaConcepcionPorUltimaPalpacionFecha(qint32 idAnimal, const QDate& fecha)
{
    const QDate parto = fecha.isValid() ? fechaUltimoParto(m_lectura, idAnimal, fecha) : FechaCero();
    CPalpacion p(m_lectura.conexion());
    if (!p.BuscarPalpacionEntreFechas(idAnimal, EsFechaCero(parto) ? QStringLiteral("01/01/1900") : TextoFecha(parto),
                                      TextoFecha(fecha)))
        m_lectura.MarcarFallo();
    // Counts back from the day of the check, not from `fecha`, so 45 days found on 10 May give 26
    // March whatever later day is asked about.
    if (p.IDAnimal > 0 && p.DiasGestacion > 0)
        return FechaDe(p.Fecha).addDays(-p.DiasGestacion);
    return FechaCero();
}

// Answers more than the ovary finding: the texts of all four findings of the chosen check, joined
// with commas, or an empty text when she has no earlier check.
QString CPalpacion::ObtenerHallazgoOvarico(qint32 idAnimal, const QDate& fecha)
{
    // The latest earlier check describes her best.
    UltimoEvento::Evento revision;
    const QString proc = QStringLiteral("ObtenerHallazgoOvarico");
    m_lectura.Leer(proc, kModulo, [&](db::Connection& c) {
        // The day itself is left out, so a check being entered for `fecha` does not describe
        // itself.
        revision = UltimoEvento::UltimaRevision(c, idAnimal, UltimoEvento::Periodo::AntesDelDia(fecha));
    });
    if (!revision)
        return {};
    QStringList partes;
    // LEFT JOIN keeps the check when a finding is 0, null or no longer listed; an inner join would
    // lose the whole row for one missing finding.
    m_lectura.Fila(proc, kModulo, QStringLiteral(
                            "SELECT p.Fecha, o.Descripcion AS Hallazgo, u.Descripcion AS Utero, c.Descripcion AS Cervix, "
                            "s.Descripcion AS Secrecion FROM Palpaciones p "
                            "LEFT JOIN ListaHallazgos o ON o.IDHallazgo = p.IDHallazgoOvarico "
                            "LEFT JOIN ListaHallazgos u ON u.IDHallazgo = p.IDHallazgoUtero "
                            "LEFT JOIN ListaHallazgos c ON c.IDHallazgo = p.IDHallazgoCervix "
                            "LEFT JOIN ListaHallazgos s ON s.IDHallazgo = p.IDHallazgoSecrecion "
                            "WHERE p.rowid = ?"),
                   {revision.fila}, [&](const db::Statement& st) {
                       // Column 0 is the date and is skipped; 1 to 4 are ovary, uterus, cervix and
                       // discharge. Empty ones are left out, so no stray commas appear.
                       for (int i = 1; i <= 4; ++i) {
                           const QString d = st.value(i).toString();
                           if (!d.isEmpty())
                               partes << d;
                       }
                   });
    return partes.join(QStringLiteral(", "));
}

bool CPalpacion::RegistrarVacia(db::Connection& c, qint32 idAnimal, const QDate& fecha, bool unaPorDia)
{
    // With unaPorDia false the query does not run at all and the row is added even if the day has
    // one.
    if (unaPorDia && !c.scalar(QStringLiteral("SELECT 1 FROM Palpaciones WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? LIMIT 1"),
                  {idAnimal, fecha, fecha.addDays(1)})
             .isNull())
        return false;
    EscritorTabla::Insertar(c, kTabla,
                            {{QStringLiteral("IDAnimal"), idAnimal},
                             {QStringLiteral("IDHallazgoOvarico"), 0},
                             {QStringLiteral("DiasGestacion"), 0},
                             {QStringLiteral("Fecha"), fecha},
                             {QStringLiteral("Tratamiento"), QString()}});
    return true;
}

// The findings come as QVariant so that null can be stored for "no finding", which an integer
// parameter could not express.
qint64 CPalpacion::RegistrarOvarios(db::Connection& c, qint32 idAnimal, const QDate& fecha, const QVariant& derecho,
                                    const QVariant& izquierdo)
{
    // Right ovary in IDHallazgoOvarico, left in IDHallazgoUtero, as every check stores them.
    return EscritorTabla::Guardar(c, kTabla, {{QStringLiteral("IDAnimal"), idAnimal}, {QStringLiteral("Fecha"), fecha}},
                                  {{QStringLiteral("IDHallazgoOvarico"), derecho}, {QStringLiteral("IDHallazgoUtero"), izquierdo}},
                                  QStringLiteral("IDAnimal = ? AND Fecha >= ? AND Fecha < ?"),
                                  {idAnimal, fecha, DiaSiguiente(fecha)});
}

// Inserts without looking for a check of that day, so a second call for the same female and day
// adds a second row.
qint64 CPalpacion::RegistrarControl(db::Connection& c, qint32 idAnimal, const QDate& fecha, qint32 dias,
                                    bool estimarPorPalpacion, const QString& tratamiento, const QDate& esperado)
{
    return EscritorTabla::Insertar(c, kTabla,
                                   {{QStringLiteral("IDAnimal"), idAnimal},
                                    {QStringLiteral("IDHallazgoOvarico"), 0},
                                    {QStringLiteral("IDHallazgoUtero"), 0},
                                    {QStringLiteral("IDHallazgoCervix"), 0},
                                    {QStringLiteral("IDHallazgoSecrecion"), 0},
                                    {QStringLiteral("Fecha"), fecha},
                                    {QStringLiteral("DiasGestacion"), dias},
                                    {QStringLiteral("EstimarPorPalpacion"), estimarPorPalpacion},
                                    {QStringLiteral("Tratamiento"), tratamiento},
                                    {QStringLiteral("FechaPartoEsperado"), esperado.isValid() ? QVariant(esperado) : QVariant()}});
}

bool CPalpacion::RegistrarDelDia(db::Connection& c, qint32 idAnimal, const QDate& fecha, qint64 dias,
                                 const QDate& partoEsperado)
{
    if (!c.scalar(QStringLiteral("SELECT 1 FROM Palpaciones WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? LIMIT 1"),
                  {idAnimal, fecha, fecha.addDays(1)})
             .isNull())
        return false;
    EscritorTabla::Valores v{{QStringLiteral("IDAnimal"), idAnimal}, {QStringLiteral("DiasGestacion"), dias},
                             {QStringLiteral("Fecha"), fecha}};
    // Without a valid date the column is left out of the insert, where RegistrarControl names it
    // with a null.
    if (partoEsperado.isValid())
        v.emplace_back(QStringLiteral("FechaPartoEsperado"), partoEsperado);
    EscritorTabla::Insertar(c, kTabla, v);
    return true;
}

void CPalpacion::RegistrarReabsorcion(db::Connection& c, qint32 idAnimal, const QDate& fecha)
{
    // Uses the stepwise form with a step that always inserts and answers true, so the result
    // carries no news and a failure reaches the caller as an exception.
    RegistrarReabsorcion(c, idAnimal, fecha, [](int, const std::function<void()>& insertar) {
        insertar();
        return true;
    });
}

// `paso` must call the insert it receives: answering true without doing so would commit with that
// row absent.
bool CPalpacion::RegistrarReabsorcion(db::Connection& c, qint32 idAnimal, const QDate& fecha,
                                      const std::function<bool(int, const std::function<void()>&)>& paso)
{
    // shared_from_this requires that the connection is already owned by a shared pointer; one
    // created on the stack would throw here.
    db::Transaction t(c.shared_from_this());
    if (!paso(1, [&] {
            CCurativa::Fila reabsorcion(idAnimal, 23, fecha);
            reabsorcion.tratamiento = QStringLiteral("+");
            CCurativa::Insertar(c, reabsorcion);
        }))
        return false;
    // Returning early on either step leaves the transaction uncommitted, which also undoes the
    // treatment row of step 1.
    if (!paso(2, [&] {
            EscritorTabla::Insertar(c, kTabla,
                                    {{QStringLiteral("IDAnimal"), idAnimal},
                                     {QStringLiteral("Fecha"), fecha},
                                     {QStringLiteral("DiasGestacion"), 0},
                                     {QStringLiteral("EstimarPorPalpacion"), 0},
                                     {QStringLiteral("IDHallazgoUtero"), 44}});
        }))
        return false;
    t.commit();
    return true;
}

// Unlike RegistrarReabsorcion, which always adds a row, this first looks for the day's check and
// changes it if there is one.
void CPalpacion::RegistrarAborto(db::Connection& c, qint32 idAnimal, const QDate& fecha)
{
    db::Transaction t(c.shared_from_this());
    const QVariant rowid = c.scalar(
        QStringLiteral("SELECT rowid FROM Palpaciones WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? LIMIT 1"),
        {idAnimal, fecha, DiaSiguiente(fecha)});
    // An update touches only these three columns, so the ovary finding, treatment and technician
    // of an existing check are kept.
    const EscritorTabla::Valores valores{{QStringLiteral("DiasGestacion"), 0},
                                         {QStringLiteral("EstimarPorPalpacion"), 0},
                                         {QStringLiteral("IDHallazgoUtero"), 44}};
    if (rowid.isNull()) {
        EscritorTabla::Valores fila{{QStringLiteral("IDAnimal"), idAnimal}, {QStringLiteral("Fecha"), fecha}};
        fila.insert(fila.end(), valores.begin(), valores.end());
        EscritorTabla::Insertar(c, kTabla, fila);
    } else {
        EscritorTabla::Actualizar(c, kTabla, valores, QStringLiteral("rowid = ?"), {rowid});
    }
    t.commit();
}

void CPalpacion::BorrarDesde(db::Connection& c, qint32 idAnimal, const QDate& desde)
{
    // date() on both sides drops the time of day, so a row stored at any hour of `desde` is
    // deleted with the later ones.
    EscritorTabla::Borrar(c, QStringLiteral("Palpaciones"), QStringLiteral("IDAnimal = ? AND date(Fecha) >= date(?)"), {idAnimal, desde});
}

void CPalpacion::BorrarTodas(db::Connection& c, qint32 idAnimal)
{
    EscritorTabla::Borrar(c, QStringLiteral("Palpaciones"), QStringLiteral("IDAnimal = ?"), {idAnimal});
}

// The columns are written as given, without the checks of ValidarDatos; the caller must have
// verified them.
void CPalpacion::Corregir(db::Connection& c, qint64 clave, const EscritorTabla::Valores& columnas)
{
    EscritorTabla::Actualizar(c, QStringLiteral("Palpaciones"), columnas, QStringLiteral("rowid = ?"), {clave});
}

void CPalpacion::BorrarFila(db::Connection& c, qint64 clave)
{
    EscritorTabla::Borrar(c, QStringLiteral("Palpaciones"), QStringLiteral("rowid = ?"), {clave});
}

qint64 CPalpacion::InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas)
{
    return EscritorTabla::Insertar(c, QStringLiteral("Palpaciones"), columnas);
}

void CPalpacion::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // The override replaces the base check, so it has to be called here to keep the rules on
    // animal and date.
    FilasEvento::Comprobar(c, fila, valores);
    // The same limit as in ValidarDatos, repeated because a row saved from a grid does not pass
    // through that method. Zero is accepted.
    if (Numero(c, fila, valores, QStringLiteral("DiasGestacion")) < 0)
        Rechazar(QStringLiteral("Los Días de Gestación no pueden ser negativos."));
}
