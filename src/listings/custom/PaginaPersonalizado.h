#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// The page of the custom listing (listing 35): the common head, the title,
// a line saying how the rows are grouped and ordered, and the rows of
// Personalizado sorted by the grouping levels, then the ordering fields, a
// heading with the levels' values starting each group. The animal's number
// and the grouping columns are no table columns.
namespace basListados::inline personalizados {

// The page's HTML.
QString PaginaPersonalizado(db::Connection& c, const QStringList& grupos, const QStringList& orden);

// Writes it whole over RutaInforme(); false with `error` set after a failure.
bool EscribirPaginaPersonalizado(db::Connection& c, const QStringList& grupos, const QStringList& orden,
                                 QString* error = nullptr);

}  // namespace basListados::personalizados
