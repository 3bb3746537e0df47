// LecturaInforme's reads on the engine's own statement, kept apart for the
// callers outside the reports that still step one; this file goes once they
// read through db::Statement.
#include "reports/LecturaInforme.h"

#include <sqlite3.h>

namespace LecturaInforme {

QDate Fecha(sqlite3_stmt* st, int columna)
{
    switch (sqlite3_column_type(st, columna)) {
    case SQLITE_NULL:
        return QDate();
    case SQLITE_TEXT:
        return FechaDeTexto(reinterpret_cast<const char*>(sqlite3_column_text(st, columna)),
                            sqlite3_column_bytes(st, columna));
    default:
        return FechaDeNumero(sqlite3_column_double(st, columna));
    }
}

int SiNo(sqlite3_stmt* st, int columna)
{
    if (sqlite3_column_type(st, columna) == SQLITE_NULL)
        return -1;
    return sqlite3_column_int64(st, columna) != 0 ? 1 : 0;
}

}  // namespace LecturaInforme
