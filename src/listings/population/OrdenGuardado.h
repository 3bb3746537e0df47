#pragma once

#include <QtGlobal>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace basListados {

// A value as the engine stored it: its type, its number, or a text's or
// blob's bytes.
struct ValorVisto {
    int tipo = SQLITE_NULL;
    qint64 entero = 0;
    double real = 0;
    const char* bytes = nullptr;
    int largo = 0;
};

// -1, 0 or 1: the order ORDER BY gives two values of a column without a
// collation: nulls, numbers by value, texts, blobs; texts and blobs byte by
// byte.
inline int CompararGuardados(const ValorVisto& a, const ValorVisto& b)
{
    auto clase = [](int t) {
        return t == SQLITE_NULL ? 0 : t == SQLITE_INTEGER || t == SQLITE_FLOAT ? 1 : t == SQLITE_TEXT ? 2 : 3;
    };
    const int ca = clase(a.tipo), cb = clase(b.tipo);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    if (ca == 0)
        return 0;
    if (ca == 1) {
        if (a.tipo == SQLITE_INTEGER && b.tipo == SQLITE_INTEGER)
            return a.entero < b.entero ? -1 : a.entero > b.entero ? 1 : 0;
        const double x = a.tipo == SQLITE_INTEGER ? double(a.entero) : a.real;
        const double y = b.tipo == SQLITE_INTEGER ? double(b.entero) : b.real;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const size_t n = size_t(std::min(a.largo, b.largo));
    if (const int r = n ? std::memcmp(a.bytes, b.bytes, n) : 0; r != 0)
        return r < 0 ? -1 : 1;
    return a.largo < b.largo ? -1 : a.largo > b.largo ? 1 : 0;
}

}  // namespace basListados
