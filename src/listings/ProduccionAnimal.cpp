#include "listings/ProduccionAnimal.h"

#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"

#include <sqlite3.h>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace basListados {

namespace {

QDate dia(sqlite3_stmt* st, int col)
{
    if (sqlite3_column_type(st, col) == SQLITE_NULL)
        return {};
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return QDate::fromString(QString::fromLatin1(t, std::min(sqlite3_column_bytes(st, col), 10)), Qt::ISODate);
}

// Halves away from zero, as the "0" and "#,###" patterns round.
double redondeo(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

}  // namespace

QHash<qint32, QString> GananciasDiarias(db::Connection& c)
{
    QHash<qint32, QString> r;
    if (c.scalar(u"SELECT COUNT(*) FROM sb_GanDiariaPeso"_s).toLongLong() < 2) {
        db::Statement st = c.prepare(u"SELECT DISTINCT Animal FROM sb_GanDiariaPeso"_s);
        while (st.next())
            r.insert(st.value(0).toInt(), u"0"_s);
        return r;
    }
    // The last two weighings of each animal, in one ordered read.
    db::Statement st = c.prepare(u"SELECT Animal, Fecha, Peso FROM sb_GanDiariaPeso"_s);
    sqlite3_stmt* raw = st.raw();
    qint32 actual = 0;
    bool hay = false;
    std::optional<std::pair<QDate, double>> previo, ultimo;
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
        previo = ultimo;
        ultimo = std::pair{dia(raw, 1), sqlite3_column_double(raw, 2)};
    }
    cerrar();
    return r;
}

QHash<qint32, Leche> ProduccionesLecheras(db::Connection& c, const QDate& corte)
{
    struct Lactancia {
        QDate inicio, fin;
    };
    // Each female's latest lactation begun before the cut-off.
    QHash<qint32, std::optional<Lactancia>> lactancias;
    {
        db::Statement st = c.prepare(
            u"SELECT l.IDAnimal, l.\"PrimerOrdeño\", l.FinSinParto, l.FinConParto FROM sb_Lactancias l "
            "JOIN Animales a ON a.IDAnimal = l.IDAnimal AND a.Sexo <> 0 "
            "WHERE l.FechaParto < ?1 AND NOT EXISTS (SELECT 1 FROM Partos q WHERE q.IDAnimal = l.IDAnimal "
            "AND q.IDParto > 0 AND q.Fecha > l.FechaParto AND q.Fecha < ?1)"_s);
        st.bind(1, corte);
        sqlite3_stmt* raw = st.raw();
        while (st.next()) {
            const qint32 id = sqlite3_column_int(raw, 0);
            const QDate inicio = dia(raw, 1);
            if (!inicio.isValid()) {
                lactancias.insert(id, std::nullopt);
                continue;
            }
            const QDate sinParto = dia(raw, 2), conParto = dia(raw, 3);
            QDate fin = sinParto.isValid() ? sinParto : conParto;
            if (!fin.isValid() || corte < fin)
                fin = corte;
            lactancias.insert(id, Lactancia{inicio, fin});
        }
    }
    struct Cuenta {
        double total = 0, total305 = 0, litrosPrevios = 0;
        QDate fechaPrevia;
        bool primero = false, marca305 = false;
    };
    QHash<qint32, Cuenta> cuentas;
    {
        // Every recording once, in animal and date order; each kept when it
        // falls within its animal's lactation (to the day after its end).
        db::Statement st = c.prepare(u"SELECT IDAnimal, Fecha, Litros FROM ControlLechero "
                                     "WHERE Fecha IS NOT NULL ORDER BY IDAnimal, Fecha, rowid"_s);
        sqlite3_stmt* raw = st.raw();
        while (st.next()) {
            const qint32 id = sqlite3_column_int(raw, 0);
            const auto it = lactancias.constFind(id);
            if (it == lactancias.cend() || !*it)
                continue;
            const QDate f = dia(raw, 1);
            if (f < (*it)->inicio || f > (*it)->fin.addDays(1))
                continue;
            const double litros = sqlite3_column_double(raw, 2);
            Cuenta& k = cuentas[id];
            const QDate d305 = (*it)->inicio.addDays(305);
            if (f > d305 && !k.marca305) {
                k.marca305 = true;
                if (k.fechaPrevia.isValid())
                    k.total305 += (k.litrosPrevios + litros) / 2.0 * double(k.fechaPrevia.daysTo(d305));
            }
            if (!k.primero) {
                k.primero = true;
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
    QHash<qint32, Leche> r;
    for (auto it = lactancias.cbegin(); it != lactancias.cend(); ++it) {
        if (!*it) {
            r.insert(it.key(), Leche{});
            continue;
        }
        const Cuenta k = cuentas.value(it.key());
        const qint64 dias = (*it)->inicio.daysTo((*it)->fin) + 1;
        Leche l;
        l.total = QString::number(qint64(redondeo(k.total)));
        l.promedio = dias > 0 ? db::formatNumber(k.total / double(dias), u"0.00") : u"-"_s;
        l.total305 = QString::number(qint64(redondeo(k.total305)));
        l.dias = QString::number(dias);
        r.insert(it.key(), l);
    }
    return r;
}

}  // namespace basListados
