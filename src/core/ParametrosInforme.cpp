/*
 * Holds the one shared report state and derives period dates from it. The three period methods
 * move FechaFinalInforme back through MoverFecha, so the end date, unit and Periodicidad must be
 * set first.
 */
#include "core/ParametrosInforme.h"

ParametrosInforme& ParametrosInforme::actual()
{
    static ParametrosInforme p;
    return p;
}

QDate ParametrosInforme::MoverFecha(const QDate& fecha, const QString& unidad, qint64 n)
{
    const QString u = unidad.trimmed().toLower();
    if (u == QLatin1String("d"))
        return fecha.addDays(n);
    if (u == QLatin1String("ww"))
        return fecha.addDays(7 * n);
    if (u == QLatin1String("q"))
        return fecha.addMonths(int(3 * n));
    if (u == QLatin1String("yyyy"))
        return fecha.addYears(int(n));
    // "m" lands here, as does any unit not matched above, an empty one included.
    return fecha.addMonths(int(n));
}

QDate ParametrosInforme::FinPeriodo(int p) const
{
    return MoverFecha(FechaFinalInforme, UnidadPeriodo, -qint64(p) * Periodicidad);
}

QDate ParametrosInforme::InicioPeriodo(int p) const
{
    // With "m", 1 and 31 March, period 1 runs from 1 February (31 January plus a day) to the last
    // day of February.
    return MoverFecha(FechaFinalInforme, UnidadPeriodo, -qint64(p + 1) * Periodicidad).addDays(1);
}

QDate ParametrosInforme::InicioInforme() const
{
    return MoverFecha(FechaFinalInforme, UnidadPeriodo, -qint64(NumeroPeriodos) * Periodicidad).addDays(1);
}
