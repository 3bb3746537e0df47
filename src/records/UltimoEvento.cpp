/*
 * Finds an animal's latest event by building one query from a Periodo, an optional row filter and
 * a sort order. The public look-ups choose table, filter and order and hand them to ultimo, which
 * returns an Evento that tests false when no row matches. The service-after-calving look-ups chain
 * two of these: the calving found first sets the lower bound for the service.
 */
#include "records/UltimoEvento.h"

#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "records/RegistroComun.h"

#include <QStringList>
#include <QVariantList>

namespace UltimoEvento {

Periodo Periodo::HastaElDia(const QDate& dia)
{
    Periodo p;
    // The end is stored as the first day left out, so a row stamped 10 March 15:30 still counts
    // for 10 March: it lies before 11 March.
    p.m_fin = dia.addDays(1);
    return p;
}

Periodo Periodo::AntesDelDia(const QDate& dia)
{
    Periodo p;
    p.m_fin = dia;
    return p;
}

Periodo Periodo::HastaElComienzoDelDia(const QDate& dia)
{
    // Keeps the wide day bound as well as the exact one: the first is a plain comparison on Fecha,
    // the second wraps the column in julianday.
    Periodo p = HastaElDia(dia);
    p.m_comienzo = dia;
    return p;
}

Periodo Periodo::Todo() { return {}; }

Periodo& Periodo::DesdeElDia(const QDate& dia)
{
    m_primer = dia;
    return *this;
}

Periodo& Periodo::DespuesDelDia(const QDate& dia)
{
    m_primer = dia.addDays(1);
    return *this;
}

namespace {

// The newest row of `tabla` for the animal within the period and `filtro`.
Evento ultimo(db::Connection& c, const char* tabla, qint32 idAnimal, const Periodo& periodo, const char* filtro,
              bool conNumero, const char* orden = "Fecha DESC, rowid DESC", SinFecha sinFecha = SinFecha::Fuera)
{
    QStringList condiciones{QStringLiteral("IDAnimal = ?")};
    if (sinFecha == SinFecha::Fuera)
        condiciones << QStringLiteral("Fecha IS NOT NULL");
    // Values are appended in the same order as their conditions, since the placeholders are bound
    // by position. A new condition must add both together.
    QVariantList params{idAnimal};
    if (periodo.primerDia()) {
        condiciones << QStringLiteral("Fecha >= ?");
        params << *periodo.primerDia();
    }
    // A null Fecha fails any of these comparisons, so undated rows drop out once a bound is set,
    // even with SinFecha::AlFinal.
    if (periodo.finExcluido()) {
        condiciones << QStringLiteral("Fecha < ?");
        params << *periodo.finExcluido();
    }
    if (periodo.comienzoIncluido()) {
        condiciones << QStringLiteral("julianday(Fecha) <= julianday(?)");
        params << db::dateText(*periodo.comienzoIncluido());
    }
    // The filter goes into the SQL as it is and brings no bound value, so it must be a constant
    // without placeholders.
    if (filtro && *filtro)
        condiciones << QString::fromLatin1(filtro);
    // Fecha IS NULL sorts as 0 for dated rows and 1 for undated ones, which puts the undated last.
    const QString ordenFinal = (sinFecha == SinFecha::AlFinal ? QStringLiteral("Fecha IS NULL, ") : QString())
                               + QLatin1String(orden);
    db::Statement st = c.prepare(QStringLiteral("SELECT rowid, Fecha%1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
                                     .arg(conNumero ? QStringLiteral(", IDParto") : QString(), QLatin1String(tabla),
                                          condiciones.join(QStringLiteral(" AND ")), ordenFinal));
    st.bindAll(params);
    Evento e;
    if (!st.next())
        return e;
    e.fila = st.value(0).toLongLong();
    if (!st.value(1).isNull())
        e.fecha = db::toDateTime(st.value(1)).date();
    // Column 2 is in the SELECT only when conNumero is set.
    if (conNumero)
        e.numero = st.value(2).toInt();
    return e;
}

}  // namespace

Evento UltimoParto(db::Connection& c, qint32 idAnimal, const Periodo& periodo, Partos cuales, UltimoPor por,
                   SinFecha sinFecha)
{
    // By number, calving 3 wins over calving 2 even if calving 2 carries the later date; the date
    // then just breaks ties.
    return ultimo(c, "Partos", idAnimal, periodo, cuales == Partos::Numerados ? "IDParto > 0" : nullptr, true,
                  por == UltimoPor::Numero         ? "IDParto DESC, Fecha DESC"
                  : por == UltimoPor::FechaYNumero ? "Fecha DESC, IDParto DESC, rowid DESC"
                                                   : "Fecha DESC, rowid DESC",
                  sinFecha);
}

Evento UltimoServicio(db::Connection& c, qint32 idAnimal, const Periodo& periodo, Servicios cuales)
{
    return ultimo(c, "CaloresServicios", idAnimal, periodo,
                  cuales == Servicios::SoloServicios ? "EsServicio <> 0" : nullptr, false);
}

Evento UltimoServicioTrasElParto(db::Connection& c, qint32 idAnimal, const QDate& dia)
{
    const Evento parto = UltimoParto(c, idAnimal, Periodo::HastaElDia(dia), Partos::Todos, UltimoPor::Numero);
    Periodo periodo = Periodo::AntesDelDia(dia);
    if (parto && !registro::EsFechaCero(parto.fecha))
        periodo.DespuesDelDia(parto.fecha);
    else
        periodo.DesdeElDia(QDate(1900, 1, 1));
    return UltimoServicio(c, idAnimal, periodo);
}

bool UltimoServicioTrasElParto(const registro::Lectura& lectura, qint32 idAnimal, const QDate& dia, Evento& servicio)
{
    // Cleared first, so that a failed read cannot leave the caller's earlier event in place.
    servicio = {};
    Evento parto;
    if (!lectura.Leer(QStringLiteral("BuscarUltimoParto"), QStringLiteral("CParto"), [&](db::Connection& c) {
            parto = UltimoParto(c, idAnimal, Periodo::HastaElDia(dia), Partos::Todos, UltimoPor::Numero);
        }))
        return false;
    // Reached only when the calving read ran: a failed one would otherwise look like "no calving"
    // and open the range back to 1900.
    Periodo periodo = Periodo::AntesDelDia(dia);
    if (parto && !registro::EsFechaCero(parto.fecha))
        periodo.DespuesDelDia(parto.fecha);
    else
        periodo.DesdeElDia(QDate(1900, 1, 1));
    return lectura.Leer(QStringLiteral("ObtenerUltimoServicio"), QStringLiteral("CCalorServicio"),
                        [&](db::Connection& c) { servicio = UltimoServicio(c, idAnimal, periodo); });
}

Evento UltimaRevision(db::Connection& c, qint32 idAnimal, const Periodo& periodo)
{
    return ultimo(c, "Palpaciones", idAnimal, periodo, nullptr, false);
}

Evento UltimoPesaje(db::Connection& c, qint32 idAnimal, const Periodo& periodo, Pesos cuales)
{
    // Peso > 0 also leaves out rows whose weight is null.
    return ultimo(c, "Pesajes", idAnimal, periodo, cuales == Pesos::ConPeso ? "Peso > 0" : nullptr, false);
}

}  // namespace UltimoEvento
