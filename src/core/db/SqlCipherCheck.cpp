#include "SqlCipherCheck.h"

#include <sqlite3.h>

namespace db {
QString cipherVersion()
{
    sqlite3* h = nullptr;
    QString version;
    if (sqlite3_open(":memory:", &h) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "PRAGMA cipher_version", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            version = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    // Runs after a failed open too, which can still leave a handle to free; closing null does
    // nothing.
    sqlite3_close(h);
    return version;
}
}  // namespace db
