#include "core/db/SideReads.h"

#include "core/db/Connection.h"

#include <atomic>
#include <system_error>

namespace db {

namespace {

std::function<void(Connection&)>& openHook()
{
    static std::function<void(Connection&)> f;
    return f;
}

std::atomic<bool> g_onConnectionOnly{false};

}  // namespace

void SideReads::setOnOpen(std::function<void(Connection&)> onOpen)
{
    openHook() = std::move(onOpen);
}

void SideReads::setOnConnectionOnly(bool only) { g_onConnectionOnly = only; }

SideReads::SideReads(Connection& connection)
    : m_conn(connection)
{
    // WAL lets readers in beside the writer; a file held exclusively, or
    // kept on its rollback journal, does not.
    m_side = !g_onConnectionOnly && m_conn.isOpen() && m_conn.m_txDepth > 0 && m_conn.m_workOnly && !m_conn.m_farmInWork &&
             !m_conn.isExclusive() && m_conn.options().journal == Journal::Wal;
}

SideReads::~SideReads()
{
    join();
}

void SideReads::start(Read read)
{
    if (!m_side) {
        read(m_conn);
        return;
    }
    auto task = std::make_unique<Task>();
    task->read = std::move(read);
    OpenOptions options = m_conn.m_options;
    options.access = Access::ReadOnly;
    options.pageSize = m_conn.m_pageSize;
    // Busy means the reads go back to the connection, not a wait.
    options.busyTimeoutMs = 0;
    // One pass over a table reads each page once: no cache worth keeping.
    options.cacheKiB = 2 * 1024;
    Task* t = task.get();
    try {
        task->thread = std::thread([t, path = m_conn.m_path, key = m_conn.m_key, keyed = m_conn.m_hasKey, options,
                                    onOpen = openHook()] {
            try {
                auto side = Connection::openImpl(path, keyed ? &key : nullptr, options, false);
                if (onOpen)
                    onOpen(*side);
                t->read(*side);
                side->close();
            } catch (...) {
                t->failure = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: read here.
        t->read(m_conn);
        return;
    }
    m_tasks.push_back(std::move(task));
}

void SideReads::join()
{
    for (auto& t : m_tasks)
        if (t->thread.joinable())
            t->thread.join();
}

void SideReads::wait()
{
    join();
    std::vector<std::unique_ptr<Task>> tasks;
    tasks.swap(m_tasks);
    for (auto& t : tasks)
        if (t->failure)
            t->read(m_conn);
}

}  // namespace db
