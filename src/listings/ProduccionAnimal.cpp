/*
 * Computes daily weight gains and milk yields for many animals at a time, reading the weighings or
 * recordings in one pass instead of querying per animal. Both forms of ProduccionesLecheras choose
 * a lactation, cut it to a span with cortar and leave the sums to figurasLeche; one takes a single
 * cut-off for all females, the other a cut-off per request. Results are display texts, already
 * rounded.
 */
#include "listings/ProduccionAnimal.h"

#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <optional>

using namespace Qt::StringLiterals;

namespace basListados {

namespace {

// Only the first ten characters count, so "2023-04-05 00:00:00" gives 5 April 2023. NULL or
// unreadable text gives an invalid date, which callers test with isValid.
QDate dia(sqlite3_stmt* st, int col)
{
    if (sqlite3_column_type(st, col) == SQLITE_NULL)
        return {};
    // The text is fetched before its length because sqlite3_column_bytes measures the form last
    // converted.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return QDate::fromString(QString::fromLatin1(t, std::min(sqlite3_column_bytes(st, col), 10)), Qt::ISODate);
}

// Halves away from zero, as the "0" and "#,###" patterns round.
double redondeo(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

}  // namespace

// Grams gained per day between each animal's last two weighings, as text: "-" for a single
// weighing, empty for two on the same day or a gain that rounds to zero.
QHash<qint32, QString> GananciasDiarias(db::Connection& c)
{
    QHash<qint32, QString> r;
    // With fewer than two weighings in the whole source no gain can exist, and the animal present,
    // if there is one, gets "0" rather than "-".
    if (c.scalar(u"SELECT COUNT(*) FROM sb_GanDiariaPeso"_s).toLongLong() < 2) {
        db::Statement st = c.prepare(u"SELECT DISTINCT Animal FROM sb_GanDiariaPeso"_s);
        while (st.next())
            r.insert(st.value(0).toInt(), u"0"_s);
        return r;
    }
    // The last two weighings of each animal, in one ordered read.
    db::Statement st = c.prepare(u"SELECT Animal, Fecha, Peso FROM sb_GanDiariaPeso"_s);
    // The loop needs each animal's rows together and in date order, and takes them as
    // sb_GanDiariaPeso gives them.
    sqlite3_stmt* raw = st.raw();
    qint32 actual = 0;
    bool hay = false;
    std::optional<std::pair<QDate, double>> previo, ultimo;
    // Writes the result of the animal just finished. It runs at each change of animal and once
    // more after the loop, or the last animal would be lost.
    auto cerrar = [&] {
        if (!hay)
            return;
        if (!previo) {
            r.insert(actual, u"-"_s);
            return;
        }
        const qint64 dias = previo->first.daysTo(ultimo->first);
        if (dias == 0) {
            r.insert(actual, QString());
            return;
        }
        // Halves to the even kilogram, as the weight is read.
        const double gramos = (std::nearbyint(ultimo->second) - previo->second) / double(dias) * 1000.0;
        const double g = redondeo(gramos);
        r.insert(actual, g == 0 ? QString() : db::formatNumber(g, u"#,###"));
    };
    while (st.next()) {
        const qint32 id = sqlite3_column_int(raw, 0);
        if (!hay || id != actual) {
            cerrar();
            actual = id;
            hay = true;
            previo.reset();
            ultimo.reset();
        }
        // Slides the pair along, so at the end of an animal it holds the last two weighings.
        previo = ultimo;
        ultimo = std::pair{dia(raw, 1), sqlite3_column_double(raw, 2)};
    }
    cerrar();
    return r;
}

namespace {

// A lactation as one request counts it: from its first milking to its end
// or the request's cut-off; nullopt for one without a first milking.
struct Tramo {
    QDate inicio, fin;
};

// The four figures of each span, from one ordered read of the recordings:
// each recording counts for every span of its animal it falls in (to the
// day after the span's end).
std::vector<Leche> figurasLeche(db::Connection& c, const std::vector<std::pair<qint32, std::optional<Tramo>>>& tramos)
{
    // Maps an animal to the indexes of its spans, since several requests may ask for the same one.
    // Spans without a first milking are left out and keep a blank result.
    QHash<qint32, std::vector<size_t>> porAnimal;
    for (size_t i = 0; i < tramos.size(); ++i)
        if (tramos[i].second)
            porAnimal[tramos[i].first].push_back(i);
    // Running sums of one span; litrosPrevios and fechaPrevia hold the last recording counted in
    // it.
    struct Cuenta {
        double total = 0, total305 = 0, litrosPrevios = 0;
        QDate fechaPrevia;
        bool primero = false, marca305 = false;
    };
    std::vector<Cuenta> cuentas(tramos.size());
    if (!porAnimal.isEmpty()) {
        db::Statement st = c.prepare(u"SELECT IDAnimal, Fecha, Litros FROM ControlLechero "
                                     "WHERE Fecha IS NOT NULL ORDER BY IDAnimal, Fecha, rowid"_s);
        sqlite3_stmt* raw = st.raw();
        while (st.next()) {
            const auto it = porAnimal.constFind(sqlite3_column_int(raw, 0));
            if (it == porAnimal.cend())
                continue;
            const QDate f = dia(raw, 1);
            const double litros = sqlite3_column_double(raw, 2);
            for (const size_t i : *it) {
                const Tramo& t = *tramos[i].second;
                if (f < t.inicio || f > t.fin.addDays(1))
                    continue;
                Cuenta& k = cuentas[i];
                // The first recording past day 305 closes the 305-day total with only the part of
                // the interval up to that day: between recordings on days 300 and 310, five days
                // at the average of the two. This must run before the previous recording is
                // replaced below. If no recording came earlier, total305 stays 0.
                const QDate d305 = t.inicio.addDays(305);
                if (f > d305 && !k.marca305) {
                    k.marca305 = true;
                    if (k.fechaPrevia.isValid())
                        k.total305 += (k.litrosPrevios + litros) / 2.0 * double(k.fechaPrevia.daysTo(d305));
                }
                if (!k.primero) {
                    k.primero = true;
                    // The first recording counts as one day's milk; later ones add the average of
                    // two neighbours times the days between. With 20 litres and then 24 ten days
                    // later, the total is 20 + 22 * 10 = 240.
                    k.total = litros;
                } else {
                    k.total += (k.litrosPrevios + litros) / 2.0 * double(k.fechaPrevia.daysTo(f));
                }
                k.litrosPrevios = litros;
                k.fechaPrevia = f;
                if (!k.marca305)
                    k.total305 = k.total;
            }
        }
    }
    std::vector<Leche> r(tramos.size());
    for (size_t i = 0; i < tramos.size(); ++i) {
        if (!tramos[i].second)
            continue;
        const Tramo& t = *tramos[i].second;
        const Cuenta& k = cuentas[i];
        // Both ends count: 1 to 10 March is 10 days.
        const qint64 dias = t.inicio.daysTo(t.fin) + 1;
        Leche& l = r[i];
        l.total = QString::number(qint64(redondeo(k.total)));
        // The count can be zero or negative when the cut-off falls before the first milking, and
        // then there is no average.
        l.promedio = dias > 0 ? db::formatNumber(k.total / double(dias), u"0.00") : u"-"_s;
        l.total305 = QString::number(qint64(redondeo(k.total305)));
        l.dias = QString::number(dias);
    }
    return r;
}

// A lactation cut at the date: it ends at its drying-off, else at the next
// calving, and never after the cut-off.
Tramo cortar(const QDate& inicio, const QDate& sinParto, const QDate& conParto, const QDate& corte)
{
    QDate fin = sinParto.isValid() ? sinParto : conParto;
    // An unfinished lactation runs to the cut-off, and one ending after it is shortened to it.
    if (!fin.isValid() || corte < fin)
        fin = corte;
    return {inicio, fin};
}

}  // namespace

// The NOT EXISTS drops a lactation when the same animal calved again after it but before the
// cut-off. Females without a lactation begun by then are absent from the result; those whose
// lactation lacks a first milking are present with blank figures.
QHash<qint32, Leche> ProduccionesLecheras(db::Connection& c, const QDate& corte)
{
    // Each female's latest lactation begun before the cut-off.
    std::vector<std::pair<qint32, std::optional<Tramo>>> tramos;
    {
        db::Statement st = c.prepare(
            u"SELECT l.IDAnimal, l.\"PrimerOrdeño\", l.FinSinParto, l.FinConParto FROM sb_Lactancias l "
            "JOIN Animales a ON a.IDAnimal = l.IDAnimal AND a.Sexo <> 0 "
            "WHERE l.FechaParto < ?1 AND NOT EXISTS (SELECT 1 FROM Partos q WHERE q.IDAnimal = l.IDAnimal "
            "AND q.IDParto > 0 AND q.Fecha > l.FechaParto AND q.Fecha < ?1)"_s);
        // The statement names ?1 in both date tests, so one bind serves them.
        st.bind(1, corte);
        sqlite3_stmt* raw = st.raw();
        while (st.next()) {
            const QDate inicio = dia(raw, 1);
            tramos.emplace_back(sqlite3_column_int(raw, 0),
                                inicio.isValid() ? std::optional(cortar(inicio, dia(raw, 2), dia(raw, 3), corte))
                                                 : std::nullopt);
        }
    }
    const std::vector<Leche> figuras = figurasLeche(c, tramos);
    QHash<qint32, Leche> r;
    for (size_t i = 0; i < tramos.size(); ++i)
        r.insert(tramos[i].first, figuras[i]);
    return r;
}

// The result has one entry per request, in the same order, so callers can pair them by index.
// Lactations are loaded once and searched in memory for each request.
std::vector<Leche> ProduccionesLecheras(db::Connection& c, const std::vector<PedidoLeche>& pedidos)
{
    // Every female's lactations, by calving date.
    struct Lactancia {
        QDate parto, inicio, sinParto, conParto;
    };
    QHash<qint32, std::vector<Lactancia>> lactancias;
    {
        db::Statement st = c.prepare(
            u"SELECT l.IDAnimal, l.FechaParto, l.\"PrimerOrdeño\", l.FinSinParto, l.FinConParto FROM sb_Lactancias l "
            "JOIN Animales a ON a.IDAnimal = l.IDAnimal AND a.Sexo <> 0"_s);
        sqlite3_stmt* raw = st.raw();
        while (st.next())
            lactancias[sqlite3_column_int(raw, 0)].push_back({dia(raw, 1), dia(raw, 2), dia(raw, 3), dia(raw, 4)});
        // The search below depends on this order: it keeps the last lactation begun before the
        // cut-off, which is the latest only in a sorted list.
        for (auto& v : lactancias)
            std::sort(v.begin(), v.end(), [](const Lactancia& a, const Lactancia& b) { return a.parto < b.parto; });
    }
    std::vector<std::pair<qint32, std::optional<Tramo>>> tramos;
    std::vector<bool> hay(pedidos.size(), false);
    for (size_t i = 0; i < pedidos.size(); ++i) {
        const PedidoLeche& p = pedidos[i];
        const Lactancia* ultima = nullptr;
        if (const auto it = lactancias.constFind(p.animal); it != lactancias.cend())
            for (const Lactancia& l : *it)
                if (l.parto.isValid() && l.parto < p.corte)
                    ultima = &l;
        std::optional<Tramo> t;
        if (ultima) {
            hay[i] = true;
            if (ultima->inicio.isValid())
                t = cortar(ultima->inicio, ultima->sinParto, ultima->conParto, p.corte);
        }
        // Added even when t is empty, to keep tramos, hay and pedidos aligned by index.
        tramos.emplace_back(p.animal, t);
    }
    std::vector<Leche> r = figurasLeche(c, tramos);
    for (size_t i = 0; i < r.size(); ++i)
        if (!hay[i])
            r[i] = Leche{};
    return r;
}

}  // namespace basListados
