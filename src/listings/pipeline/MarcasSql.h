#pragma once

#include <QString>
#include <QVariantList>

#include <vector>

namespace db {
class Connection;
}

namespace basListados::inline camino {

// Marcado(n) of a connection: 1 when the whole number n is marked in the
// marks set for the statement it runs in, 0 for any other number or Null.
// A cut by row or animal number asks it per row where an IN over a table
// seeks each value in a built index.
struct MarcasSql;

// The connection's marks, the function registered on first use; null when
// it cannot be registered.
MarcasSql* MarcasDe(db::Connection& c);

// Runs `sql` with Marcado reading `marcas` (index: the number), its values
// bound from `parametros`; throws db::Error as the statement does. The rows
// it changed.
qint64 ConMarcas(MarcasSql& m, db::Connection& c, const std::vector<char>& marcas, const QString& sql,
                 const QVariantList& parametros = {});

}  // namespace basListados::camino
