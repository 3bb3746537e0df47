#pragma once

#include <QDate>
#include <QtGlobal>

#include <optional>

namespace db {
class Connection;
}
namespace registro {
class Lectura;
}

// The "last event" look-ups of one animal: last birth, last service (or heat),
// last pregnancy check and last weighing. Every question of the kind "what
// was her latest X up to that day" goes through here, so each one means the
// same wherever it is asked. Where callers differ in meaning (the day itself
// counted or not, a lower bound, births by date or by calving number) the
// difference is a named parameter.
//
// Days compare by calendar day: a stored value with a time of day still
// belongs to its day, and every bound is written so the (IDAnimal, Fecha)
// indexes serve it. Rows without a date are never an animal's last event,
// unless a caller asks for them (SinFecha::AlFinal; its date is then invalid).
// Errors throw db::Error; the caller traps them as it always has.
namespace UltimoEvento {

// The days an event may fall on. Bounds are whole days; each one optional.
class Periodo {
public:
    // Every day up to `dia`, `dia` included / excluded.
    static Periodo HastaElDia(const QDate& dia);
    static Periodo AntesDelDia(const QDate& dia);
    // Every day up to `dia`, of `dia` only a row without a time of day: the
    // stored moment up to the day's start.
    static Periodo HastaElComienzoDelDia(const QDate& dia);
    // No bound at all.
    static Periodo Todo();

    // Also from `dia` on, `dia` included / excluded.
    Periodo& DesdeElDia(const QDate& dia);
    Periodo& DespuesDelDia(const QDate& dia);

    // First day that counts and first day that no longer counts.
    const std::optional<QDate>& primerDia() const { return m_primer; }
    const std::optional<QDate>& finExcluido() const { return m_fin; }
    // The day whose start is the last moment that counts, when one is.
    const std::optional<QDate>& comienzoIncluido() const { return m_comienzo; }

private:
    std::optional<QDate> m_primer;
    std::optional<QDate> m_fin;
    std::optional<QDate> m_comienzo;
};

// The row found: its rowid (0 when none), its day and, for a birth, its
// calving number.
struct Evento {
    qint64 fila = 0;
    QDate fecha;
    qint32 numero = 0;
    explicit operator bool() const { return fila != 0; }
};

// Which births count and which is "last".
enum class Partos {
    Todos,      // every row of Partos, the calving-0 row of a female born here too
    Numerados,  // only real calvings (IDParto > 0)
};
enum class UltimoPor {
    Fecha,   // the latest date
    Numero,  // the highest calving number: numbers are what the farmer keys in
    // The latest date; of one moment's rows the highest number, as the
    // look-up by date, newest first, reads the index by animal, date and
    // calving number backwards.
    FechaYNumero,
};
// Whether a row without a date can be the last one.
enum class SinFecha {
    Fuera,    // never: a row without a date is no event
    AlFinal,  // when it is the only one: undated rows come after every dated one
};
Evento UltimoParto(db::Connection& c, qint32 idAnimal, const Periodo& periodo, Partos cuales = Partos::Todos,
                   UltimoPor por = UltimoPor::Fecha, SinFecha sinFecha = SinFecha::Fuera);

enum class Servicios {
    SoloServicios,  // EsServicio set
    TambienCalores, // any heat, served or not
};
Evento UltimoServicio(db::Connection& c, qint32 idAnimal, const Periodo& periodo,
                      Servicios cuales = Servicios::SoloServicios);

// The service that may have made her current pregnancy as of `dia`: the last
// service before `dia` (the day excluded) and after her last calving up to
// `dia` (the highest calving number; the calving day excluded); with no
// calving, any service dated from 1900 on.
Evento UltimoServicioTrasElParto(db::Connection& c, qint32 idAnimal, const QDate& dia);
// The same for a record member that asks it through the service record: the
// calving is read under CParto's BuscarUltimoParto, the service under
// CCalorServicio's ObtenerUltimoServicio, each trapped as those members trap
// it. False, with `servicio` empty, when either read failed.
bool UltimoServicioTrasElParto(const registro::Lectura& lectura, qint32 idAnimal, const QDate& dia, Evento& servicio);

// The latest pregnancy check (Palpaciones).
Evento UltimaRevision(db::Connection& c, qint32 idAnimal, const Periodo& periodo);

enum class Pesos {
    Todos,
    ConPeso,  // a weight above zero: a row with no weight is no weighing
};
Evento UltimoPesaje(db::Connection& c, qint32 idAnimal, const Periodo& periodo, Pesos cuales = Pesos::Todos);

}  // namespace UltimoEvento
