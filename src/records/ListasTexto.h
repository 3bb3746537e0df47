#pragma once

#include <QString>

// Look-ups between a list's numbers and texts on the open farm. Table and
// column names are the callers' constants; the text and the number are bound.
namespace registro {

// The number of the first row whose text column equals the text (as the
// farm compares texts), 0 when none.
qint32 HallarIdPorTexto(const QString& tabla, const QString& columnaId, const QString& columnaTexto,
                        const QString& texto);
// The text of the row with that number, "" when none.
QString HallarTextoPorId(const QString& tabla, const QString& columnaId, const QString& columnaTexto, qint32 id);

}  // namespace registro
