#include "records/FilasEvento.h"

#include "core/Reloj.h"
#include "core/db/Values.h"

void FilasEvento::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const QVariant animal = ValorFinal(c, fila, valores, QStringLiteral("IDAnimal"));
    if (animal.toLongLong() <= 0 && !(m_animal == Animal::Opcional && animal.isNull()))
        Rechazar(QStringLiteral("Debe ingresar el animal."));
    if (m_fecha == Fecha::DeLaVentana)
        return;
    const QDateTime fecha = db::toDateTime(ValorFinal(c, fila, valores, QStringLiteral("Fecha")));
    if (!fecha.isValid())
        Rechazar(QStringLiteral("Debe ingresar una fecha válida."));
    if (fecha.date() > Reloj::Hoy())
        Rechazar(QStringLiteral("La fecha no puede ser mayor a hoy."));
}

double FilasEvento::Numero(db::Connection& c, std::optional<qint64> fila, const Valores& valores,
                           const QString& columna) const
{
    bool ok = false;
    const double n = ValorFinal(c, fila, valores, columna).toDouble(&ok);
    return ok ? n : 0;
}
