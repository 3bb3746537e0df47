#pragma once

#include <QString>

namespace db {
class Connection;
}

// The owner of ListaHallazgos, the findings a pregnancy check records for
// each part examined (ovaries, uterus, cervix, discharge). Writes run on
// the caller's connection (its transaction covers them) and throw db::Error.
class CListaHallazgos {
public:
    // A new finding of that text for the part; answers its number from the
    // insert. The caller has looked for the text and asked before adding it.
    static qint64 Crear(db::Connection& c, const QString& descripcion, int parte);
};
