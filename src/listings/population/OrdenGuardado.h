#pragma once

#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "listings/columns/TipoGuardado.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <string>

namespace basListados::poblacion {

// A value as the engine stored it: its type, its number, or a text's or
// blob's bytes.
struct ValorVisto {
    int tipo = kTipoNulo;
    qint64 entero = 0;
    double real = 0;
    const char* bytes = nullptr;
    int largo = 0;
};

// Column `i` of the statement's current row, read in place: the bytes the
// engine's, valid until the statement moves on.
inline ValorVisto VistoDeColumna(const db::Statement& st, int i)
{
    const db::CellView c = st.view(i);
    return {TipoDe(c.type), c.integer, c.real, c.bytes, c.size};
}

// -1, 0 or 1: the order ORDER BY gives two values of a column without a
// collation: nulls, numbers by value, texts, blobs; texts and blobs byte by
// byte.
inline int CompararGuardados(const ValorVisto& a, const ValorVisto& b)
{
    auto clase = [](int t) {
        return t == kTipoNulo ? 0 : t == kTipoEntero || t == kTipoReal ? 1 : t == kTipoTexto ? 2 : 3;
    };
    const int ca = clase(a.tipo), cb = clase(b.tipo);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    if (ca == 0)
        return 0;
    if (ca == 1) {
        if (a.tipo == kTipoEntero && b.tipo == kTipoEntero)
            return a.entero < b.entero ? -1 : a.entero > b.entero ? 1 : 0;
        const double x = a.tipo == kTipoEntero ? double(a.entero) : a.real;
        const double y = b.tipo == kTipoEntero ? double(b.entero) : b.real;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const size_t n = size_t(std::min(a.largo, b.largo));
    if (const int r = n ? std::memcmp(a.bytes, b.bytes, n) : 0; r != 0)
        return r < 0 ? -1 : 1;
    return a.largo < b.largo ? -1 : a.largo > b.largo ? 1 : 0;
}

// A value kept as the engine stored it, its bytes its own.
struct ValorGuardado {
    int tipo = kTipoNulo;
    qint64 entero = 0;
    double real = 0;
    std::string bytes;

    ValorVisto visto() const { return {tipo, entero, real, bytes.data(), int(bytes.size())}; }
    // Takes a seen value's kind, number and bytes, reusing this one's room:
    // the scans keep a value per row they pass.
    void tomar(const ValorVisto& v)
    {
        tipo = v.tipo;
        entero = v.entero;
        real = v.real;
        if (v.tipo == kTipoTexto || v.tipo == kTipoBlob)
            bytes.assign(v.bytes ? v.bytes : "", size_t(v.largo));
    }
};

// Binds the kept value as stored (a text's or blob's bytes copied). A
// failed bind throws as a failed step does.
inline void LigarGuardado(db::Statement& st, int i, const ValorGuardado& v)
{
    switch (v.tipo) {
    case kTipoEntero: st.bindInt64(i, v.entero); break;
    case kTipoReal: st.bindReal(i, v.real); break;
    case kTipoTexto: st.bindUtf8(i, QByteArrayView(v.bytes.data(), qsizetype(v.bytes.size()))); break;
    case kTipoBlob: st.bindBlob(i, QByteArrayView(v.bytes.data(), qsizetype(v.bytes.size()))); break;
    default: st.bindNull(i); break;
    }
}

// The same with the bytes lent, not copied, for a writer whose kept values
// outlive the statement's run.
inline void PrestarGuardado(db::Statement& st, int i, const ValorGuardado& v)
{
    const QByteArrayView b(v.bytes.data(), qsizetype(v.bytes.size()));
    if (v.tipo == kTipoTexto)
        st.lendUtf8(i, b);
    else if (v.tipo == kTipoBlob)
        st.lendBlob(i, b);
    else
        LigarGuardado(st, i, v);
}

}  // namespace basListados::poblacion
