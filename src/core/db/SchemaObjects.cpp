#include "SchemaObjects.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"

#include <QStringList>

#include <optional>
#include <vector>

#include <sqlite3.h>

namespace db {

namespace {

int exec(sqlite3* h, const char* sql, QString* error)
{
    char* msg = nullptr;
    const int rc = sqlite3_exec(h, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && error)
        *error = QString::fromUtf8(msg);
    sqlite3_free(msg);
    return rc;
}

int execBound(sqlite3* h, const char* sql, const QString& a, const QString& b = {})
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray ba = a.toUtf8(), bb = b.toUtf8();
        sqlite3_bind_text(st, 1, ba.constData(), ba.size(), SQLITE_TRANSIENT);
        if (sqlite3_bind_parameter_count(st) > 1)
            sqlite3_bind_text(st, 2, bb.constData(), bb.size(), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_finalize(st);
    return rc;
}

// Object names follow SQLite's identifier rule (ASCII case folding), so the
// key uses NOCASE rather than the Spanish text collation.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS VeskObjetos ("
    " Nombre TEXT PRIMARY KEY COLLATE NOCASE,"
    " Tipo TEXT NOT NULL,"
    " SQL TEXT,"
    " Creado DATETIME,"
    " Modificado DATETIME)";

// A work table's rows are the farm's own, rebuilt on every run: freeing
// their pages needs no overwrite, unlike every other delete.
template <typename F>
void sinSobrescribir(Connection& c, F&& hacer)
{
    const QVariant antes = c.scalar(QStringLiteral("PRAGMA main.secure_delete"));
    c.scalar(QStringLiteral("PRAGMA main.secure_delete = 0"));
    try {
        hacer();
    } catch (...) {
        c.scalar(QStringLiteral("PRAGMA main.secure_delete = %1").arg(antes.toInt()));
        throw;
    }
    c.scalar(QStringLiteral("PRAGMA main.secure_delete = %1").arg(antes.toInt()));
}

QString sentenciaDrop(const QString& table)
{
    return QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoteIdentifier(table));
}

}  // namespace

bool isInternalTable(const QString& name)
{
    return name.startsWith(u"sqlite_", Qt::CaseInsensitive)
        || name.compare(QLatin1String(kObjectsTable), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String(kRelationsTable), Qt::CaseInsensitive) == 0;
}

namespace {

// Whether VeskObjetos already names every table and view and no more: then
// the stamp writes nothing, and it takes no write lock either (a farm's
// opening writes nothing before its day's check has passed).
bool alDia(sqlite3* h)
{
    const char* q =
        "SELECT NOT EXISTS (SELECT 1 FROM sqlite_master m WHERE m.type IN ('table','view')"
        " AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND m.name NOT IN ('VeskObjetos','VeskRelaciones')"
        " AND NOT EXISTS (SELECT 1 FROM VeskObjetos o WHERE o.Nombre = m.name))"
        " AND NOT EXISTS (SELECT 1 FROM VeskObjetos WHERE Tipo IN ('Tabla','Vista')"
        " AND Nombre NOT IN (SELECT name FROM sqlite_master WHERE type IN ('table','view')))";
    sqlite3_stmt* st = nullptr;
    // No VeskObjetos yet fails the prepare: it is made then.
    const bool hecho = sqlite3_prepare_v2(h, q, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW
                       && sqlite3_column_int(st, 0) == 1;
    sqlite3_finalize(st);
    return hecho;
}

}  // namespace

bool stampSchemaObjects(sqlite3* h, QString* error)
{
    if (alDia(h))
        return true;
    if (exec(h, kCreate, error) != SQLITE_OK)
        return false;
    const char* add =
        "INSERT OR IGNORE INTO VeskObjetos (Nombre, Tipo, SQL, Creado, Modificado)"
        " SELECT name, CASE type WHEN 'view' THEN 'Vista' ELSE 'Tabla' END, NULL,"
        " Now(), Now()"
        " FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
        " AND name NOT IN ('VeskObjetos','VeskRelaciones')";
    if (exec(h, add, error) != SQLITE_OK)
        return false;
    const char* drop =
        "DELETE FROM VeskObjetos WHERE Tipo IN ('Tabla','Vista')"
        " AND Nombre NOT IN (SELECT name FROM sqlite_master WHERE type IN ('table','view'))";
    return exec(h, drop, error) == SQLITE_OK;
}

void touchSchemaObject(sqlite3* h, const QString& name, const QString& tipo)
{
    if (isInternalTable(name))
        return;
    if (exec(h, kCreate, nullptr) != SQLITE_OK)
        return;
    execBound(h,
              "INSERT OR IGNORE INTO VeskObjetos (Nombre, Tipo, Creado, Modificado)"
              " VALUES (?1, ?2, Now(), Now())",
              name, tipo);
    execBound(h, "UPDATE VeskObjetos SET Tipo = ?2, Modificado = Now() WHERE Nombre = ?1",
              name, tipo);
}

void forgetSchemaObject(sqlite3* h, const QString& name)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT 1 FROM sqlite_master WHERE name = 'VeskObjetos'", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW) {
        sqlite3_finalize(st);
        execBound(h, "DELETE FROM VeskObjetos WHERE Nombre = ?1", name);
        return;
    }
    sqlite3_finalize(st);
}

bool stampSchemaObjects(Connection& c, QString* error)
{
    return stampSchemaObjects(c.handle(), error);
}

void touchSchemaObject(Connection& c, const QString& name, const QString& tipo)
{
    touchSchemaObject(c.handle(), name, tipo);
}

void forgetSchemaObject(Connection& c, const QString& name)
{
    forgetSchemaObject(c.handle(), name);
}

bool validObjectName(const QString& name)
{
    if (name.trimmed().isEmpty() || name.size() > 64 || name.front().isSpace())
        return false;
    for (QChar c : name)
        if (c.unicode() < 32 || QStringLiteral(".!`[]\"").contains(c))
            return false;
    return true;
}

void dropWorkTable(Connection& c, const QString& table)
{
    // Alone, the drop is a work-tables transaction of its own.
    std::optional<Transaction> propia;
    if (c.transactionDepth() == 0)
        propia.emplace(c.shared_from_this(), Durability::WorkTables);
    sinSobrescribir(c, [&] { c.execute(sentenciaDrop(table)); });
    if (propia)
        propia->commit();
}

void remakeWorkTable(Connection& c, const QString& table, const QString& create)
{
    remakeWorkTables(c, {{table, create}});
}

void remakeWorkTables(Connection& c, const QList<WorkTable>& tables,
                      const std::function<void(qsizetype tabla, bool crear)>& antes)
{
    // One name twice would need the catalogue as the first of them left it.
    for (qsizetype i = 0; i < tables.size(); ++i)
        for (qsizetype j = i + 1; j < tables.size(); ++j)
            if (tables[i].table.compare(tables[j].table, Qt::CaseInsensitive) == 0) {
                for (const WorkTable& t : tables)
                    remakeWorkTable(c, t.table, t.create);
                return;
            }
    std::optional<Transaction> propia;
    if (c.transactionDepth() == 0)
        propia.emplace(c.shared_from_this(), Durability::WorkTables);
    // The engine keeps a table's statement as "CREATE TABLE " and the text
    // from its name on; anything else of that name (in main or temp) and
    // any statistics make it the drop and the create, as does a counter
    // that a drop would reset.
    // A drop is refused while any read of the connection runs: then the
    // drop it is, refused as ever.
    bool leyendo = false;
    sqlite3* h = c.handle();
    for (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr); st && !leyendo; st = sqlite3_next_stmt(h, st))
        leyendo = sqlite3_stmt_busy(st) != 0;
    std::vector<qsizetype> vistas;  // the tables the catalogue is asked about
    for (qsizetype i = 0; i < tables.size(); ++i)
        if (!leyendo && tables[i].create.startsWith(QLatin1String("CREATE TABLE "))
            && !tables[i].create.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive))
            vistas.push_back(i);
    std::vector<bool> igual(size_t(tables.size()), false);
    if (!vistas.empty()) {
        // Per catalogue row: whether it is statistics, then for each table
        // whether the row is of its name and whether it is that very table.
        // A table stays when exactly one row is of it (or statistics) and
        // that row is the table as its statement makes it.
        QStringList deMain, deTemp, nombres;
        QVariantList p;
        for (size_t k = 0; k < vistas.size(); ++k) {
            const QString nombre = QStringLiteral("tbl_name = ?%1 COLLATE NOCASE").arg(2 * k + 1);
            deMain << nombre << QStringLiteral("type = 'table' AND sql = ?%1").arg(2 * k + 2);
            deTemp << nombre << QStringLiteral("0");
            nombres << nombre;
            p << tables[vistas[k]].table << tables[vistas[k]].create;
        }
        const QString estadisticas = QStringLiteral("(name >= 'sqlite_stat' AND name < 'sqlite_stau')");
        Statement st = c.prepare(QStringLiteral("SELECT %1, %2 FROM main.sqlite_master WHERE %1 OR %3"
                                                " UNION ALL SELECT 0, %4 FROM sqlite_temp_master WHERE %5")
                                     .arg(estadisticas, deMain.join(u", "), nombres.join(u" OR "), deTemp.join(u", "),
                                          nombres.join(u" OR ")));
        st.bindAll(p);
        std::vector<int> filas(vistas.size(), 0);
        std::vector<bool> hecha(vistas.size(), false);
        sqlite3_stmt* raw = st.raw();
        while (st.next()) {
            const bool estadistica = sqlite3_column_int(raw, 0) != 0;
            for (size_t k = 0; k < vistas.size(); ++k)
                if (estadistica || sqlite3_column_int(raw, int(2 * k + 1)) != 0) {
                    ++filas[k];
                    hecha[k] = hecha[k] || sqlite3_column_int(raw, int(2 * k + 2)) != 0;
                }
        }
        for (size_t k = 0; k < vistas.size(); ++k)
            igual[size_t(vistas[k])] = filas[k] == 1 && hecha[k];
    }
    // One setting for every table: creating one frees no page.
    sinSobrescribir(c, [&] {
        for (qsizetype i = 0; i < tables.size(); ++i) {
            if (antes)
                antes(i, false);
            if (!igual[size_t(i)]) {
                c.execute(sentenciaDrop(tables[i].table));
                if (antes)
                    antes(i, true);
                c.execute(tables[i].create);
            } else {
                c.execute(QStringLiteral("DELETE FROM main.%1").arg(quoteIdentifier(tables[i].table)));
            }
        }
    });
    if (propia)
        propia->commit();
}

qint64 createTableFromSelect(const std::shared_ptr<Connection>& c, const QString& table, const QString& select,
                             const QVariantList& params)
{
    return createTableFromSelect(c, table, select, select, params);
}

qint64 createTableFromSelect(const std::shared_ptr<Connection>& c, const QString& table, const QString& forma,
                             const QString& select, const QVariantList& params)
{
    Transaction tx(c);
    Statement probe = c->prepare(forma);
    QStringList cols;
    for (int i = 0; i < probe.columnCount(); ++i) {
        const QString decl = declarationOf(probe.columnType(i));
        cols << quoteIdentifier(probe.columnName(i)) + (decl.isEmpty() ? QString() : u' ' + decl);
    }
    c->execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(table), cols.join(u',')));
    const qint64 copied = c->execute(QStringLiteral("INSERT INTO %1 ").arg(quoteIdentifier(table)) + select, params);
    touchSchemaObject(c->handle(), table, QStringLiteral("Tabla"));
    tx.commit();
    return copied;
}

}  // namespace db
