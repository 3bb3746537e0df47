#pragma once

#include <QtGlobal>

#include <functional>

// Which animals one report column speaks of beyond the report's selection:
// a breed-purity column takes only the animals of its purity interval, and
// in the static form most of its rows only those still on the farm on the
// period's last day. An empty scope takes every selected animal.
struct AlcanceColumna {
    std::function<bool(qint32)> toma;      // empty: every animal
    std::function<bool(qint32)> presente;  // empty: no presence test

    bool Toma(qint32 id) const { return !toma || toma(id); }
    bool Presente(qint32 id) const { return !presente || presente(id); }
};
