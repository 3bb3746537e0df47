#pragma once

// The callbacks a connection holds (Connection::onProgress, onUpdate,
// onStatementEnd): only Connection's own sources include this.

#include "core/db/Connection.h"

#include <unordered_map>
#include <vector>

namespace db {

enum HookKind : int { kProgressHook = 1, kUpdateHook = 2, kTraceHook = 3 };

struct Connection::Hooks {
    quint64 nextId = 1;
    struct Progress {
        quint64 id;
        int everyOps;
        std::function<bool()> keepGoing;
    };
    struct Update {
        quint64 id;
        std::function<void(RowChange, QStringView, qint64)> f;
    };
    struct Trace {
        quint64 id;
        std::function<void(const QString&, qint64, qint64)> f;
    };
    std::vector<Progress> progress;  // the last one is set on the handle
    std::vector<Update> updates;
    std::vector<Trace> traces;
    std::unordered_map<const void*, qint64> rowsOf;  // a running statement → rows it gave
};

}  // namespace db
