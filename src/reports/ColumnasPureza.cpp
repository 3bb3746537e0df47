#include "reports/ColumnasPureza.h"

#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "reports/FormatoInforme.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A cell of the columns' own types read straight; anything else (text in a
// number column) takes the value conversion it always had.
qint32 entero(const db::Statement& st, int i)
{
    switch (st.cellType(i)) {
    case db::CellType::Integer:
        return qint32(st.int64(i));
    case db::CellType::Null:
        return 0;
    default:
        return st.value(i).toInt();
    }
}

double real(const db::Statement& st, int i)
{
    switch (st.cellType(i)) {
    case db::CellType::Integer:
    case db::CellType::Real:
        // The engine's own conversion, the one the value took: no variant
        // per cell.
        return st.real(i);
    case db::CellType::Null:
        return 0.0;
    default:
        return st.value(i).toDouble();
    }
}

}  // namespace

ColumnasPureza::ColumnasPureza(qint32 razaPrincipal, std::vector<qint32> secundarias, int intervalos)
    : m_principal(razaPrincipal), m_secundarias(std::move(secundarias)), m_n(intervalos)
{
    // Every animal's column compares against these: written once, not per
    // row. No interval (0 or fewer) has no bound to compare.
    if (m_n < 1)
        return;
    m_limites.reserve(size_t(m_n) + 1);
    for (int k = 0; k <= m_n; ++k)
        m_limites.push_back(limite(k));
}

ColumnasPureza ColumnasPureza::DesdeEstado(const ParametrosInforme& e)
{
    return ColumnasPureza(e.IDRazaPrincipal, ListaIds(e.ListaRazasSecundarias), e.NumeroPeriodos);
}

ParametrosInforme ColumnasPureza::EstadoSeleccion(const ParametrosInforme& e)
{
    const QDate inicio = std::min(e.FechaInicialInforme, e.FechaFinalInforme);
    const QDate fin = std::max(e.FechaInicialInforme, e.FechaFinalInforme);
    ParametrosInforme v = e;
    v.FechaFinalInforme = fin;
    v.NumeroPeriodos = 1;
    v.UnidadPeriodo = u"d"_s;
    v.Periodicidad = int(inicio.daysTo(fin)) + 1;
    return v;
}

std::vector<qint32> ColumnasPureza::ListaIds(const QString& lista)
{
    std::vector<qint32> ids;
    for (const QString& parte : lista.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint32 id = parte.trimmed().toInt(&ok);
        if (ok)
            ids.push_back(id);
    }
    return ids;
}

bool ColumnasPureza::tieneRaza(const Composicion& r, qint32 id) const
{
    for (qint32 x : r.raza)
        if (x == id)
            return true;
    return false;
}

std::optional<double> ColumnasPureza::Pureza(const Composicion& r) const
{
    int slot = 3;
    for (int i = 0; i < 3; ++i)
        if (r.raza[size_t(i)] == m_principal) {
            slot = i;
            break;
        }
    if (r.den[size_t(slot)] == 0.0)
        return std::nullopt;
    return r.num[size_t(slot)] / r.den[size_t(slot)];
}

double ColumnasPureza::limite(int k) const
{
    return QString::number(double(k) / double(m_n), 'g', 15).toDouble();
}

double ColumnasPureza::Limite(int k) const
{
    return k >= 0 && size_t(k) < m_limites.size() ? m_limites[size_t(k)] : limite(k);
}

int ColumnasPureza::Columna(const Composicion& r) const
{
    // A negative count has no column at all; 0 has the pure one alone.
    if (m_n < 0 || !tieneRaza(r, m_principal))
        return 0;
    for (qint32 s : m_secundarias)
        if (!tieneRaza(r, s))
            return 0;
    const std::optional<double> p = Pureza(r);
    if (!p)
        return 0;
    for (int k = 0; k < m_n; ++k) {
        const double inferior = Limite(k), superior = Limite(k + 1);
        const bool desde = k == 0 ? *p > 0.0 : *p >= inferior;
        if (desde && *p < superior)
            return k + 1;
    }
    // The pure column: a crossbreed with a secondary breed is never pure.
    return m_secundarias.empty() && *p == 1.0 ? m_n + 1 : 0;
}

std::unordered_map<qint32, int> ColumnasPureza::Leer(db::Connection& c, qint64* filasLeidas) const
{
    // Of two rows of one animal the first (by row) counts. The rows with an
    // integer animal come from the covering index, an animal's rows side by
    // side; the few others from the table by row.
    struct Fila {
        qint32 id;
        qint64 fila;
        Composicion r;
    };
    auto leerFila = [](const db::Statement& st, Fila& x) {
        for (size_t i = 0; i < 4; ++i) {
            x.r.raza[i] = entero(st, int(1 + i));
            x.r.num[i] = real(st, int(5 + i));
            x.r.den[i] = real(st, int(9 + i));
        }
    };
    std::vector<Fila> primeras;
    qint64 n = 0;
    bool ordenadas = true;  // ids strictly rising: no animal twice
    {
        db::Statement st = c.prepare(
            u"SELECT IDAnimal, IDRaza1, IDRaza2, IDRaza3, IDRaza4, Num1, Num2, Num3, Num4, Den1, Den2, Den3, Den4, "
            u"rowid FROM RazaAnimales INDEXED BY ix_RazaAnimales_IDAnimal_Composicion "
            u"WHERE typeof(IDAnimal) = 'integer'"_s);
        qint64 grupo = 0;
        while (st.next()) {
            ++n;
            const qint64 id = st.int64(0);
            const qint64 fila = st.int64(13);
            if (!primeras.empty() && id == grupo) {
                if (fila > primeras.back().fila)
                    continue;
            } else {
                if (!primeras.empty() && qint32(id) <= primeras.back().id)
                    ordenadas = false;
                primeras.emplace_back();
                grupo = id;
            }
            Fila& x = primeras.back();
            x.id = qint32(id);
            x.fila = fila;
            leerFila(st, x);
        }
    }
    {
        db::Statement st = c.prepare(
            u"SELECT IDAnimal, IDRaza1, IDRaza2, IDRaza3, IDRaza4, Num1, Num2, Num3, Num4, Den1, Den2, Den3, Den4, "
            u"rowid FROM RazaAnimales WHERE rowid IN (SELECT rowid FROM RazaAnimales "
            u"WHERE typeof(IDAnimal) <> 'integer') ORDER BY rowid"_s);
        while (st.next()) {
            ++n;
            ordenadas = false;
            Fila x;
            x.id = entero(st, 0);
            x.fila = st.int64(13);
            leerFila(st, x);
            primeras.push_back(x);
        }
    }
    if (!ordenadas) {
        // An id given twice (a number out of range, a text, a null): the
        // first row of each.
        std::stable_sort(primeras.begin(), primeras.end(), [](const Fila& a, const Fila& b) {
            return a.id != b.id ? a.id < b.id : a.fila < b.fila;
        });
        primeras.erase(std::unique(primeras.begin(), primeras.end(),
                                   [](const Fila& a, const Fila& b) { return a.id == b.id; }),
                       primeras.end());
    }
    std::unordered_map<qint32, int> columnas;
    columnas.reserve(primeras.size());
    for (const Fila& x : primeras)
        if (const int col = Columna(x.r))
            columnas.emplace(x.id, col);
    if (filasLeidas)
        *filasLeidas = n;
    return columnas;
}

QString ColumnasPureza::Desde(int c) const
{
    if (c > m_n)
        return u"100%"_s;
    if (c == 1)
        return u">0%"_s;
    return u"> = "_s + FormatoInforme::Patron(100.0 / double(m_n) * double(c - 1), 2) + u"%"_s;
}

QString ColumnasPureza::Hasta(int c) const
{
    if (c > m_n)
        return u"&nbsp;"_s;
    return u" < "_s + FormatoInforme::Patron(100.0 / double(m_n) * double(c), 2) + u"%"_s;
}

namespace {

// 65 / d; with no divisor (a negative count of intervals) the one cell
// takes the whole 65.
QString ancho(int d) { return FormatoInforme::TextoNumero(d == 0 ? 65.0 : 65.0 / double(d)); }

}  // namespace

QString ColumnasPureza::AnchoDesde() const { return ancho(m_n + 3); }
QString ColumnasPureza::AnchoHasta() const { return ancho(m_n + 1); }
