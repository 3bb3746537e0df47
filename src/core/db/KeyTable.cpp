#include "core/db/KeyTable.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>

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
        // Many keys to a statement: a statement run per key costs more than
        // binding its key. The last, shorter batch gets its own statement.
        constexpr qsizetype kPorSentencia = 100;
        const auto preparar = [&](qsizetype n) {
            QString sql = QStringLiteral("INSERT OR IGNORE INTO %1 (id) VALUES (?)").arg(table);
            for (qsizetype i = 1; i < n; ++i)
                sql += QStringLiteral(", (?)");
            return connection.prepare(sql);
        };
        std::optional<Statement> lleno;
        for (qsizetype desde = 0; desde < keys.size(); desde += kPorSentencia) {
            const qsizetype n = std::min(kPorSentencia, keys.size() - desde);
            std::optional<Statement> resto;
            std::optional<Statement>& insert = n == kPorSentencia ? lleno : resto;
            if (!insert)
                insert.emplace(preparar(n));
            for (qsizetype i = 0; i < n; ++i)
                if (const int rc = sqlite3_bind_int64(insert->raw(), int(i) + 1, keys.at(desde + i)); rc != SQLITE_OK)
                    throw errorFromHandle(connection.handle(), rc, StatementKind::Insert);
            insert->run();
            insert->reset();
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

void dropKeyTable(Connection& connection, const QString& name)
{
    connection.execute(QStringLiteral("DROP TABLE IF EXISTS temp.") + quoteIdentifier(name));
}

}  // namespace db
