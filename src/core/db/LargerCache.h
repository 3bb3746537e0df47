#pragma once

#include <QtGlobal>

namespace db {

class Connection;

// While it lives, the connection's page cache may hold at least `kib` KiB
// of decrypted pages; the size it had comes back when it goes, even when
// the work throws, so the program keeps its usual memory. For a whole-flock
// run whose pages outnumber the usual cache and are read more than once.
// The cache grows only as pages are read; a cache already as large is left
// alone.
class LargerCache {
public:
    static constexpr qint64 kWorkKiB = 256 * 1024;

    explicit LargerCache(Connection& c, qint64 kib = kWorkKiB);
    ~LargerCache();
    LargerCache(const LargerCache&) = delete;
    LargerCache& operator=(const LargerCache&) = delete;

    bool raised() const { return m_raised; }

private:
    Connection& m_c;
    qint64 m_before = 0;  // as the engine states it: negative in KiB, positive in pages
    bool m_raised = false;
};

}  // namespace db
