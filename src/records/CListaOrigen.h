#pragma once

#include <QString>

namespace db {
class Connection;
}

// The owner of ListaOrigen, where re-entered and valued animals come from.
// Writes run on the caller's connection (its transaction covers them) and
// throw db::Error.
class CListaOrigen {
public:
    // A new origin of that description; answers its number from the insert.
    static qint64 Crear(db::Connection& c, const QString& descripcion);
};
