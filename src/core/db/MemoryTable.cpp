/*
 * Serves rows held in C++ objects to SQL through SQLite's virtual table callbacks. serveMemoryRows
 * files a row set under a table name in the connection's own state, and the engine later calls
 * connect with that name when the table is made. The table keeps the name, not the rows, so filter
 * looks them up again at the start of each scan. A scan then runs filter, eof, column and next
 * over a plain row index. Rows must be served before the CREATE VIRTUAL TABLE that names them,
 * because connect takes the column declaration from them.
 */
#include "core/db/MemoryTable.h"

#include "core/db/Connection.h"

#include <sqlite3.h>

#include <cstring>
#include <map>
#include <string>

namespace db {

namespace {

constexpr const char* kModule = "filas_en_memoria";

// The rows each table of a connection reads, by table name. (The engine
// keeps a module's first registration on a connection, so the module's
// own data names this, not the rows.)
struct MemoryTables {
    bool registered = false;
    std::map<std::string, std::shared_ptr<const MemoryRows>> rows;

    // Lends a bare pointer that is good only while the map entry stays; null when nothing is
    // served under that name.
    const MemoryRows* find(const std::string& table) const
    {
        const auto it = rows.find(table);
        return it == rows.end() ? nullptr : it->second.get();
    }
};

MemoryTables& tablesOf(Connection& c)
{
    return c.state<MemoryTables>("db.memoryTables");
}

struct Table {
    // Must stay the first member: the engine holds a pointer to it, and the callbacks cast that
    // pointer back to Table.
    sqlite3_vtab base;
    const MemoryTables* tables;
    // Held by pointer because the struct comes from sqlite3_malloc and is zeroed, so no
    // constructor would run for a string stored in place.
    std::string* name;
};

struct Cursor {
    sqlite3_vtab_cursor base;
    // Borrowed in filter for the whole scan, so the rows must not be replaced or forgotten until
    // the scan ends.
    const MemoryRows* rows;
    size_t row;
    size_t count;
};

const MemoryRows* rowsOf(sqlite3_vtab* t)
{
    const auto* x = reinterpret_cast<Table*>(t);
    return x->tables->find(*x->name);
}

}  // namespace

struct MemoryTableModule {
    static int connect(sqlite3* h, void* tables, int argc, const char* const* argv, sqlite3_vtab** table,
                       char** error)
    {
        const auto* ts = static_cast<const MemoryTables*>(tables);
        // SQLite passes the module name, the database name and the table name first, so argv[2] is
        // the name the rows were served under.
        const MemoryRows* r = argc > 2 ? ts->find(argv[2]) : nullptr;
        if (!r) {
            *error = sqlite3_mprintf("no rows are served as %s", argc > 2 ? argv[2] : "");
            return SQLITE_ERROR;
        }
        const QByteArray declaration = r->declaration();
        const int rc = sqlite3_declare_vtab(h, declaration.constData());
        if (rc != SQLITE_OK)
            return rc;
        auto* t = static_cast<Table*>(sqlite3_malloc(sizeof(Table)));
        if (!t)
            return SQLITE_NOMEM;
        std::memset(t, 0, sizeof *t);
        t->tables = ts;
        t->name = new std::string(argv[2]);
        *table = &t->base;
        return SQLITE_OK;
    }

    static int disconnect(sqlite3_vtab* t)
    {
        // The string was made with new and the block with sqlite3_malloc, so each goes back its
        // own way, the string first.
        delete reinterpret_cast<Table*>(t)->name;
        sqlite3_free(t);
        return SQLITE_OK;
    }

    static int bestIndex(sqlite3_vtab* t, sqlite3_index_info* info)
    {
        // Read in the rows' order, which is the order of their numbers.
        if (info->nOrderBy == 1 && info->aOrderBy[0].iColumn == -1 && !info->aOrderBy[0].desc)
            info->orderByConsumed = 1;
        const MemoryRows* r = rowsOf(t);
        info->estimatedCost = r ? double(r->rowCount()) : 1.0;
        return SQLITE_OK;
    }

    static int open(sqlite3_vtab*, sqlite3_vtab_cursor** cursor)
    {
        auto* k = static_cast<Cursor*>(sqlite3_malloc(sizeof(Cursor)));
        if (!k)
            return SQLITE_NOMEM;
        std::memset(k, 0, sizeof *k);
        *cursor = &k->base;
        return SQLITE_OK;
    }

    static int close(sqlite3_vtab_cursor* k)
    {
        sqlite3_free(k);
        return SQLITE_OK;
    }

    static int filter(sqlite3_vtab_cursor* k, int, const char*, int, sqlite3_value**)
    {
        auto* cursor = reinterpret_cast<Cursor*>(k);
        cursor->rows = rowsOf(k->pVtab);
        cursor->row = 0;
        // The count is taken once per scan; eof and next rely on it instead of asking the rows
        // again.
        cursor->count = cursor->rows ? cursor->rows->rowCount() : 0;
        if (!cursor->rows) {
            sqlite3_free(k->pVtab->zErrMsg);
            k->pVtab->zErrMsg =
                sqlite3_mprintf("the rows of %s are gone", reinterpret_cast<Table*>(k->pVtab)->name->c_str());
            return SQLITE_ERROR;
        }
        return SQLITE_OK;
    }

    static int next(sqlite3_vtab_cursor* k)
    {
        auto* cursor = reinterpret_cast<Cursor*>(k);
        // The rows hear only of rows that exist: with a count of 3, advanced is called for 1 and
        // 2, not for the starting row 0 nor for the end.
        if (++cursor->row < cursor->count)
            cursor->rows->advanced(cursor->row);
        return SQLITE_OK;
    }

    static int eof(sqlite3_vtab_cursor* k)
    {
        const auto* cursor = reinterpret_cast<Cursor*>(k);
        return !cursor->rows || cursor->row >= cursor->count;
    }

    static int column(sqlite3_vtab_cursor* k, sqlite3_context* ctx, int i)
    {
        const auto* cursor = reinterpret_cast<Cursor*>(k);
        FunctionResult out(ctx);
        cursor->rows->cell(cursor->row, i, out);
        return SQLITE_OK;
    }

    // Rowids start at 1 while rows count from 0, so row 0 has rowid 1.
    static int rowid(sqlite3_vtab_cursor* k, sqlite3_int64* id)
    {
        *id = sqlite3_int64(reinterpret_cast<Cursor*>(k)->row) + 1;
        return SQLITE_OK;
    }

    static const sqlite3_module& module()
    {
        static const sqlite3_module m = [] {
            sqlite3_module x;
            // A callback left null is one the module does not offer; a null xUpdate is what makes
            // the table read-only.
            std::memset(&x, 0, sizeof x);
            x.xCreate = connect;
            x.xConnect = connect;
            x.xBestIndex = bestIndex;
            x.xDisconnect = disconnect;
            x.xDestroy = disconnect;
            x.xOpen = open;
            x.xClose = close;
            x.xFilter = filter;
            x.xNext = next;
            x.xEof = eof;
            x.xColumn = column;
            x.xRowid = rowid;
            return x;
        }();
        return m;
    }
};

QString memoryTableModule(Connection& c)
{
    MemoryTables& t = tablesOf(c);
    if (!t.registered) {
        // The tables outlive the handle (state goes after it closes).
        const int rc = sqlite3_create_module_v2(c.handle(), kModule, &MemoryTableModule::module(), &t, nullptr);
        if (rc != SQLITE_OK)
            throw Error(err::kEngine, QStringLiteral("No se pudo registrar la tabla de las filas: %1")
                                          .arg(QString::fromUtf8(sqlite3_errstr(rc))),
                        rc);
        t.registered = true;
    }
    return QString::fromLatin1(kModule);
}

void serveMemoryRows(Connection& c, const QString& table, std::shared_ptr<const MemoryRows> rows)
{
    // Registers the module first, so the CREATE VIRTUAL TABLE that follows finds it.
    memoryTableModule(c);
    tablesOf(c).rows[table.toStdString()] = std::move(rows);
}

void forgetMemoryRows(Connection& c, const QString& table)
{
    if (!c.isOpen())
        return;
    tablesOf(c).rows.erase(table.toStdString());
}

}  // namespace db
