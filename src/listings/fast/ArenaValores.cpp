/*
 * Stores the bytes of texts and blobs in a growing list of heap pieces and hands out places made
 * of a piece number and an offset. New bytes go into the last piece, and crecer adds another when
 * they do not fit, so bytes already written stay where they are. Copying and appending work on
 * whole pieces, which keeps places valid or shifts them all by one amount. Each piece also records
 * where it would start if the used parts were joined, which is what plano() produces.
 */
#include "listings/fast/ArenaValores.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace basListados::inline rapidos {

namespace {

// The first piece's size; each next one doubles the last, up to the largest.
constexpr size_t kPrimerTrozo = 4096;
constexpr size_t kMayorTrozo = size_t(64) << 20;

}  // namespace

ArenaValores::ArenaValores(const ArenaValores& otra)
{
    // Piece by piece, so that every value's place stays as it was.
    m_trozos.reserve(otra.m_trozos.size());
    for (const Trozo& t : otra.m_trozos) {
        Trozo c;
        // The copy has no spare room, so the next value with bytes opens a new piece: after 5000
        // used bytes it gets 10000.
        c.capacidad = t.usados;
        c.usados = t.usados;
        c.inicio = t.inicio;
        c.datos.reset(new char[std::max<size_t>(t.usados, 1)]);
        if (t.usados > 0)
            std::memcpy(c.datos.get(), t.datos.get(), t.usados);
        m_trozos.push_back(std::move(c));
    }
}

ArenaValores& ArenaValores::operator=(const ArenaValores& otra)
{
    // The copy is built before anything is replaced, so running out of memory leaves this arena as
    // it was.
    if (this != &otra)
        *this = ArenaValores(otra);
    return *this;
}

ArenaValores::ArenaValores(ArenaValores&& otra) noexcept : m_trozos(std::exchange(otra.m_trozos, {})) {}

ArenaValores& ArenaValores::operator=(ArenaValores&& otra) noexcept
{
    if (this != &otra)
        m_trozos = std::exchange(otra.m_trozos, {});
    return *this;
}

void ArenaValores::crecer(size_t n)
{
    if (n > size_t(kPosicion))
        throw std::bad_alloc();  // a piece's places are 32 bits; the engine's values are far smaller
    size_t capacidad = kPrimerTrozo;
    qint64 inicio = 0;
    if (!m_trozos.empty()) {
        // Pieces run 4096, 8192 and so on up to 64 MiB. A first value of 10000 bytes gets a piece
        // of exactly that size, and the next piece has 20000.
        capacidad = std::clamp(m_trozos.back().capacidad * 2, kPrimerTrozo, kMayorTrozo);
        // Counts used bytes, not capacity: if 4000 of the first 4096 are used, the second piece
        // starts at 4000 in plano().
        inicio = m_trozos.back().inicio + qint64(m_trozos.back().usados);
    }
    Trozo t;
    t.capacidad = std::max(capacidad, n);
    t.datos.reset(new char[t.capacidad]);
    t.inicio = inicio;
    m_trozos.push_back(std::move(t));
}

ValorLeido ArenaValores::guardar(const poblacion::ValorVisto& x)
{
    ValorLeido v;
    switch (x.tipo) {
    case kTipoEntero:
        v.tipo = kTipoEntero;
        v.entero = x.entero;
        return v;
    case kTipoReal:
        v.tipo = kTipoReal;
        v.real = x.real;
        return v;
    case kTipoTexto:
    case kTipoBlob: return conBytes(x.tipo, x.bytes, size_t(x.largo));
    default: return v;
    }
}

ValorLeido ArenaValores::texto(QByteArrayView utf8) { return conBytes(kTipoTexto, utf8.data(), size_t(utf8.size())); }

ValorLeido ArenaValores::copiar(const ArenaValores& de, const ValorLeido& v)
{
    if (!v.conBytes())
        return v;
    // The bytes with the zero after a text's, as they lie there.
    const size_t n = v.largo + (v.tipo == kTipoTexto ? 1 : 0);
    // Still valid after reservar even when `de` is this same arena, since adding a piece does not
    // move the older ones' bytes.
    const char* p = de.datos(v);
    ValorLeido r = v;
    std::memcpy(reservar(n, r.desde), p, n);
    return r;
}

qint64 ArenaValores::poner(const char* p, size_t n)
{
    qint64 desde = 0;
    char* d = reservar(n, desde);
    if (n > 0)
        std::memcpy(d, p, n);
    return desde;
}

// The return value must be added once, through mover, to each value that came from `otra`. With 3
// pieces here, a value at piece 1, offset 40 of `otra` ends up at piece 4, offset 40. It has to be
// computed before the pieces are added.
qint64 ArenaValores::anexar(ArenaValores&& otra)
{
    const qint64 d = qint64(m_trozos.size()) << kBitsPosicion;
    if (&otra == this || otra.m_trozos.empty())
        return d;
    qint64 inicio = m_trozos.empty() ? 0 : m_trozos.back().inicio + qint64(m_trozos.back().usados);
    // Reserving first means the loop cannot fail halfway with the pieces split between both
    // arenas.
    m_trozos.reserve(m_trozos.size() + otra.m_trozos.size());
    for (Trozo& t : otra.m_trozos) {
        t.inicio = inicio;
        inicio += qint64(t.usados);
        m_trozos.push_back(std::move(t));
    }
    otra.m_trozos.clear();
    return d;
}

// Places and pointers handed out earlier must not be used after this, as the kept piece is written
// again from its start.
void ArenaValores::vaciar()
{
    if (m_trozos.empty())
        return;
    auto mayor = std::max_element(m_trozos.begin(), m_trozos.end(),
                                  [](const Trozo& a, const Trozo& b) { return a.capacidad < b.capacidad; });
    Trozo t = std::move(*mayor);
    t.usados = 0;
    t.inicio = 0;
    m_trozos.clear();
    m_trozos.push_back(std::move(t));
}

// Joins the pieces in the same order as their `inicio`, so enPlano() gives a value's index in the
// result. The zero after each text is included, and unused room is left out.
QByteArray ArenaValores::plano() const
{
    qint64 total = 0;
    for (const Trozo& t : m_trozos)
        total += qint64(t.usados);
    if (total > qint64(std::numeric_limits<qsizetype>::max()))
        throw std::bad_alloc();
    QByteArray r;
    r.reserve(qsizetype(total));
    for (const Trozo& t : m_trozos)
        r.append(t.datos.get(), qsizetype(t.usados));
    return r;
}

}  // namespace basListados::rapidos
