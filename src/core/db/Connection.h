#pragma once

#include "core/db/DbError.h"
#include "core/db/Statement.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;

namespace db {

namespace derived_keys {
class RawKey;
}

class Connection;
class ReadWatch;
class WriteGate;
class FunctionArgs;
class FunctionResult;

enum class OpenMode { Shared, Exclusive };

// A row written, for Connection::onUpdate.
enum class RowChange { Insert, Update, Delete };

// What the engine knows of one column of a table.
struct ColumnInfo {
    QString declaredType;
    QString collation;
    bool notNull = false;
    bool primaryKey = false;
    bool autoIncrement = false;
};

// A callback set on a connection (onProgress, onUpdate, onStatementEnd):
// removed when the scope ends. It holds the connection weakly, so a scope
// outliving its connection ends as nothing. Move-only.
class HookScope {
public:
    HookScope() = default;
    HookScope(HookScope&& o) noexcept;
    HookScope& operator=(HookScope&& o) noexcept;
    ~HookScope();
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;
    // Removes the callback now.
    void end();

protected:
    friend class Connection;
    HookScope(std::weak_ptr<Connection> c, int kind, quint64 id) : m_conn(std::move(c)), m_kind(kind), m_id(id) {}
    std::weak_ptr<Connection> m_conn;
    int m_kind = 0;
    quint64 m_id = 0;
};
class ProgressScope : public HookScope {
    using HookScope::HookScope;
    friend class Connection;
};
class UpdateScope : public HookScope {
    using HookScope::HookScope;
    friend class Connection;
};
class TraceScope : public HookScope {
    using HookScope::HookScope;
    friend class Connection;
};
enum class Access { ReadWrite, ReadOnly };
// Keep: the file's own mode, unchanged (changing it writes the file's first
// page): a farm whose check has not passed yet is opened so; Wal later
// (Connection::switchToWal). Once open, options().journal tells the mode.
enum class Journal { Wal, Rollback, Keep };

// Farm files are SQLCipher 3 files with 4 KiB pages. SQLCipher 3 keeps the
// page size nowhere in the file, so every keyed open states it; files made
// before the change have 1 KiB pages and still open.
inline constexpr int kFarmPageSize = 4096;
inline constexpr int kOldFarmPageSize = 1024;

struct OpenOptions {
    OpenMode mode = OpenMode::Shared;
    Access access = Access::ReadWrite;
    Journal journal = Journal::Wal;
    int busyTimeoutMs = 2000;    // how long to wait for another writer before "locked"
    int cacheKiB = 64 * 1024;    // page cache; decrypted pages stay in it
    // Cipher page size of a keyed file. 0: a new file gets kFarmPageSize; an
    // existing one is tried with kFarmPageSize, then kOldFarmPageSize.
    int pageSize = 0;
    // Read-only with nothing made beside the file: no lock, no log, no
    // shared memory. For a file on a read-only medium, and for a look at a
    // file that nobody else has open; the engine does not read a log left
    // beside it.
    bool immutable = false;
    // A look at a file that leaves no file behind: read-only, immutable when
    // no log with rows lies beside the file, else read through that log, and
    // what the engine made beside the file for it goes when it closes.
    bool lookOnly = false;
    // Counts what the connection reads of its file and stops its reads
    // (ReadWatch.h); none by default.
    std::shared_ptr<ReadWatch> readWatch;
};

// One open farm file: a single keyed SQLite handle with the program's SQL
// functions. Shared by every DAO and ADO object on the file; the handle
// closes when the last owner lets go or on close(). Every call after close
// raises 3420. A connection and its statements belong to one thread: the
// handle is opened without the engine's own per-call lock.
//
// Durability: WAL with synchronous=FULL, so a committed transaction is on
// disk when commit returns, and a process killed mid-write leaves the file
// consistent. Anyone who copies the file while it is open calls checkpoint()
// first so the main file holds every committed row.
//
// A commit that leaves the log past the engine's checkpoint length does not
// copy the log into the file itself, as the engine would: a second handle on
// its own thread does (two waits for the disk and every page of a listing's
// copy, off the farmer's wait). Should that handle fail, the connection goes
// back to the engine's own copy; so does a log that has grown to a few
// times that length (the copy never catches up with commits back to back),
// unless one long commit took it there alone: that log goes to the second
// handle too, which copies what the commits after it add, so that the log
// starts again.
// checkpoint(), changeKey() and close() wait for a copy in progress first.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    // Opens an existing file with the key. Errors: 3024 missing file,
    // 3031 wrong key, 3343 not a farm database (plain SQLite), 3356 held
    // exclusively elsewhere, 3051 cannot open. A read-only open writes
    // nothing into the file.
    static std::shared_ptr<Connection> open(const QString& path, const QString& key,
                                            const OpenOptions& options = {});
    // Makes a new empty keyed file; 3204 when the file already exists.
    static std::shared_ptr<Connection> create(const QString& path, const QString& key,
                                              const OpenOptions& options = {});
    // An unkeyed file (for comparisons and tests only; never a farm file).
    static std::shared_ptr<Connection> openUnencrypted(const QString& path, const OpenOptions& options = {});

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return m_handle != nullptr; }
    void close();
    QString path() const { return m_path; }  // the full path (DAO's Name)
    bool isReadOnly() const { return m_options.access == Access::ReadOnly; }
    bool isExclusive() const { return m_options.mode == OpenMode::Exclusive; }
    const OpenOptions& options() const { return m_options; }
    // A look that could not read the log beside the file (a read-only
    // medium): what it reads lacks the rows committed to that log.
    bool logUnread() const { return m_logUnread; }
    // The cipher page size the file opened with; 0 for an unkeyed file.
    int pageSize() const { return m_pageSize; }

    // The engine's handle, 3420 when closed. Only src/core/db uses it; what
    // is left of its uses elsewhere goes when their callers move to the
    // calls below.
    sqlite3* handle() const;
    // Who the open engine handle is, for maps and comparisons keyed by
    // connection; null when closed.
    const void* id() const { return m_handle; }

    // Changes the file's key (DAO's NewPassword).
    void changeKey(const QString& newKey);
    // Whether `key` is the key this connection opened the file with.
    bool isKey(const QString& key) const { return m_hasKey && key == m_key; }

    // Exactly one statement; text after it raises 3142.
    Statement prepare(const QString& sql);
    // Runs one statement with bound parameters; returns the rows changed.
    qint64 execute(const QString& sql, const QVariantList& params = {});
    // Runs several statements without parameters (schema scripts).
    void executeScript(const QString& sql);
    // The first column of the first row, null when there is none.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // Statements run through execute() and scalar() stay prepared for the
    // next call with the same text; a borrowed one comes back here, reset.
    void giveBack(sqlite3_stmt* st);

    qint64 lastInsertRowId() const;
    qint64 changes() const;
    // Rows changed by every statement since the handle opened: equal
    // between two reads when nothing was written in between.
    qint64 totalChanges() const;

    // The column's type, collation and constraints as the engine reads its
    // schema; empty when the table or the column does not exist (or names
    // a view). Schema "main", "temp" or an attached name.
    std::optional<ColumnInfo> columnInfo(const QString& table, const QString& column,
                                         const QString& schema = QStringLiteral("main")) const;
    // The error of a failed engine call on this handle (its code, the
    // handle's message), as a statement of that kind raises it; `detail`
    // names the file or the object in the message, as errorFromHandle.
    Error error(int engineCode, StatementKind kind, const QString& detail = {}) const;
    // Whether `sql` prepares (parses against the schema), without running
    // it: the engine's message, or empty when it prepares.
    std::optional<QString> syntaxError(const QString& sql) const;

    // Calls `keepGoing` every `everyOps` steps of the engine's machine while
    // a statement runs; false interrupts the statement, which raises
    // db::Error number kCancelled. The latest scope alive is the one called.
    [[nodiscard]] ProgressScope onProgress(int everyOps, std::function<bool()> keepGoing);
    // Calls `f` for each row a statement inserts, updates or deletes in a
    // table with a rowid (not for a WITHOUT ROWID table, nor for what a
    // replace removes), before the statement ends. Every scope alive is
    // called, in the order they began.
    [[nodiscard]] UpdateScope onUpdate(std::function<void(RowChange op, QStringView table, qint64 rowid)> f);
    // Calls `f` when each statement's run ends (done or reset), with its
    // text, the engine's measure of its time and the rows it gave. Every
    // scope alive is called, in the order they began. Costs a call per row
    // while any is alive.
    [[nodiscard]] TraceScope onStatementEnd(
        std::function<void(const QString& sql, qint64 nanoseconds, qint64 rowsStepped)> f);

    // Copies this connection's main database into `target`'s, page by page
    // (its pages as they are: the same page size and key). `progress` is
    // told pages done and total after each step; false cancels (kCancelled)
    // with `target` as it was. Raises db::Error with the engine's code kept.
    void copyTo(Connection& target, const std::function<bool(int done, int total)>& progress = {});

    // Defines the SQL function `name` of `argCount` arguments (-1: any) on
    // this connection (FunctionRegistry.h); it lives until removed or the
    // connection closes. Defining a name again replaces it, and makes the
    // engine prepare again every statement kept: define once per
    // connection (state() below tells whether it was). A `deterministic`
    // function gives the same result for the same arguments within a
    // statement. An exception thrown by `f` fails the statement with its
    // message. Raises db::Error when the engine refuses (a statement of the
    // connection running).
    void defineFunction(const QString& name, int argCount,
                        std::function<void(const FunctionArgs&, FunctionResult&)> f, bool deterministic = true);
    void removeFunction(const QString& name, int argCount);

    // Resets every statement of this connection still mid-run that only
    // reads and whose text `which` picks: a table can then be dropped or
    // written under a read left open (a page's rows half read).
    void finishReads(const std::function<bool(const QString& sql)>& which);

    // State that code outside this layer keeps per connection (what a
    // defined function reads, a mark that it was defined): one T per key,
    // made on first use, destroyed after the handle closes. The
    // connection's thread rule applies, so it takes no lock. The same key
    // asked as another type raises std::logic_error.
    template <class T>
    T& state(std::string_view key)
    {
        auto& slot = stateSlot(key);
        if (!slot.second) {
            slot.first = &typeid(T);
            slot.second = std::make_shared<T>();
        } else if (*slot.first != typeid(T)) {
            throw std::logic_error("db::Connection::state: one key, two types");
        }
        return *static_cast<T*>(slot.second.get());
    }

    // Table or view of that name (SQLite's own case rule).
    bool hasTable(const QString& name) const;
    bool hasView(const QString& name) const;
    // An index of that name in main, from the engine's parsed schema: where
    // a farm not yet brought up to date lacks one, its read goes another way.
    bool hasIndex(const QString& name) const;
    QStringList columnNames(const QString& table) const;

    // Copies the write-ahead log into the main file.
    void checkpoint();
    // Puts a connection opened with Journal::Keep on the write-ahead log,
    // the mode every farm works in, once its file may be written: false
    // when the file cannot change now (a read of this connection still
    // open, another handle on the file), and it keeps its rollback journal
    // for this opening, as safe, only without readers beside a writer.
    bool switchToWal();
    // Closes without copying the log into the file, which is not written
    // again (one found damaged): the log stays beside it as it is, for the
    // file set aside or the next opening to read.
    void closeLeavingLog();
    // Called on the connection's thread when one of its calls fails because
    // its file is damaged (3049), with that error, before it is raised.
    void setOnDamaged(std::function<void(const Error&)> f) { m_onDamaged = std::move(f); }
    // Waits for the copy of the log running on its own thread, if any.
    void waitForLogCopy();

    // Puts this connection's writes under the gate's word (WriteGate.h):
    // while held, a write that meets the file's lock waits for the word at
    // most `waitMs`; refused, it is refused at once with the gate's reason
    // (number kLocked). Null takes the gate away and the connection waits
    // for other writers as before. On the connection's thread.
    void setWriteGate(std::shared_ptr<WriteGate> gate, int waitMs = 0);
    const std::shared_ptr<WriteGate>& writeGate() const { return m_gate; }

    int transactionDepth() const { return m_txDepth; }
    // Transactions and savepoints rolled back so far: what was read inside
    // one cannot otherwise tell that the rows it saw were undone.
    quint64 rollbacks() const { return m_rollbacks; }

    // Runs `f` once the work in hand is on disk: at once outside a
    // transaction, else when the outermost transaction commits. A rollback of
    // the transaction or savepoint it was queued in drops it unrun. For work
    // that must not hold the file's write lock or must not follow a
    // rolled-back write (a notice, a mail).
    void afterCommit(std::function<void()> f);
    // Runs `f` once no transaction is open: at once outside one, else when
    // the outermost transaction ends, committed or rolled back. For a record
    // that must outlive a rollback of the work around it (the error log's
    // row), written after the work's lock is given back.
    void afterTransaction(std::function<void()> f);

    // ThreadSanitizer does not see into the engine, which is not built
    // under it: there each call into the engine through this layer (a step,
    // a reset, the handle or a statement handed out) writes one plain field
    // of the connection, so two threads on it with no lock taken between
    // their calls are reported as a race on that field. Nothing elsewhere.
#if defined(__SANITIZE_THREAD__)
    void engineCall() const { ++m_engineCalls; }
#else
    void engineCall() const {}
#endif

private:
    friend class HookScope;
    using StateSlot = std::pair<const std::type_info*, std::shared_ptr<void>>;
    StateSlot& stateSlot(std::string_view key);
    struct Hooks;
    void endHook(int kind, quint64 id);
    Hooks& hooks();
    void installProgress();
    void installTrace();
    void installUpdate();

    Connection(QString path, OpenOptions options);
    static std::shared_ptr<Connection> openImpl(const QString& path, const QString* key,
                                                const OpenOptions& options, bool create);
    // Opens and keys the handle (with `raw` when given, else the passphrase)
    // and reads the schema once; the result of that read.
    int openHandle(const QString* key, const derived_keys::RawKey* raw, int pageSize, bool create);
    void closeHandle();
    void configure();
    // The copy of a long log on a second handle (see above), once the
    // connection is on the log.
    void watchLog();
    // The engine's hook after each commit: starts the copy of a long log.
    static int logCommitted(void* self, sqlite3* h, const char* schema, int frames);
    void startLogCopy();
    // The engine's wait for the file's lock while a gate is set.
    static int gateBusy(void* self, int count);
    // A prepared statement for `sql` from the cache, or a fresh one.
    Statement borrow(const QString& sql);
    void dropCache();

    struct Cached {
        sqlite3_stmt* st = nullptr;
        bool inUse = false;
    };
    std::unordered_map<QString, Cached> m_cache;

    friend class Transaction;
    friend class SideReads;
    sqlite3* m_handle = nullptr;
    QString m_path;
    OpenOptions m_options;
    int m_txDepth = 0;
    quint64 m_rollbacks = 0;
    bool m_workOnly = false;     // the outer transaction writes work tables only
    bool m_farmInWork = false;   // ... but a nested one wrote farm rows
    int m_syncBefore = 0;        // the safety level the outer work transaction set aside
    std::vector<std::pair<int, std::function<void()>>> m_afterCommit;  // (level queued at, work)
    std::vector<std::function<void()>> m_afterEnd;  // run when the outermost transaction ends
    void runAfterEnd();
    QStringList m_madeBeside;  // side files a look made, removed on close
    QString m_key;  // to check an old key before a change, and for the log's copy
    bool m_hasKey = false;
    int m_pageSize = 0;
    bool m_logUnread = false;
    // The log copied into the file on a thread of its own (see above).
    int m_logCopyFrames = 0;  // the log's length that starts a copy; 0: the engine copies
    int m_logFramesSeen = 0;   // the log's length at the last commit
    int m_logHandedAt = -1;    // its length when one long commit handed it to a copy; -1: none since it restarted
    std::pair<quint64, quint64> m_fileId;  // the file's device and inode when it opened
    std::thread m_logCopy;
    std::atomic<bool> m_logCopyDone{false};
    std::atomic<bool> m_logCopyFailed{false};
    std::unique_ptr<Hooks> m_hooks;  // made on the first callback set
    std::shared_ptr<WriteGate> m_gate;
    std::function<void(const Error&)> m_onDamaged;
    quint64 m_readWatchId = 0;  // the file layer's name for options().readWatch
    int m_gateWaitMs = 0;
    qint64 m_busySinceMs = 0;  // when the write now waiting first met the lock
    std::unordered_map<std::string, StateSlot> m_state;
#if defined(__SANITIZE_THREAD__)
    mutable unsigned m_engineCalls = 0;
#endif
};

// What a committed transaction must survive. Farm rows are on disk when the
// commit returns. A transaction that writes only work tables (rows the
// program rebuilds from the farm's own on every run: a listing's or report's
// copy) skips that wait for the disk in WAL mode, where it cost tens of ms a
// commit: a power cut may take it back, never leaving the file inconsistent,
// and the next durable commit puts it on disk too.
enum class Durability { Farm, WorkTables };

// RAII transaction: BEGIN IMMEDIATE at the outer level, a savepoint when
// nested. Rolls back unless committed. A farm transaction nested in a
// work-tables one makes the outer commit durable.
class Transaction {
public:
    explicit Transaction(std::shared_ptr<Connection> connection, Durability durability = Durability::Farm);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

private:
    void endWorkOnly(bool committed);

    std::shared_ptr<Connection> m_conn;
    int m_level = 0;
    bool m_done = false;
};

// Quotes an identifier for SQL text: "name" with inner quotes doubled.
QString quoteIdentifier(const QString& name);

}  // namespace db
