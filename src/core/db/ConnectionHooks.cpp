/*
 * Keeps a connection's callbacks in one list per kind and gives the engine a single hook for each
 * kind, which reads its list afresh when it fires. A scope holds the kind and id of its entry:
 * ending it erases the entry and installs the hook again, or takes it off once the list is empty.
 * The engine gets the bare Connection pointer as its context. The other calls put questions to the
 * open handle, turn engine codes into errors, or copy the whole database.
 */
#include "core/db/ConnectionHooks.h"

#include "core/db/WriteGate.h"

#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <chrono>
#include <thread>

namespace db {

// Taking the id and leaving 0 behind makes the source an ended scope, so its destructor cannot
// remove the callback that now belongs to this one.
HookScope::HookScope(HookScope&& o) noexcept
    : m_conn(std::move(o.m_conn)), m_kind(o.m_kind), m_id(std::exchange(o.m_id, 0))
{
}

HookScope& HookScope::operator=(HookScope&& o) noexcept
{
    // Moving onto itself must change nothing: end() would remove the very callback being kept.
    if (this != &o) {
        // The callback held so far goes first; once its id is overwritten no scope could remove
        // it.
        end();
        m_conn = std::move(o.m_conn);
        m_kind = o.m_kind;
        m_id = std::exchange(o.m_id, 0);
    }
    return *this;
}

HookScope::~HookScope()
{
    end();
}

void HookScope::end()
{
    // Id 0 marks a scope that was made empty, moved from or already ended, so calling end() again
    // is harmless.
    if (m_id == 0)
        return;
    if (const auto c = m_conn.lock())
        c->endHook(m_kind, m_id);
    m_id = 0;
    m_conn.reset();
}

Connection::Hooks& Connection::hooks()
{
    if (!m_hooks)
        m_hooks = std::make_unique<Hooks>();
    return *m_hooks;
}

namespace {

// Keeps the order of the remaining entries, which matters: the progress hook asks the last one,
// and update and trace callbacks run in the order they began.
template <class V>
void eraseId(V& v, quint64 id)
{
    v.erase(std::remove_if(v.begin(), v.end(), [id](const auto& e) { return e.id == id; }), v.end());
}

}  // namespace

void Connection::endHook(int kind, quint64 id)
{
    if (!m_hooks)
        return;
    switch (kind) {
    case kProgressHook:
        eraseId(m_hooks->progress, id);
        // The engine holds the step count of one entry only, so it is told again. With scopes of
        // 1000 and then 100 steps, ending the second puts 1000 back.
        installProgress();
        break;
    case kUpdateHook:
        eraseId(m_hooks->updates, id);
        installUpdate();
        break;
    case kTraceHook:
        eraseId(m_hooks->traces, id);
        installTrace();
        break;
    default:
        break;
    }
}

void Connection::installProgress()
{
    // A scope may end after close(); there is then no handle to set a hook on.
    if (!m_handle)
        return;
    engineCall();
    if (!m_hooks || m_hooks->progress.empty()) {
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
        return;
    }
    const Hooks::Progress& p = m_hooks->progress.back();
    // The engine takes a count below 1 as switching the handler off, so 0 or less is raised to 1.
    sqlite3_progress_handler(
        m_handle, std::max(1, p.everyOps),
        [](void* self) -> int {
            auto* c = static_cast<Connection*>(self);
            if (!c->m_hooks || c->m_hooks->progress.empty())
                return 0;
            const auto keepGoing = c->m_hooks->progress.back().keepGoing;  // it may end its own scope
            // Non-zero interrupts the statement. An empty function counts as "go on".
            return keepGoing && !keepGoing() ? 1 : 0;
        },
        this);
}

void Connection::installUpdate()
{
    if (!m_handle)
        return;
    engineCall();
    if (!m_hooks || m_hooks->updates.empty()) {
        sqlite3_update_hook(m_handle, nullptr, nullptr);
        return;
    }
    sqlite3_update_hook(
        m_handle,
        [](void* self, int op, const char*, const char* table, sqlite3_int64 rowid) {
            auto* c = static_cast<Connection*>(self);
            if (!c->m_hooks)
                return;
            const RowChange change = op == SQLITE_INSERT   ? RowChange::Insert
                                     : op == SQLITE_DELETE ? RowChange::Delete
                                                           : RowChange::Update;
            // The name widened on the stack when it is short and plain, as
            // table names are: a bulk write calls this for every row.
            char16_t shortName[64];
            // Counts the bytes while checking them. A plain name of 64 characters still fits,
            // since the view needs no terminator; a 65th character or a byte of 0x80 and above
            // sends the name through fromUtf8.
            qsizetype n = 0;
            bool plain = true;
            for (; table[n] && plain; ++n)
                plain = n < qsizetype(std::size(shortName)) && static_cast<unsigned char>(table[n]) < 0x80;
            // Declared outside the branch because `name` only points into it and is used until the
            // last callback returns. A callback that wants the name later must copy it.
            QString longName;
            QStringView name;
            if (plain) {
                for (qsizetype i = 0; i < n; ++i)
                    shortName[i] = char16_t(table[i]);
                name = QStringView(shortName, n);
            } else {
                longName = QString::fromUtf8(table);
                name = longName;
            }
            // By index, each called from a copy: a callback may end its own
            // scope (a small callback's copy takes no allocation).
            for (size_t i = 0; i < c->m_hooks->updates.size(); ++i) {
                const auto f = c->m_hooks->updates[i].f;
                if (f)
                    f(change, name, rowid);
            }
        },
        this);
}

void Connection::installTrace()
{
    if (!m_handle)
        return;
    engineCall();
    if (!m_hooks || m_hooks->traces.empty()) {
        sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
        // With the trace off no end of a run arrives to erase the counts still open, so they are
        // dropped here.
        if (m_hooks)
            m_hooks->rowsOf.clear();
        return;
    }
    // One run passes through three events, keyed by the statement's pointer: its start sets the
    // count to 0, each row adds one, and its end reports and erases it. A query giving three rows
    // thus reports 3.
    sqlite3_trace_v2(
        m_handle, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE,
        [](unsigned type, void* self, void* p, void* x) -> int {
            auto* c = static_cast<Connection*>(self);
            if (!c->m_hooks)
                return 0;
            Hooks& h = *c->m_hooks;
            if (type == SQLITE_TRACE_STMT) {
                // A trigger's program announces itself on its statement as
                // "-- name": the statement's run goes on.
                const auto* text = static_cast<const char*>(x);
                if (!(text && text[0] == '-' && text[1] == '-'))
                    h.rowsOf[p] = 0;
            } else if (type == SQLITE_TRACE_ROW) {
                // A statement already running when the trace was set has no entry yet; this starts
                // one, so it counts only the rows from then on.
                ++h.rowsOf[p];
            } else if (type == SQLITE_TRACE_PROFILE) {
                qint64 rows = 0;
                if (const auto it = h.rowsOf.find(p); it != h.rowsOf.end()) {
                    rows = it->second;
                    h.rowsOf.erase(it);
                }
                // The text as prepared, with its parameter marks and not the bound values.
                const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(p)));
                const qint64 ns = qint64(*static_cast<const sqlite3_uint64*>(x));
                for (size_t i = 0; i < h.traces.size(); ++i) {
                    const auto f = h.traces[i].f;  // a copy, as above
                    if (f)
                        f(sql, ns, rows);
                }
            }
            return 0;
        },
        this);
}

// The new entry goes in last, so its step count and its function are the ones in force until its
// scope ends or a later one begins.
ProgressScope Connection::onProgress(int everyOps, std::function<bool()> keepGoing)
{
    handle();  // 3420 when closed
    Hooks& h = hooks();
    const quint64 id = h.nextId++;
    h.progress.push_back({id, everyOps, std::move(keepGoing)});
    installProgress();
    return ProgressScope(weak_from_this(), kProgressHook, id);
}

UpdateScope Connection::onUpdate(std::function<void(RowChange, QStringView, qint64)> f)
{
    handle();
    Hooks& h = hooks();
    const quint64 id = h.nextId++;
    h.updates.push_back({id, std::move(f)});
    installUpdate();
    return UpdateScope(weak_from_this(), kUpdateHook, id);
}

TraceScope Connection::onStatementEnd(std::function<void(const QString&, qint64, qint64)> f)
{
    handle();
    Hooks& h = hooks();
    const quint64 id = h.nextId++;
    h.traces.push_back({id, std::move(f)});
    installTrace();
    return TraceScope(weak_from_this(), kTraceHook, id);
}

void Connection::finishReads(const std::function<bool(const QString&)>& which)
{
    sqlite3* h = handle();
    // A reset statement stays in the handle's list, so the walk can go on from it. `which` must
    // not finalize the statement it is asked about, as the next step starts from it.
    for (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st)) {
        if (!sqlite3_stmt_busy(st) || !sqlite3_stmt_readonly(st))
            continue;
        // Stepped again after this, the engine runs the statement from its first row.
        if (which(QString::fromUtf8(sqlite3_sql(st))))
            sqlite3_reset(st);
    }
}

qint64 Connection::totalChanges() const
{
    return sqlite3_total_changes(handle());
}

std::optional<ColumnInfo> Connection::columnInfo(const QString& table, const QString& column,
                                                 const QString& schema) const
{
    sqlite3* h = handle();
    const QByteArray s = schema.toUtf8(), t = table.toUtf8(), c = column.toUtf8();
    const char* type = nullptr;
    const char* collation = nullptr;
    int notNull = 0, primaryKey = 0, autoIncrement = 0;
    // An empty name would ask for the table alone.
    if (c.isEmpty())
        return std::nullopt;
    if (sqlite3_table_column_metadata(h, s.constData(), t.constData(), c.constData(), &type, &collation, &notNull,
                                      &primaryKey, &autoIncrement)
        != SQLITE_OK)
        return std::nullopt;
    // Type and collation are the engine's own strings, copied here before another call can change
    // them. A column declared without a type gives an empty one.
    return ColumnInfo{QString::fromUtf8(type), QString::fromUtf8(collation), notNull != 0, primaryKey != 0,
                      autoIncrement != 0};
}

Error Connection::error(int engineCode, StatementKind kind, const QString& detail) const
{
    // A write the gate kept out says why, not that the file was locked (or,
    // once refused, taken for reading only).
    const int primary = engineCode & 0xff;
    // The low byte is the primary code, so extended codes match too: 517 (SQLITE_BUSY_SNAPSHOT) &
    // 0xff is 5, SQLITE_BUSY. Busy while the gate is open is an ordinary lock and is reported
    // below as such.
    if (m_gate && ((primary == SQLITE_BUSY && m_gate->state() != WriteGate::State::Open)
                   || (primary == SQLITE_READONLY && m_gate->state() == WriteGate::State::Refused)))
        return Error(err::kLocked, m_gate->reason(), engineCode);
    // The message is the handle's latest, so call this before anything else runs on the handle.
    Error e = errorFromHandle(m_handle, engineCode, kind, detail);
    if (e.number == err::kCorrupt && m_onDamaged)
        m_onDamaged(e);
    return e;
}

std::optional<QString> Connection::syntaxError(const QString& sql) const
{
    sqlite3* h = handle();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    // Only the first statement is compiled; text after it is not looked at. On failure `st` stays
    // null, and finalizing null leaves the handle's message in place for the return below.
    const int rc = sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr);
    sqlite3_finalize(st);
    if (rc == SQLITE_OK)
        return std::nullopt;
    return QString::fromUtf8(sqlite3_errmsg(h));
}

// Pages copied between two looks at `progress` (4 MiB of a farm's pages).
constexpr int kPagesPerStep = 1024;

void Connection::copyTo(Connection& target, const std::function<bool(int, int)>& progress)
{
    sqlite3* to = target.handle();
    sqlite3* from = handle();
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b)
        throw errorFromHandle(to, sqlite3_errcode(to), StatementKind::Other, target.path());
    int rc = SQLITE_OK;
    bool cancelled = false;
    // A locked file is tried again every 20 ms for as long as the lock lasts; `progress` is asked
    // each round, so it can end the wait.
    while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        rc = sqlite3_backup_step(b, kPagesPerStep);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The finishing step is not reported: 2500 pages give 1024 and 2048 of 2500, then nothing.
        // The total can be 0 while a lock holds off the first step.
        if (progress && rc != SQLITE_DONE) {
            const int total = sqlite3_backup_pagecount(b);
            if (!progress(total - sqlite3_backup_remaining(b), total)) {
                cancelled = true;
                break;
            }
        }
    }
    // Comes before every throw below: it frees the backup and rolls an unfinished copy back in the
    // target.
    const int end = sqlite3_backup_finish(b);
    // Checked before `rc`, which after a cancel is not SQLITE_DONE either and would be raised as
    // an engine error.
    if (cancelled)
        throw makeError(err::kCancelled);
    if (rc != SQLITE_DONE)  // the step's own code: the target's handle does not hold it
        throw errorFromSqlite(rc, QString::fromUtf8(sqlite3_errstr(rc)), StatementKind::Other, path());
    if (end != SQLITE_OK)
        throw errorFromHandle(to, end, StatementKind::Other, target.path());
}

}  // namespace db
