#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

namespace db {

// What a connection has read of its file, and the word that stops its
// reads. A connection opened with one (OpenOptions::readWatch) reads its
// file through a layer of the engine's file calls that counts each read: a
// statement the engine runs as a single step (a structure check reads the
// whole file in one) still shows how far it has come, and a stop ends it at
// once, since every read of the file fails from then on and the statement
// with it. What the stopped statement gave is of no use.
//
// Only the database file's reads count, not its log's: a page the log
// holds is read from the log.
class ReadWatch {
public:
    // Called on the reading thread after each read, with the bytes read so
    // far. Set before the connection opens; never while it reads.
    std::function<void(qint64 bytes)> onRead;

    // Any thread.
    qint64 bytes() const { return m_bytes.load(std::memory_order_relaxed); }
    void stop() { m_stopped.store(true); }
    bool stopped() const { return m_stopped.load(); }

    // For the file layer: a read of `n` bytes done.
    void counted(qint64 n)
    {
        const qint64 total = m_bytes.fetch_add(n, std::memory_order_relaxed) + n;
        if (onRead)
            onRead(total);
    }

private:
    std::atomic<qint64> m_bytes{0};
    std::atomic<bool> m_stopped{false};
};

}  // namespace db
