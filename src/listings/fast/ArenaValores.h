#pragma once

// Values read from a statement kept as the engine stored them, their texts'
// and blobs' bytes in one arena, and bound back unchanged: the whole-flock
// builders keep millions of them, so a value is sixteen bytes and its bytes
// cost no allocation of their own.

#include "core/db/Statement.h"
#include "listings/columns/TipoGuardado.h"
#include "listings/population/OrdenGuardado.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace basListados::inline rapidos {

// A stored value. A text's or blob's bytes lie in an ArenaValores from
// `desde` on, a text's followed by a zero, so that it can be lent as it lies.
struct ValorLeido {
    signed char tipo = kTipoNulo;
    bool conCero = false;  // a text with a zero of its own
    quint32 largo = 0;     // a text's or blob's bytes
    union {
        qint64 entero = 0;
        double real;
        qint64 desde;
    };
    bool conBytes() const { return tipo == kTipoTexto || tipo == kTipoBlob; }
};
static_assert(sizeof(ValorLeido) == 16);

// The bytes of the values read, in pieces that never move once written: a
// value lent to a statement stays valid while more values come, until the
// arena is emptied or destroyed.
class ArenaValores {
public:
    ArenaValores() = default;
    ArenaValores(const ArenaValores& otra);
    ArenaValores& operator=(const ArenaValores& otra);
    ArenaValores(ArenaValores&& otra) noexcept;
    ArenaValores& operator=(ArenaValores&& otra) noexcept;
    ~ArenaValores() = default;

    // Column `col` of the statement's current row, its bytes copied here.
    ValorLeido leer(const db::Statement& st, int col) { return guardar(st.view(col)); }
    ValorLeido guardar(const db::CellView& c)
    {
        switch (c.type) {
        case db::CellType::Integer: {
            ValorLeido v;
            v.tipo = kTipoEntero;
            v.entero = c.integer;
            return v;
        }
        case db::CellType::Real: {
            ValorLeido v;
            v.tipo = kTipoReal;
            v.real = c.real;
            return v;
        }
        case db::CellType::Text: return conBytes(kTipoTexto, c.bytes, size_t(c.size));
        case db::CellType::Blob: return conBytes(kTipoBlob, c.bytes, size_t(c.size));
        case db::CellType::Null: break;
        }
        return {};
    }
    ValorLeido guardar(const poblacion::ValorVisto& v);
    // A text from its UTF-8 bytes.
    ValorLeido texto(QByteArrayView utf8);
    // A value of another arena, kept here too.
    ValorLeido copiar(const ArenaValores& de, const ValorLeido& v);
    // Bytes with no value of their own (ver(desde, n) reads them back).
    qint64 poner(const char* p, size_t n);

    // Another arena's pieces taken whole, no byte copied: its values are
    // this one's once moved by what it returns (mover).
    qint64 anexar(ArenaValores&& otra);
    static void mover(ValorLeido& v, qint64 d)
    {
        if (v.conBytes())
            v.desde += d;
    }

    // Every value forgotten; the largest piece is kept for the next ones.
    void vaciar();

    const char* datos(qint64 desde) const
    {
        return m_trozos[size_t(desde >> kBitsPosicion)].datos.get() + (desde & kPosicion);
    }
    const char* datos(const ValorLeido& v) const { return datos(v.desde); }
    std::string_view ver(qint64 desde, size_t largo) const { return {datos(desde), largo}; }
    // A text's or blob's bytes; nothing for any other value.
    std::string_view ver(const ValorLeido& v) const
    {
        return v.conBytes() ? std::string_view(datos(v), v.largo) : std::string_view();
    }
    poblacion::ValorVisto visto(const ValorLeido& v) const
    {
        poblacion::ValorVisto r;
        r.tipo = v.tipo;
        if (v.tipo == kTipoEntero)
            r.entero = v.entero;
        else if (v.tipo == kTipoReal)
            r.real = v.real;
        else if (v.conBytes()) {
            r.bytes = datos(v);
            r.largo = int(v.largo);
        }
        return r;
    }

    // -1, 0 or 1: the order ORDER BY gives two values of a column without
    // a collation (CompararGuardados).
    int comparar(const ValorLeido& a, const ValorLeido& b) const
    {
        return poblacion::CompararGuardados(visto(a), visto(b));
    }
    int comparar(const poblacion::ValorVisto& a, const ValorLeido& b) const
    {
        return poblacion::CompararGuardados(a, visto(b));
    }

    // The value bound as stored, a text's or blob's bytes copied by the
    // statement. A failed bind throws db::Error.
    void ligar(db::Statement& st, int i, const ValorLeido& v) const
    {
        switch (v.tipo) {
        case kTipoEntero: st.bindInt64(i, v.entero); break;
        case kTipoReal: st.bindReal(i, v.real); break;
        case kTipoTexto: st.bindUtf8(i, QByteArrayView(datos(v), qsizetype(v.largo))); break;
        case kTipoBlob: st.bindBlob(i, QByteArrayView(datos(v), qsizetype(v.largo))); break;
        default: st.bindNull(i); break;
        }
    }
    // The same with the bytes lent, not copied: for the writers of many rows
    // to a statement, the arena outliving it or emptied only after its run.
    void prestar(db::Statement& st, int i, const ValorLeido& v) const
    {
        if (v.tipo == kTipoTexto)
            st.lendUtf8(i, QByteArrayView(datos(v), qsizetype(v.largo)));
        else if (v.tipo == kTipoBlob)
            st.lendBlob(i, QByteArrayView(datos(v), qsizetype(v.largo)));
        else
            ligar(st, i, v);
    }

    // Every byte, the pieces one after another, and a value's place there:
    // for a store that keeps all its bytes in one buffer.
    QByteArray plano() const;
    qint64 enPlano(const ValorLeido& v) const
    {
        return m_trozos[size_t(v.desde >> kBitsPosicion)].inicio + (v.desde & kPosicion);
    }

private:
    // `desde`: the piece's number above these bits, the place in it below.
    static constexpr int kBitsPosicion = 32;
    static constexpr qint64 kPosicion = (qint64(1) << kBitsPosicion) - 1;
    struct Trozo {
        std::unique_ptr<char[]> datos;
        size_t usados = 0, capacidad = 0;
        qint64 inicio = 0;  // in plano()
    };

    // Room for `n` bytes, and where they begin.
    char* reservar(size_t n, qint64& desde)
    {
        if (m_trozos.empty() || m_trozos.back().capacidad - m_trozos.back().usados < n)
            crecer(n);
        Trozo& t = m_trozos.back();
        desde = (qint64(m_trozos.size() - 1) << kBitsPosicion) | qint64(t.usados);
        char* p = t.datos.get() + t.usados;
        t.usados += n;
        return p;
    }
    void crecer(size_t n);
    ValorLeido conBytes(int tipo, const char* p, size_t n)
    {
        ValorLeido v;
        v.tipo = static_cast<signed char>(tipo);
        v.largo = quint32(n);
        const bool texto = tipo == kTipoTexto;
        char* d = reservar(n + (texto ? 1 : 0), v.desde);
        if (n > 0)
            std::memcpy(d, p, n);
        if (texto) {
            d[n] = '\0';
            v.conCero = n > 0 && std::memchr(d, 0, n) != nullptr;
        }
        return v;
    }

    std::vector<Trozo> m_trozos;
};

}  // namespace basListados::rapidos
