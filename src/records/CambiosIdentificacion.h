#pragma once

#include "records/AlcanceAnimales.h"

#include <QString>

#include <optional>

namespace db {
class Connection;
}

// What the pass after a new animal must look at again: the animals whose
// identification rows or names (name, alternate name, registry number, any
// column of their Identificacion rows) were written on this connection
// since the last pass brought the farm in line. Once a pass has run, the
// connection keeps, in temporary tables and triggers of its own (nothing in
// the farm file), the numbers of those animals and the columns that pass
// used; both follow the transactions, so a rolled-back pass leaves the
// previous state. Anything the triggers cannot see sends the next pass over
// the whole farm again: no pass yet on this connection, other columns, a
// change of the schema, a commit by another connection on the file.
class CambiosIdentificacion {
public:
    // The identification columns of a pass: the stored main one before it
    // (filled where null), the new main one and the alternate ("" for none).
    struct Columnas {
        QString anterior, nueva, alterna;
    };

    // The animals the pass with `columnas` needs to cover; the whole farm
    // when the farm may stand out of line elsewhere, or when so many
    // animals changed that the pass over all of them costs no more.
    static AlcanceAnimales Pendientes(db::Connection& c, const Columnas& columnas);

    // The farm stands in line for `columnas` once the pass is written:
    // starts the watch on first use and forgets what it had noted. In the
    // caller's transaction. A watch that cannot start leaves the next pass
    // over the whole farm.
    static void Alineada(db::Connection& c, const Columnas& columnas);

    // Stops the watch before a write that changes most of the flock: the
    // next pass covers the whole farm and starts it again. In the caller's
    // transaction; a watch that cannot stop is only told the farm may
    // stand out of line.
    static void Olvidar(db::Connection& c);
};
