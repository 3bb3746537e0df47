#include "core/db/KeyTable.h"

#include "core/db/Connection.h"

namespace db {

QString fillKeyTable(Connection& connection, const QString& name, const QList<qint64>& keys)
{
    const QString table = QStringLiteral("temp.") + quoteIdentifier(name);
    // A savepoint, not Transaction: outside a caller's transaction it starts
    // a deferred one, which takes no lock on the farm file for rows that
    // only go to the temporary database (and works on a read-only file).
    connection.execute(QStringLiteral("SAVEPOINT vesk_key_table"));
    try {
        connection.executeScript(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY);"
                                                "DELETE FROM %2;")
                                     .arg(quoteIdentifier(name), table));
        Statement insert = connection.prepare(QStringLiteral("INSERT OR IGNORE INTO %1 (id) VALUES (?)").arg(table));
        for (const qint64 key : keys) {
            insert.bind(1, key);
            insert.run();
            insert.reset();
        }
    } catch (...) {
        try {
            connection.execute(QStringLiteral("ROLLBACK TO vesk_key_table"));
            connection.execute(QStringLiteral("RELEASE vesk_key_table"));
        } catch (...) {
        }
        throw;
    }
    connection.execute(QStringLiteral("RELEASE vesk_key_table"));
    return table;
}

}  // namespace db
