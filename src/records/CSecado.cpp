/*
 * Checks, measures and stores an animal's drying-offs in the table Secado. ValidarSecado is the
 * step before Guardar: it runs ValidarDatos, looks for a drying-off in the same lactation and
 * fills DiasLactancia, which Guardar then writes as it stands. Calving dates come from a CParto on
 * the same connection, and its failed reads are noted in m_lectura, since an empty answer alone
 * cannot tell a failure from a missing row. The static writes use the caller's connection and trap
 * no errors themselves.
 */
#include "records/CSecado.h"

#include "core/EscritorTabla.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "records/CParto.h"
#include "records/RegistroComun.h"

using namespace registro;

namespace {
const QString kModulo = QStringLiteral("CSECADO");
}

CSecado::CSecado(db::Connection& c) : m_c(c.shared_from_this()), m_lectura(c) {}

bool CSecado::Init(qint32 idAnimal, const QString& fecha)
{
    const QDate d = FechaDe(fecha);
    return m_lectura.Fila(QStringLiteral("Init"), kModulo,
                          QStringLiteral("SELECT IDAnimal, Fecha, DiasLactancia, Modificado, Creado, GuidSecado FROM Secado "
                                         "WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? LIMIT 1"),
                          {idAnimal, d, DiaSiguiente(d)}, [this](const db::Statement& st) {
                              Cargar(st, 0, IDAnimal);
                              Cargar(st, 1, Fecha);
                              qint32 dias = DiasLactancia;
                              Cargar(st, 2, dias);
                              DiasLactancia = static_cast<qint16>(dias);
                              Cargar(st, 3, Modificado);
                              Cargar(st, 4, Creado);
                              Cargar(st, 5, GuidSecado);
                          });
}

// Gathers the messages for animal and date in one call, but stops at an unreadable date because
// the comparison with today needs one. Today itself passes.
bool CSecado::ValidarDatos()
{
    bool ok = true;
    if (IDAnimal == 0) {
        Error += QStringLiteral("El animal es inválido.") + kCrLf;
        ok = false;
    }
    const auto f = LeerFecha(Fecha);
    if (!f) {
        Error += QStringLiteral("El valor capturado no es una fecha.") + kCrLf;
        return false;
    }
    if (*f > Reloj::Hoy()) {
        Error += QStringLiteral("La fecha no puede ser mayor a hoy") + kCrLf;
        ok = false;
    }
    return ok;
}

bool CSecado::ValidarSecado()
{
    bool ok = ValidarDatos();
    // ValidarDatos has already added the message for this date, and the look-ups below need a
    // readable one.
    if (!LeerFecha(Fecha))
        return ok;
    // A look-up that failed refuses the drying-off rather than passing it
    // as "none there yet".
    const int fallos = m_lectura.Fallos();
    const QDate existente = ObtenerFechaSecadoPorFecha(IDAnimal, Fecha);
    // The count is compared, not LecturaFallida, which stays true after an earlier failure and
    // would refuse later checks on this object too.
    if (m_lectura.Fallos() != fallos) {
        Error += QStringLiteral("No se pudo leer la finca para comprobar el secado.") + kCrLf;
        return false;
    }
    if (!EsFechaCero(existente)) {
        Error += QStringLiteral("Ya existe un secado para este parto el ") + existente.toString(Qt::ISODate) +
                 QStringLiteral(".") + kCrLf;
        ok = false;
    }
    if (ok) {
        DiasLactancia = ObtenerDiasLactancia(IDAnimal, Fecha);
        // ObtenerDiasLactancia answers 0 both without a calving and after a failed read; the count
        // separates the two.
        if (m_lectura.Fallos() != fallos) {
            Error += QStringLiteral("No se pudo leer la finca para comprobar el secado.") + kCrLf;
            return false;
        }
    }
    return ok;
}

// Days from the last calving to `fecha`: from 2024-01-10 to 2024-11-10 gives 305, and no calving
// gives 0.
qint16 CSecado::ObtenerDiasLactancia(qint32 idAnimal, const QString& fecha)
{
    CParto p(*m_c);
    const QDate parto = p.ObtenerFechaUltimoParto(idAnimal, fecha);
    if (p.LecturaFallida())
        m_lectura.MarcarFallo();
    if (EsFechaCero(parto))
        return 0;
    return static_cast<qint16>(parto.daysTo(FechaDe(fecha)));
}

bool CSecado::Guardar()
{
    if (IDAnimal == 0)
        return false;
    const auto f = LeerFecha(Fecha);
    if (!f) {
        Error += QStringLiteral("El valor capturado no es una fecha.") + kCrLf;
        return false;
    }
    const bool ok = Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        db::Transaction t(m_c);
        // One drying-off per animal and day.
        EscritorTabla::Guardar(*m_c, QStringLiteral("Secado"),
                               {{QStringLiteral("IDAnimal"), IDAnimal}, {QStringLiteral("Fecha"), *f}},
                               {{QStringLiteral("DiasLactancia"), DiasLactancia}},
                               QStringLiteral("IDAnimal = ? AND Fecha >= ? AND Fecha < ?"), {IDAnimal, *f, DiaSiguiente(*f)});
        t.commit();
    });
    if (!ok)
        Error += QStringLiteral("No se pudo guardar el secado.") + kCrLf;
    return ok;
}

// The lactation around `fecha` bounds the search. With calvings on 2024-01-10 and 2025-02-01,
// asking for 2024-11-10 covers 2024-01-10 up to but not including 2025-02-02, and the earliest
// drying-off there is returned. FechaCero stands for none, an unreadable date or a failed read, so
// ValidarSecado compares Fallos.
QDate CSecado::ObtenerFechaSecadoPorFecha(qint32 idAnimal, const QString& fecha)
{
    const auto f = LeerFecha(fecha);
    if (!f)
        return FechaCero();
    CParto parto(*m_c);
    const QDate desde = parto.ObtenerFechaUltimoParto(idAnimal, fecha);
    QDate hasta = parto.ObtenerFechaPartoSiguiente(idAnimal, fecha);
    if (parto.LecturaFallida()) {
        m_lectura.MarcarFallo();
        return FechaCero();
    }
    // Without a later calving the search ends on the day asked, so a drying-off after it is not
    // seen.
    if (EsFechaCero(hasta))
        hasta = *f;
    const QVariant v = m_lectura.Escalar(QStringLiteral("SELECT Fecha FROM Secado WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? "
                                                        "ORDER BY Fecha LIMIT 1"),
                                         {idAnimal, EsFechaCero(desde) ? QVariant(QStringLiteral("0001-01-01")) : QVariant(desde),
                                          DiaSiguiente(hasta)},
                                         QStringLiteral("ObtenerFechaSecadoPorFecha"), kModulo);
    const QDateTime dt = db::toDateTime(v);
    return dt.isValid() ? dt.date() : FechaCero();
}

// For a calving projected on 2025-03-01 the answer is 2024-12-31. An empty text may also mean a
// failed read, which LecturaFallida shows.
QString CSecado::ObtenerFechaProyectadaSecado(qint32 idAnimal, const QString& fecha)
{
    CParto parto(*m_c);
    const QDate proyectado = parto.ObtenerFechaPartoProyectado(idAnimal, fecha);
    if (parto.LecturaFallida())
        m_lectura.MarcarFallo();
    if (EsFechaCero(proyectado))
        return {};
    return TextoFecha(proyectado.addDays(-60));
}

// Writes of the entry rules

bool CSecado::AgregarDelDia(db::Connection& c, qint32 idAnimal, const QDate& fecha, std::optional<int> diasLactancia)
{
    // Comparing the first ten characters ignores any time of day, so a row stored at 08:30 also
    // counts as the day's.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Secado WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = ?"),
                 {idAnimal, db::dateText(fecha)})
            .toLongLong()
        > 0)
        return false;
    EscritorTabla::Valores fila{{QStringLiteral("IDAnimal"), idAnimal}, {QStringLiteral("Fecha"), fecha}};
    if (diasLactancia)
        fila.emplace_back(QStringLiteral("DiasLactancia"), *diasLactancia);
    EscritorTabla::Insertar(c, QStringLiteral("Secado"), fila);
    return true;
}

void CSecado::BorrarDesde(db::Connection& c, qint32 idAnimal, const QDate& desde)
{
    // date() on both sides drops the hour, so rows at any time on `desde` go too.
    EscritorTabla::Borrar(c, QStringLiteral("Secado"), QStringLiteral("IDAnimal = ? AND date(Fecha) >= date(?)"), {idAnimal, desde});
}

void CSecado::Corregir(db::Connection& c, qint64 clave, const EscritorTabla::Valores& columnas)
{
    EscritorTabla::Actualizar(c, QStringLiteral("Secado"), columnas, QStringLiteral("rowid = ?"), {clave});
}

void CSecado::BorrarFila(db::Connection& c, qint64 clave)
{
    EscritorTabla::Borrar(c, QStringLiteral("Secado"), QStringLiteral("rowid = ?"), {clave});
}

// Inserts without looking for a row of the same day, unlike AgregarDelDia; that check is left to
// the caller.
qint64 CSecado::InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas)
{
    return EscritorTabla::Insertar(c, QStringLiteral("Secado"), columnas);
}
