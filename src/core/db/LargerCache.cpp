#include "core/db/LargerCache.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace db {

LargerCache::LargerCache(Connection& c, qint64 kib) : m_c(c)
{
    m_before = c.scalar(u"PRAGMA cache_size"_s).toLongLong();
    const qint64 now = m_before < 0 ? -m_before : m_before * std::max(c.pageSize(), 1024) / 1024;
    if (now < kib) {
        m_c.execute(u"PRAGMA cache_size = -%1"_s.arg(kib));
        m_raised = true;
    }
}

LargerCache::~LargerCache()
{
    if (!m_raised)
        return;
    try {
        // A smaller size also lets go of the pages beyond it.
        m_c.execute(u"PRAGMA cache_size = %1"_s.arg(m_before));
    } catch (const Error&) {
        // A closed file has no cache left to give back.
    }
}

}  // namespace db
