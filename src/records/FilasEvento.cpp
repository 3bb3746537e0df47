/*
 * Accepts or refuses an event row by its animal and date: Comprobar takes both as they will be
 * saved, and a reason from Motivo makes it call Rechazar.
 */
#include "records/FilasEvento.h"

#include "core/Reloj.h"
#include "core/db/Values.h"

QString FilasEvento::Motivo(const QVariant& animal, const QVariant& fecha)
{
    if (animal.toLongLong() <= 0)
        return QStringLiteral("Debe ingresar el animal.");
    const QDateTime momento = db::toDateTime(fecha);
    if (!momento.isValid())
        return QStringLiteral("Debe ingresar una fecha válida.");
    // Only the day is compared, so a time later today still passes.
    if (momento.date() > Reloj::Hoy())
        return QStringLiteral("La fecha no puede ser mayor a hoy.");
    return {};
}

void FilasEvento::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const QString motivo =
        Motivo(ValorFinal(c, fila, valores, QStringLiteral("IDAnimal")), ValorFinal(c, fila, valores, QStringLiteral("Fecha")));
    if (!motivo.isEmpty())
        Rechazar(motivo);
}

double FilasEvento::Numero(db::Connection& c, std::optional<qint64> fila, const Valores& valores,
                           const QString& columna) const
{
    bool ok = false;
    const double n = ValorFinal(c, fila, valores, columna).toDouble(&ok);
    // A value that does not convert counts as 0, so the caller cannot tell it from a stored 0.
    return ok ? n : 0;
}
