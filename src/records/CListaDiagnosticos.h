#pragma once

#include "core/EscritorTabla.h"

#include <QString>

namespace db {
class Connection;
}

// The list of diagnoses (ListaDiagnosticos). Every write is on the caller's
// connection, so its transaction covers it; all throw db::Error.
class CListaDiagnosticos {
public:
    // A new diagnosis of that text; answers its number from the insert.
    // The caller has looked for the text and asked before adding it.
    static qint64 Crear(db::Connection& c, const QString& descripcion);
    // The number of the diagnosis of that text, spaces around and letter
    // case aside (the first by number); 0 when the list has none.
    static qint64 Buscar(db::Connection& c, const QString& descripcion);
    // The diagnosis of that text, added (trimmed) when the list has none.
    static qint64 ObtenerCrear(db::Connection& c, const QString& descripcion);
    // A diagnosis brought from another farm file, its columns as given.
    static qint64 InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas);
};
