#pragma once

#include <QString>

namespace db {
class Connection;
}

// The owner of ListaMotivosSalida, the reasons an animal leaves the farm.
// Writes run on the caller's connection (its transaction covers them) and
// throw db::Error.
class CListaMotivosSalida {
public:
    // A new reason of that name; answers its number from the insert. The
    // caller has looked for the name and asked before adding it.
    static qint64 Crear(db::Connection& c, const QString& nombre);
};
