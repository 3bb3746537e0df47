#include "Connection.h"

#include "core/db/ConnectionHooks.h"

#include "core/db/DerivedKeys.h"
#include "core/db/FileMode.h"
#include "core/db/ReadWatchVfs.h"
#include "core/db/WriteGate.h"
#include "core/db/SqlDialect.h"
#include "core/db/SqlFunctions.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

// The engine counts the memory it holds under one lock of the whole
// process, taken on every allocation: handles working on other threads
// queue on it (a side handle's open took ten times as long beside a
// listing's reads). Nothing reads the count. Set before main, as the engine
// takes it only before its first use.
[[maybe_unused]] const int kNoMemoryCount = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

// The first bytes of an unencrypted SQLite file; a keyed file never
// starts with them.
constexpr char kPlainHeader[] = "SQLite format 3";

bool hasPlainHeader(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16).startsWith(QByteArray(kPlainHeader, sizeof kPlainHeader));
}

// A keyed file starts with the salt its key is derived with; empty when the
// file is too short for one or is a plain database.
QByteArray saltOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = f.read(derived_keys::kSaltBytes);
    if (head.size() != derived_keys::kSaltBytes || head.startsWith(QByteArray(kPlainHeader, sizeof kPlainHeader)))
        return {};
    return head;
}

// Which file a path names now: another file put in its place has another
// inode. {0, 0} when there is none.
std::pair<quint64, quint64> fileIdOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {0, 0};
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

// Every connection opened, for the close at the process's exit.
struct Abiertas {
    std::mutex mutex;
    std::vector<std::weak_ptr<Connection>> lista;
    bool saliendo = false;
};

Abiertas& abiertas()
{
    // Never destroyed: the exit handler reads it after static destructors ran.
    static auto* a = new Abiertas;
    return *a;
}

void registerFunctions(sqlite3* h, const QString& path)
{
    QString why;
    if (!registerSqlFunctions(h, &why))
        throw Error(err::kEngine, QStringLiteral("No se pudieron preparar las funciones de la base de datos '%1': %2")
                                      .arg(path, why));
}

}  // namespace

QString quoteIdentifier(const QString& name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

Connection::Connection(QString path, OpenOptions options) : m_path(std::move(path)), m_options(options) {}

Connection::~Connection()
{
    close();
}

void Connection::close()
{
    // The last handle on the file to close empties the log: this one.
    waitForLogCopy();
    closeHandle();
    if (m_readWatchId)
        read_watch_vfs::forget(std::exchange(m_readWatchId, 0));
    // A look leaves the folder as it found it; a log is only ever removed empty.
    for (const QString& side : std::exchange(m_madeBeside, {}))
        if (!side.endsWith(QLatin1String("-wal")) || QFileInfo(side).size() == 0)
            QFile::remove(side);
}

void Connection::closeHandle()
{
    if (!m_handle)
        return;
    dropCache();
    sqlite3_wal_hook(m_handle, nullptr, nullptr);
    // The callbacks end with the handle; a scope still alive ends as nothing.
    if (m_hooks) {
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
        sqlite3_update_hook(m_handle, nullptr, nullptr);
        sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
        m_hooks.reset();
    }
    // close_v2 waits for statements still alive elsewhere; the handle is
    // unusable to us from here on either way.
    sqlite3_close_v2(m_handle);
    m_handle = nullptr;
    // What the handle's functions and tables read goes after them.
    m_state.clear();
}

sqlite3* Connection::handle() const
{
    if (!m_handle)
        throw makeError(err::kInvalidObject);
    engineCall();
    return m_handle;
}

std::shared_ptr<Connection> Connection::open(const QString& path, const QString& key, const OpenOptions& options)
{
    return openImpl(path, &key, options, false);
}

std::shared_ptr<Connection> Connection::create(const QString& path, const QString& key, const OpenOptions& options)
{
    return openImpl(path, &key, options, true);
}

std::shared_ptr<Connection> Connection::openUnencrypted(const QString& path, const OpenOptions& options)
{
    return openImpl(path, nullptr, options, !QFileInfo::exists(path));
}

std::shared_ptr<Connection> Connection::openImpl(const QString& path, const QString* key, const OpenOptions& given,
                                                 bool create)
{
    OpenOptions options = given;
    const QFileInfo info(path);
    const QString full = info.absoluteFilePath();
    QStringList absent;
    if (options.lookOnly) {
        // Without rows in a log the file alone is the whole database.
        if (QFileInfo(full + QStringLiteral("-wal")).size() == 0)
            options.immutable = true;
        for (const QString& side : {QStringLiteral("-wal"), QStringLiteral("-shm")})
            if (!QFileInfo::exists(full + side))
                absent << full + side;
    }
    if (options.immutable || options.lookOnly)
        options.access = Access::ReadOnly;
    if (create) {
        if (info.exists())
            throw makeError(err::kFileExists, full);
    } else {
        if (!info.exists() || info.isDir())
            throw makeError(err::kFileNotFound, full);
        if (!info.isReadable())
            throw makeError(err::kCannotOpen, full);
        // The engine would take an empty file for a new database and write
        // into it; an empty file is no farm file, and is left as it is.
        if (key && info.size() == 0)
            throw makeError(err::kUnrecognizedFormat, full);
    }

    if (key && key->isEmpty())
        throw Error(err::kBadPassword, QStringLiteral("No hay contraseña de base de datos configurada para abrir '%1'.").arg(full));
    // A new file is made owner-only before the engine writes into it.
    if (create && !createPrivateFile(full))
        throw makeError(QFileInfo::exists(full) ? err::kFileExists : err::kCannotOpen, full);
    std::shared_ptr<Connection> c(new Connection(full, options));
    if (!options.immutable)
        c->m_madeBeside = absent;
    try {
        const int size = !key ? 0 : options.pageSize > 0 ? options.pageSize : kFarmPageSize;
        const auto attempt = [&](const derived_keys::RawKey* raw) {
            int rr = c->openHandle(key, raw, size, create);
            // A log on a read-only medium cannot be read through: the file alone it is.
            if (options.lookOnly && !c->m_options.immutable && ((rr & 0xff) == SQLITE_CANTOPEN)) {
                c->m_options.immutable = true;
                c->m_logUnread = true;
                rr = c->openHandle(key, raw, size, false);
            }
            // A farm file made before the 4 KiB pages reads only with 1 KiB ones.
            if ((rr & 0xff) == SQLITE_NOTADB && key && !create && options.pageSize <= 0 && !hasPlainHeader(full))
                rr = c->openHandle(key, raw, kOldFarmPageSize, false);
            return rr;
        };
        // An existing file is opened with the derived key, kept from an
        // earlier open of a file with the same salt or derived now. Should
        // the file refuse it, the passphrase decides as it always did.
        const QByteArray salt = key && !create ? saltOf(full) : QByteArray();
        const QByteArray pass = key ? key->toUtf8() : QByteArray();
        derived_keys::RawKey raw;
        bool known = false;
        int rr;
        if (!salt.isEmpty() && derived_keys::lookUp(pass, salt, raw, &known)) {
            rr = attempt(&raw);
            if (rr == SQLITE_OK && !known) {
                derived_keys::remember(pass, salt, raw);
            } else if ((rr & 0xff) == SQLITE_NOTADB) {
                raw.clear();
                rr = attempt(nullptr);
                // Read with the passphrase but not with its derivation: this
                // cipher derives otherwise, so no later open tries it.
                if (rr == SQLITE_OK)
                    derived_keys::disable();
            }
        } else {
            rr = attempt(nullptr);
        }
        if (rr != SQLITE_OK) {
            const int prim = rr & 0xff;
            if (prim == SQLITE_NOTADB)
                throw makeError(key && hasPlainHeader(full) ? err::kUnrecognizedFormat
                                : key                       ? err::kBadPassword
                                                            : err::kUnrecognizedFormat,
                                full);
            if (prim == SQLITE_BUSY || prim == SQLITE_LOCKED)
                throw makeError(err::kOpenedExclusively, full);
            if (prim == SQLITE_CANTOPEN || prim == SQLITE_PERM)
                throw makeError(err::kCannotOpen, full);
            throw errorFromHandle(c->m_handle, rr, StatementKind::Query, full);
        }
        c->configure();
        // However the process ends, its files are closed and the copies of
        // their logs joined before the cipher library's exit handlers run:
        // ours is registered after the first keyed open, once the cipher
        // library registered its own, so it runs first.
        if (key) {
            static std::once_flag registrada;
            std::call_once(registrada, [] {
                std::atexit([] {
                    std::vector<std::shared_ptr<Connection>> vivas;
                    {
                        std::lock_guard<std::mutex> l(abiertas().mutex);
                        abiertas().saliendo = true;
                        for (const auto& w : abiertas().lista)
                            if (auto v = w.lock())
                                vivas.push_back(std::move(v));
                        abiertas().lista.clear();
                    }
                    for (const auto& v : vivas) {
                        v->m_logCopyFailed = true;  // no new copy starts
                        v->close();
                    }
                });
            });
        }
        {
            std::lock_guard<std::mutex> l(abiertas().mutex);
            auto& lista = abiertas().lista;
            std::erase_if(lista, [](const std::weak_ptr<Connection>& w) { return w.expired(); });
            if (!abiertas().saliendo)
                lista.push_back(c);
        }
    } catch (...) {
        c->close();
        if (create)  // the file this call made goes with the failure
            QFile::remove(full);
        throw;
    }
    return c;
}

int Connection::openHandle(const QString* key, const derived_keys::RawKey* raw, int pageSize, bool create)
{
    closeHandle();
    int flags = isReadOnly() ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    // One thread owns a connection and its statements, so the engine's
    // lock around every step and column call buys nothing and costs a
    // tenth of a full read.
    flags |= SQLITE_OPEN_NOMUTEX;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    QByteArray file = m_path.toUtf8();
    const char* vfs = nullptr;
    if (m_options.immutable || m_options.readWatch) {
        flags |= SQLITE_OPEN_URI;
        QByteArrayList parameters;
        if (m_options.immutable)
            parameters << QByteArrayLiteral("immutable=1");
        if (m_options.readWatch) {
            if (!m_readWatchId)
                m_readWatchId = read_watch_vfs::remember(m_options.readWatch);
            parameters << QByteArray(read_watch_vfs::parameter()) + '=' + QByteArray::number(m_readWatchId);
            vfs = read_watch_vfs::name();
        }
        file = QByteArrayLiteral("file:") + file.toPercentEncoding("/") + '?' + parameters.join('&');
    }
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(file.constData(), &h, flags, vfs);
    if (rc != SQLITE_OK) {
        sqlite3_close(h);
        throw makeError(rc == SQLITE_NOMEM ? err::kEngine : err::kCannotOpen, m_path);
    }
    m_handle = h;
    sqlite3_extended_result_codes(h, 1);
    if (key) {
        // sqlite3_key only exists in the cipher library; a plain SQLite
        // linked by mistake fails to build instead of writing clear files.
        const QByteArray k = raw ? QByteArray() : key->toUtf8();
        const int keyed = raw ? sqlite3_key(h, raw->data(), raw->size()) : sqlite3_key(h, k.constData(), k.size());
        if (keyed != SQLITE_OK)
            throw makeError(err::kEngine, QStringLiteral("no se pudo aplicar la clave"));
        const QByteArray pragma = QByteArrayLiteral("PRAGMA cipher_page_size = ") + QByteArray::number(pageSize);
        if (sqlite3_exec(h, pragma.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw makeError(err::kEngine, QStringLiteral("no se pudo fijar el tamaño de página de '%1'").arg(m_path));
        m_key = *key;
        m_hasKey = true;
        m_pageSize = pageSize;
    }
    registerFunctions(h, m_path);
    sqlite3_busy_timeout(h, m_options.busyTimeoutMs);

    // The key (and the page size) is checked by the first real read.
    char* msg = nullptr;
    const int rr = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &msg);
    sqlite3_free(msg);
    return rr;
}

void Connection::configure()
{
    sqlite3* h = m_handle;
    auto pragma = [&](const QString& sql) {
        char* msg = nullptr;
        const QByteArray s = sql.toUtf8();
        const int rc = sqlite3_exec(h, s.constData(), nullptr, nullptr, &msg);
        QString text = QString::fromUtf8(msg);
        sqlite3_free(msg);
        if (rc != SQLITE_OK) {
            const int prim = rc & 0xff;
            if (prim == SQLITE_BUSY || prim == SQLITE_LOCKED)
                throw makeError(isExclusive() ? err::kOpenedExclusively : err::kFileInUse, m_path);
            throw errorFromSqlite(rc, text, StatementKind::Other, m_path);
        }
    };
    pragma(QStringLiteral("PRAGMA cache_size = -%1").arg(m_options.cacheKiB));
    pragma(QStringLiteral("PRAGMA temp_store = MEMORY"));
    if (isExclusive())
        pragma(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    if (!isReadOnly()) {
        if (m_options.journal == Journal::Keep) {
            // Asking writes nothing; the mode is what the file says.
            const QString mode = scalar(QStringLiteral("PRAGMA journal_mode")).toString();
            m_options.journal =
                mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0 ? Journal::Wal : Journal::Rollback;
        } else {
            pragma(m_options.journal == Journal::Wal ? QStringLiteral("PRAGMA journal_mode = WAL")
                                                     : QStringLiteral("PRAGMA journal_mode = DELETE"));
        }
        pragma(QStringLiteral("PRAGMA synchronous = FULL"));
        m_fileId = fileIdOf(m_path);
        watchLog();
    }
    if (isExclusive()) {
        // Take the lock now: nobody else may open the file until we close.
        pragma(QStringLiteral("BEGIN EXCLUSIVE"));
        pragma(QStringLiteral("COMMIT"));
    }
}

void Connection::watchLog()
{
    // The log's copy goes to a second handle, which a file held exclusively
    // does not let in.
    const int frames = scalar(QStringLiteral("PRAGMA wal_autocheckpoint")).toInt();
    if (m_options.journal == Journal::Wal && !isExclusive() && frames > 0 && m_fileId.second != 0) {
        m_logCopyFrames = frames;
        sqlite3_wal_hook(m_handle, &Connection::logCommitted, this);
    }
}

bool Connection::switchToWal()
{
    if (m_options.journal == Journal::Wal || isReadOnly())
        return true;
    QString mode;
    try {
        mode = scalar(QStringLiteral("PRAGMA journal_mode = WAL")).toString();
    } catch (const Error&) {
        return false;
    }
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return false;
    m_options.journal = Journal::Wal;
    watchLog();
    return true;
}

void Connection::closeLeavingLog()
{
    waitForLogCopy();
    if (m_handle && m_options.journal == Journal::Wal && !isReadOnly()) {
        // The last handle on a file copies its log into it as it closes; a
        // reading one never does. So one reads while this one closes, and
        // goes last.
        std::shared_ptr<Connection> reader;
        try {
            OpenOptions lectura;
            lectura.access = Access::ReadOnly;
            lectura.pageSize = m_pageSize;
            reader = openImpl(m_path, m_hasKey ? &m_key : nullptr, lectura, false);
            // Opening reads the schema: the reader holds the file from here.
        } catch (const Error&) {
            // Without one the engine copies the log as it closes.
        }
        closeHandle();
        if (reader)
            reader->close();
    }
    close();
}

void Connection::changeKey(const QString& newKey)
{
    if (newKey.isEmpty())
        throw Error(err::kBadPassword, QStringLiteral("Un archivo de finca no puede quedar sin contraseña."));
    // The cipher rewrites every page; it does so only outside WAL, and
    // leaving WAL needs the file to itself.
    waitForLogCopy();
    const bool wal = m_options.journal == Journal::Wal && !isReadOnly();
    if (wal)
        executeScript(QStringLiteral("PRAGMA journal_mode = DELETE"));
    const QByteArray k = newKey.toUtf8();
    // No key kept for the old passphrase may open the file after this.
    const QByteArray salt = saltOf(m_path);
    const int rc = sqlite3_rekey(handle(), k.constData(), k.size());
    if (!salt.isEmpty())
        derived_keys::forgetSalt(salt);
    const Error failure = rc == SQLITE_OK ? Error(0, {}) : errorFromHandle(m_handle, rc, StatementKind::Other, m_path);
    if (wal)
        executeScript(QStringLiteral("PRAGMA journal_mode = WAL"));
    if (rc != SQLITE_OK)
        throw failure;
    m_key = newKey;
    m_hasKey = true;
}

Statement Connection::prepare(const QString& sql)
{
    sqlite3* h = handle();
    const QByteArray text = rewriteDialect(sql.toUtf8());
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(h, text.constData(), text.size(), &st, &tail);
    if (rc != SQLITE_OK) {
        // The message and code before finalize clears them.
        Error e = error(rc, statementKindOf(sql));
        sqlite3_finalize(st);
        throw e;
    }
    if (!st)  // only blanks or comments
        throw Error(err::kSyntax, messageFor(err::kSyntax, QStringLiteral("instrucción vacía")));
    Statement result(shared_from_this(), st, sql);
    // A second statement after the first is refused: SQL text built from
    // data must not run more than the caller meant.
    if (tail && *tail) {
        sqlite3_stmt* extra = nullptr;
        const char* rest = tail;
        const int rc2 = sqlite3_prepare_v2(h, rest, -1, &extra, nullptr);
        const bool hasMore = rc2 != SQLITE_OK || extra != nullptr;
        sqlite3_finalize(extra);
        if (hasMore)
            throw makeError(err::kTextAfterStatement);
    }
    return result;
}

namespace {
// Enough for every statement a save or a listing repeats; kept small so a
// connection never holds on to statements built once from data.
constexpr std::size_t kCachedStatements = 96;
}  // namespace

Statement Connection::borrow(const QString& sql)
{
    auto it = m_cache.find(sql);
    if (it != m_cache.end()) {
        if (it->second.inUse)  // the same text running inside itself
            return prepare(sql);
        it->second.inUse = true;
        return Statement(shared_from_this(), it->second.st, sql, true);
    }
    Statement fresh = prepare(sql);
    if (m_cache.size() >= kCachedStatements) {
        for (auto i = m_cache.begin(); i != m_cache.end();) {
            if (i->second.inUse) {
                ++i;
                continue;
            }
            sqlite3_finalize(i->second.st);
            i = m_cache.erase(i);
        }
        if (m_cache.size() >= kCachedStatements)
            return fresh;
    }
    sqlite3_stmt* st = fresh.raw();
    // Hand the handle over to the cache without finalizing it.
    Statement lent(shared_from_this(), st, sql, true);
    m_cache.emplace(sql, Cached{st, true});
    fresh.m_st = nullptr;
    return lent;
}

void Connection::giveBack(sqlite3_stmt* st)
{
    for (auto& [text, c] : m_cache) {
        if (c.st == st) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            c.inUse = false;
            return;
        }
    }
    // No longer cached (the connection was closed meanwhile): it is ours to end.
    sqlite3_finalize(st);
}

void Connection::dropCache()
{
    // Statements lent out end with their borrowers (giveBack finds them gone).
    for (auto& [text, c] : m_cache)
        if (!c.inUse)
            sqlite3_finalize(c.st);
    m_cache.clear();
}

qint64 Connection::execute(const QString& sql, const QVariantList& params)
{
    Statement st = borrow(sql);
    st.bindAll(params);
    const qint64 n = st.run();
    return n;
}

void Connection::executeScript(const QString& sql)
{
    sqlite3* h = handle();
    char* msg = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_exec(h, text.constData(), nullptr, nullptr, &msg);
    sqlite3_free(msg);
    if (rc != SQLITE_OK)
        throw error(rc, statementKindOf(sql));  // names the file when the file is at fault
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    Statement st = borrow(sql);
    st.bindAll(params);
    if (st.next() && st.columnCount() > 0)
        return st.value(0);
    return {};
}

qint64 Connection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(handle());
}

qint64 Connection::changes() const
{
    return sqlite3_changes(handle());
}

bool Connection::hasTable(const QString& name) const
{
    auto self = const_cast<Connection*>(this);
    const auto porCatalogo = [&] {
        return self->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                            {name}).toLongLong() > 0;
    };
    // The catalogue has no index: reading it whole for each question costs
    // more than many a listing's rows. The engine's parsed schema answers
    // the same (a view is no table, names compare as NOCASE does), once a
    // read of main has let the engine see another connection's changes.
    // Its own tables (sqlite_master among them) are in that schema but not
    // in the catalogue, and a name with a NUL would be cut short: both ask
    // the catalogue.
    if (name.startsWith(u"sqlite_", Qt::CaseInsensitive) || name.contains(QChar(0)))
        return porCatalogo();
    self->scalar(QStringLiteral("SELECT 1 FROM main.sqlite_master LIMIT 0"));
    const QByteArray n = name.toUtf8();
    sqlite3* h = handle();
    const int rc = sqlite3_table_column_metadata(h, "main", n.constData(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr);
    if (rc == SQLITE_OK)
        return true;
    // Absent (or a view) is this error; anything else the catalogue reports.
    if (rc == SQLITE_ERROR && std::strncmp(sqlite3_errmsg(h), "no such table column:", 21) == 0)
        return false;
    return porCatalogo();
}

bool Connection::hasView(const QString& name) const
{
    auto self = const_cast<Connection*>(this);
    const auto porCatalogo = [&] {
        return self->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE"),
                            {name}).toLongLong() > 0;
    };
    // As hasTable: the parsed schema answers without reading the catalogue
    // whole. A name in main is a table or a view, never both; a view's
    // columns are what the listing's first read of it works out anyway.
    // A view the engine cannot read through (a table it names is gone)
    // is still in the catalogue: that error, and any other, asks it.
    if (name.startsWith(u"sqlite_", Qt::CaseInsensitive) || name.contains(QChar(0)))
        return porCatalogo();
    if (hasTable(name))
        return false;
    try {
        Statement st = self->prepare(QStringLiteral("PRAGMA main.table_info(%1)").arg(quoteIdentifier(name)));
        return st.next();
    } catch (const Error&) {
        return porCatalogo();
    }
}

bool Connection::hasIndex(const QString& name) const
{
    auto self = const_cast<Connection*>(this);
    Statement st = self->prepare(QStringLiteral("PRAGMA main.index_info(%1)").arg(quoteIdentifier(name)));
    return st.next();
}

QStringList Connection::columnNames(const QString& table) const
{
    auto self = const_cast<Connection*>(this);
    Statement st = self->prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)));
    QStringList names;
    while (st.next())
        names << st.value(1).toString();
    return names;
}

void Connection::checkpoint()
{
    waitForLogCopy();
    if (m_options.journal != Journal::Wal || isReadOnly())
        return;
    int logFrames = 0, done = 0;
    const int rc = sqlite3_wal_checkpoint_v2(handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &done);
    if (rc != SQLITE_OK)
        throw errorFromHandle(m_handle, rc, StatementKind::Other, m_path);
}

void Connection::waitForLogCopy()
{
    if (m_logCopy.joinable())
        m_logCopy.join();
}

namespace {
// How many checkpoint lengths the log may reach before the writer copies it.
constexpr int kLogLimitLengths = 4;
// How many times a copy goes over the log for what was committed meanwhile.
constexpr int kLogCopyRounds = 4;
}  // namespace

int Connection::logCommitted(void* self, sqlite3* h, const char* schema, int frames)
{
    Connection& c = *static_cast<Connection*>(self);
    const bool main = std::strcmp(schema, "main") == 0;
    // A shorter log than the last commit left has started again.
    const int before = main && frames >= c.m_logFramesSeen ? c.m_logFramesSeen : 0;
    if (main) {
        c.m_logFramesSeen = frames;
        if (before == 0)
            c.m_logHandedAt = -1;
    }
    if (frames < c.m_logCopyFrames)
        return SQLITE_OK;
    const int limit = kLogLimitLengths * c.m_logCopyFrames;
    if (main && frames >= limit) {
        // One long commit (a listing's work table) made the log long by
        // itself: its copy goes to the other handle as a short log's does,
        // and the few commits that follow it before the log starts again
        // leave it there, so the commit's caller does not wait for the
        // file's copy and syncs.
        const bool longCommit = frames - before >= c.m_logCopyFrames && c.m_logHandedAt < 0;
        if (longCommit && !c.m_logCopyFailed) {
            c.waitForLogCopy();
            try {
                c.startLogCopy();
                c.m_logHandedAt = frames;
                return SQLITE_OK;
            } catch (const std::system_error&) {
                // No thread to be had: copied here, below.
            }
        }
        if (c.m_logHandedAt >= 0 && frames < c.m_logHandedAt + c.m_logCopyFrames)
            return SQLITE_OK;
        // Under commits back to back the copy on the other handle never
        // catches up with the writer, and a log that is never copied whole
        // never starts again: past a few of its lengths the committing
        // thread copies it itself, as the engine would, and the next commit
        // starts the log anew.
        c.waitForLogCopy();
        sqlite3_wal_checkpoint(h, schema);
        return SQLITE_OK;
    }
    if (main && c.m_logCopy.joinable()) {
        // What this commit added waits for the next long commit or the close.
        if (!c.m_logCopyDone)
            return SQLITE_OK;
        c.m_logCopy.join();
    }
    if (main && !c.m_logCopyFailed) {
        try {
            c.startLogCopy();
            return SQLITE_OK;
        } catch (const std::system_error&) {
            // No thread to be had: the copy is made here.
        }
    }
    // An attached file's log, or this one's once the second handle failed:
    // copied as the engine's own hook does.
    sqlite3_wal_checkpoint(h, schema);
    return SQLITE_OK;
}

void Connection::startLogCopy()
{
    OpenOptions options = m_options;
    options.pageSize = m_pageSize;
    m_logCopyDone = false;
    m_logCopy = std::thread([this, path = m_path, key = m_key, keyed = m_hasKey, options, id = m_fileId] {
        bool copied = false;
        try {
            // Only into the file this connection writes: a file put in its
            // place must not take our log.
            if (fileIdOf(path) == id) {
                auto aside = openImpl(path, keyed ? &key : nullptr, options, false);
                if (fileIdOf(path) == id) {
                    // Passive: neither the readers nor the writer wait for it;
                    // busy is another copy under way. What was committed while
                    // it copied is copied too, for a few rounds: a log copied
                    // whole starts again at the next commit.
                    int before = -1;
                    for (int round = 0; round < kLogCopyRounds; ++round) {
                        int logFrames = 0, done = 0;
                        const int rc = sqlite3_wal_checkpoint_v2(aside->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                                 &logFrames, &done);
                        copied = rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY;
                        if (rc != SQLITE_OK || done < logFrames || logFrames <= before)
                            break;
                        before = logFrames;
                    }
                }
                aside->close();
            }
        } catch (...) {
            // The rows are in the log; this connection's own checkpoint copies them.
        }
        if (!copied)
            m_logCopyFailed = true;
        m_logCopyDone = true;
    });
}

// --- Transaction ---------------------------------------------------------

void Connection::afterCommit(std::function<void()> f)
{
    if (m_txDepth == 0) {
        f();
        return;
    }
    m_afterCommit.emplace_back(m_txDepth, std::move(f));
}

void Connection::afterTransaction(std::function<void()> f)
{
    if (m_txDepth == 0) {
        f();
        return;
    }
    m_afterEnd.push_back(std::move(f));
}

void Connection::runAfterEnd()
{
    auto listos = std::exchange(m_afterEnd, {});
    for (auto& f : listos) {
        try {
            f();
        } catch (...) {
            // Each piece of work reports its own failures.
        }
    }
}

Transaction::Transaction(std::shared_ptr<Connection> connection, Durability durability)
    : m_conn(std::move(connection))
{
    m_level = m_conn->m_txDepth + 1;
    if (m_level == 1) {
        // The safety level can change only outside a transaction; in a
        // rollback journal a skipped sync could leave the file damaged.
        const bool workOnly = durability == Durability::WorkTables &&
                              m_conn->options().journal == Journal::Wal && !m_conn->isReadOnly();
        if (workOnly) {
            m_conn->m_syncBefore = m_conn->scalar(QStringLiteral("PRAGMA main.synchronous")).toInt();
            m_conn->execute(QStringLiteral("PRAGMA main.synchronous = NORMAL"));
        }
        try {
            m_conn->execute(QStringLiteral("BEGIN IMMEDIATE"));
        } catch (...) {
            if (workOnly)
                m_conn->execute(QStringLiteral("PRAGMA main.synchronous = %1").arg(m_conn->m_syncBefore));
            throw;
        }
        m_conn->m_workOnly = workOnly;
        m_conn->m_farmInWork = false;
    } else {
        m_conn->execute(QStringLiteral("SAVEPOINT vesk_sp_%1").arg(m_level));
        if (durability == Durability::Farm)
            m_conn->m_farmInWork = true;
    }
    m_conn->m_txDepth = m_level;
}

// Gives the outer work-tables transaction's safety level back; after a
// commit that carried farm rows, first puts the log on disk as a durable
// commit would have.
void Transaction::endWorkOnly(bool committed)
{
    Connection& c = *m_conn;
    if (m_level != 1 || !c.m_workOnly)
        return;
    c.m_workOnly = false;
    if (!c.isOpen())
        return;
    if (committed && c.m_farmInWork) {
        const QByteArray wal = QFile::encodeName(c.path() + QStringLiteral("-wal"));
        const int fd = ::open(wal.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    c.m_farmInWork = false;
    try {
        c.execute(QStringLiteral("PRAGMA main.synchronous = %1").arg(c.m_syncBefore));
    } catch (const Error&) {
        // Outside a transaction on an open file the level always changes.
    }
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            rollback();
        } catch (...) {
            // Nothing sensible to do in a destructor; the engine rolls back
            // a failed transaction itself when the connection closes.
        }
    }
}

void Transaction::commit()
{
    if (m_done)
        return;
    try {
        if (m_level == 1)
            m_conn->execute(QStringLiteral("COMMIT"));
        else
            m_conn->execute(QStringLiteral("RELEASE vesk_sp_%1").arg(m_level));
    } catch (...) {
        rollback();  // never leave a half transaction open after a failed commit
        throw;
    }
    m_done = true;
    m_conn->m_txDepth = m_level - 1;
    endWorkOnly(true);
    auto& pendientes = m_conn->m_afterCommit;
    if (m_level > 1) {
        // A released savepoint's work now waits on the enclosing level.
        for (auto& p : pendientes)
            if (p.first >= m_level)
                p.first = m_level - 1;
        return;
    }
    auto listos = std::move(pendientes);
    pendientes.clear();
    for (auto& p : listos) {
        try {
            p.second();
        } catch (...) {
            // The commit stands; work after it reports its own failures.
        }
    }
    m_conn->runAfterEnd();
}

void Transaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    ++m_conn->m_rollbacks;
    m_conn->m_txDepth = m_level - 1;
    auto& pendientes = m_conn->m_afterCommit;
    std::erase_if(pendientes, [this](const auto& p) { return p.first >= m_level; });
    if (!m_conn->isOpen()) {
        endWorkOnly(false);
        if (m_level == 1)
            m_conn->runAfterEnd();
        return;
    }
    if (m_level == 1) {
        try {
            if (!sqlite3_get_autocommit(m_conn->handle()))
                m_conn->execute(QStringLiteral("ROLLBACK"));
        } catch (...) {
            endWorkOnly(false);
            throw;
        }
        endWorkOnly(false);
        m_conn->runAfterEnd();
    } else {
        m_conn->execute(QStringLiteral("ROLLBACK TO vesk_sp_%1").arg(m_level));
        m_conn->execute(QStringLiteral("RELEASE vesk_sp_%1").arg(m_level));
    }
}

}  // namespace db
