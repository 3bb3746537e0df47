/*
 * Looks up a list's number from its text, or the text from its number, through a default-built
 * Lectura, so the read goes to the open farm under the error trap.
 */
#include "records/ListasTexto.h"

#include "records/RegistroComun.h"

namespace registro {

qint32 HallarIdPorTexto(const QString& tabla, const QString& columnaId, const QString& columnaTexto,
                        const QString& texto)
{
    const QVariant v =
        Lectura().Escalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1").arg(columnaId, tabla, columnaTexto), {texto},
                          QStringLiteral("HallarIdPorTexto"), QStringLiteral("basFunciones"));
    // No row, a null column and a failed query all end as 0 here.
    return v.isNull() ? 0 : v.toInt();
}

QString HallarTextoPorId(const QString& tabla, const QString& columnaId, const QString& columnaTexto, qint32 id)
{
    const QVariant v =
        Lectura().Escalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1").arg(columnaTexto, tabla, columnaId), {id},
                          QStringLiteral("HallarTextoPorId"), QStringLiteral("basFunciones"));
    return v.isNull() ? QString() : v.toString();
}

}  // namespace registro
