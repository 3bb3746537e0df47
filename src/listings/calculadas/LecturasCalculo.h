#pragma once

// The computed columns' small readers: stored dates, numbers and texts of a
// row, the number forms of a cell, the event rows the families keep, and
// the by-animal containers their whole-flock reads fill.

#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace basListados::calculadas {

using Qt::StringLiterals::operator""_s;
// A stored date: "yyyy-mm-dd", a time of day after it ignored.
inline QDate fechaIso(const db::Statement& st, int col)
{
    return st.diaIso(col).value_or(QDate());
}

inline std::optional<qint64> entero(const db::Statement& st, int col)
{
    if (st.isNull(col))
        return std::nullopt;
    return st.int64(col);
}

inline QString texto(const db::Statement& st, int col)
{
    return st.text(col);
}

inline const QString kGuion = QStringLiteral("-");

inline QString dma(const QDate& d) { return d.toString(QStringLiteral("d/MM/yyyy")); }
inline QString amd(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }
// dma() built by hand where the year has four digits: a listing writes many.
inline QString dmaRapido(const QDate& d)
{
    const int anio = d.isValid() ? d.year() : 0;
    if (anio < 1000 || anio > 9999)
        return dma(d);
    char16_t t[10];
    qsizetype n = 0;
    if (d.day() >= 10)
        t[n++] = char16_t(u'0' + d.day() / 10);
    t[n++] = char16_t(u'0' + d.day() % 10);
    t[n++] = u'/';
    t[n++] = char16_t(u'0' + d.month() / 10);
    t[n++] = char16_t(u'0' + d.month() % 10);
    t[n++] = u'/';
    for (int k = 1000; k > 0; k /= 10)
        t[n++] = char16_t(u'0' + anio / k % 10);
    return QString(reinterpret_cast<const QChar*>(t), n);
}

struct Parto {
    QDate fecha;
    std::optional<qint64> numero;  // IDParto
    std::optional<qint64> cria;    // IDCria (a limited run: after leerCriasPartos)
    qint64 fila = 0;               // rowid, in a limited run
};

struct Celo {
    QDate fecha;
    std::optional<qint64> toro;
    std::optional<qint64> empleado;
    bool servicio = false;
    int segundos = 0;  // the stored time of day; 0 for a day alone
};

struct Membresia {
    QDate entrada;  // null: no entry date
    std::optional<QString> grupo;  // absent: the group is not listed; a null name: empty
    bool grupoListado = false;
};

// Characters read as a number in the C form, all of them; nullopt when
// they are not one (a leading "+" taken).
inline std::optional<double> numeroC(const char* ini, const char* fin)
{
    if (fin - ini > 1 && *ini == '+' && ini[1] != '-' && ini[1] != '+')
        ++ini;
    double v = 0;
    const auto [hasta, ec] = std::from_chars(ini, fin, v);
    return ec == std::errc() && hasta == fin ? std::optional(v) : std::nullopt;
}

// A text read as a number in the C form, blanks around it ignored, without
// building strings: a listing reads many. `sinComas` drops "," first (the
// thousands separator). Texts the quick reading cannot take go through
// QString's own reader.
inline std::optional<double> leerNumero(QStringView t, bool sinComas)
{
    t = t.trimmed();
    char buf[64];
    qsizetype n = 0;
    for (const QChar ch : t) {
        if (sinComas && ch == u',')
            continue;
        if (ch.unicode() >= 128 || n == qsizetype(sizeof buf)) {
            n = -1;
            break;
        }
        buf[n++] = char(ch.unicode());
    }
    if (n > 0)
        if (const auto v = numeroC(buf, buf + n))
            return v;
    QString q = t.toString();
    if (sinComas)
        q.remove(u',');
    bool ok = false;
    const double v = q.trimmed().toDouble(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

// A whole text read as a number.
inline std::optional<double> numeroDeTexto(const QString& t) { return leerNumero(t, false); }

// The number a text begins with, "." the decimal point, blanks, tabs and
// line feeds ignored wherever they stand; 0 for a text that begins with
// none ("-" reads 0, "12,5" reads 12).
inline double numeroInicial(const QString& t)
{
    QVarLengthArray<char, 64> n;
    bool punto = false;
    for (const QChar ch : t) {
        if (ch == u' ' || ch == u'\t' || ch == u'\n')
            continue;
        const char16_t u = ch.unicode();
        if ((u >= u'0' && u <= u'9') || (u == u'.' && !punto) || ((u == u'-' || u == u'+') && n.isEmpty())) {
            punto = punto || u == u'.';
            n.append(char(u));
        } else {
            break;
        }
    }
    if (n.isEmpty())
        return 0;
    if (const auto v = numeroC(n.data(), n.data() + n.size()))
        return *v;
    bool ok = false;
    const double v = QString::fromLatin1(n.data(), n.size()).toDouble(&ok);
    return ok ? v : 0;
}

// A whole text read as a number, "," as the thousands separator ("1,250").
inline std::optional<double> numeroCompleto(const QString& t) { return leerNumero(t, true); }

// The margin-by-age table the valuation family adds to.
std::array<MargenEdad, 26>& margenes();

// An animal's entries in a map by animal, without copying them.
template <typename T>
const std::vector<T>& de(const QHash<qint32, std::vector<T>>& mapa, qint32 id)
{
    static const std::vector<T> ninguno;
    const auto it = mapa.constFind(id);
    return it == mapa.cend() ? ninguno : *it;
}

// Entries by animal in key order. The whole-flock reads come in key order
// and a listing's rows mostly too, so an entry is appended as it is read
// and the next one asked for is most often the one after the last found:
// no scattered buckets of a hash of a flock to seek per cell.
template <typename T>
class EnOrden {
    using Par = std::pair<qint32, T>;

public:
    EnOrden() = default;
    // Entries already in ascending key order, each key once.
    explicit EnOrden(std::vector<Par>&& enOrden) : m_v(std::move(enOrden)) {}

    class Iterador {
    public:
        explicit Iterador(typename std::vector<Par>::const_iterator it) : m_it(it) {}
        qint32 key() const { return m_it->first; }
        const T& value() const { return m_it->second; }
        const T& operator*() const { return m_it->second; }
        const T* operator->() const { return &m_it->second; }
        Iterador& operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator==(const Iterador& o) const { return m_it == o.m_it; }
        bool operator!=(const Iterador& o) const { return m_it != o.m_it; }

    private:
        typename std::vector<Par>::const_iterator m_it;
    };
    Iterador cbegin() const { return Iterador(m_v.cbegin()); }
    Iterador cend() const { return Iterador(m_v.cend()); }
    Iterador begin() const { return cbegin(); }
    Iterador end() const { return cend(); }
    qsizetype size() const { return qsizetype(m_v.size()); }

    // The entry of the animal, made empty when it has none; a key met out of
    // order is placed where it sorts.
    T& operator[](qint32 id)
    {
        if (m_v.empty() || m_v.back().first < id)
            return m_v.emplace_back(id, T()).second;
        const auto it = std::lower_bound(m_v.begin(), m_v.end(), id, [](const Par& e, qint32 k) { return e.first < k; });
        if (it != m_v.end() && it->first == id)
            return it->second;
        m_siguiente = 0;
        return m_v.emplace(it, id, T())->second;
    }
    void insert(qint32 id, T valor) { (*this)[id] = std::move(valor); }

    Iterador constFind(qint32 id) const
    {
        const size_t n = m_v.size();
        size_t i = m_siguiente;
        if (i < n && m_v[i].first == id) {
        } else if (i > 0 && m_v[i - 1].first == id) {
            --i;  // the same animal again: its row's next column
        } else {
            i = size_t(std::lower_bound(m_v.cbegin(), m_v.cend(), id, [](const Par& e, qint32 k) { return e.first < k; }) -
                       m_v.cbegin());
            if (i == n || m_v[i].first != id)
                return cend();
        }
        m_siguiente = i + 1;
        return Iterador(m_v.cbegin() + qsizetype(i));
    }
    bool contains(qint32 id) const { return constFind(id) != cend(); }
    T value(qint32 id, const T& otro = T()) const
    {
        const Iterador it = constFind(id);
        return it == cend() ? otro : *it;
    }

private:
    std::vector<Par> m_v;
    mutable size_t m_siguiente = 0;  // after the last entry found
};

// Halves away from zero, as the "0" pattern rounds: on the figure as it
// reads, so 2 kg over 4 days held a hair below 0.5 gives 1.
inline qint64 redondeoPatron(double v) { return qint64(db::redondeoComoSeLee(v, 0)); }

}  // namespace basListados::calculadas
