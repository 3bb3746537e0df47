/*
 * Averages four database reads into one column of sixteen means per report interval. Calcular
 * gives each interval an accumulator and has leer fill them source by source; leerUna queries the
 * whole span and intervaloDe sorts each row into its interval by day. The means are formed last,
 * from sums and counts alone. Each read has its own block of rows, so a failed one can be wiped
 * without touching the rest.
 */
#include "climate/DronPorTiempo.h"

#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <QStringList>

#include <algorithm>

namespace DronPorTiempo {

namespace {

// Sums and counts of one interval, as AVG takes them: empty values skipped.
struct Acumulado {
    std::array<double, kFilas> suma{};
    std::array<qint64, kFilas> cuenta{};
    // Sum and count advance together or not at all: 10, NULL and 20 leave 30 over 2, a mean of 15
    // and not 10.
    void sumar(int fila, const QVariant& v)
    {
        if (v.isNull())
            return;
        suma[size_t(fila)] += v.toDouble();
        ++cuenta[size_t(fila)];
    }
};

// The interval of a day, -1 outside them; intervals are contiguous and
// ascending.
int intervaloDe(const std::vector<Intervalo>& iv, const QDate& dia)
{
    if (!dia.isValid() || iv.empty() || dia < iv.front().desde || dia > iv.back().hasta)
        return -1;
    // The first interval whose last day is not before the day; with no gaps between intervals,
    // that one also holds it. A day equal to hasta stays in that interval.
    const auto it = std::lower_bound(iv.begin(), iv.end(), dia, [](const Intervalo& i, const QDate& d) { return i.hasta < d; });
    return it == iv.end() ? -1 : int(it - iv.begin());
}

// Reads `columnas` of `tabla` for the whole span and adds them to rows
// `primera`.. of their interval. `soloConPotasio`: the minerals' rule.
void leerUna(db::Connection& c, const std::vector<Intervalo>& iv, qint32 potrero, const QString& tabla,
             const QStringList& columnas, int primera, bool soloConPotasio, std::vector<Acumulado>& acc)
{
    // Names cannot be bound as parameters, so table and columns are spliced in; Calcular passes
    // only literals.
    QString sql = QStringLiteral("SELECT date(Fecha), %1 FROM %2 WHERE date(Fecha) BETWEEN date(?) AND date(?)")
                      .arg(columnas.join(QStringLiteral(", ")), tabla);
    QVariantList p{iv.front().desde, iv.back().hasta};
    if (potrero != 0) {
        sql += QStringLiteral(" AND IDPotrero = ?");
        p << potrero;
    }
    // The test also drops rows whose potassium is NULL, since NULL <> 0 is not true in SQL.
    if (soloConPotasio)
        sql += QStringLiteral(" AND Potasio <> 0");
    auto st = c.prepare(sql);
    st.bindAll(p);
    while (st.next()) {
        const int i = intervaloDe(iv, QDate::fromString(st.value(0).toString(), Qt::ISODate));
        if (i < 0)
            continue;
        // Column 0 of the result is the day, so figure k sits at k + 1.
        for (int k = 0; k < columnas.size(); ++k)
            acc[size_t(i)].sumar(primera + k, st.value(k + 1));
    }
}

// The same as one statement of the caller's trap.
void leer(db::Connection& c, const std::vector<Intervalo>& iv, qint32 potrero, const QString& tabla,
          const QStringList& columnas, int primera, bool soloConPotasio, std::vector<Acumulado>& acc,
          const Sentencia& sentencia)
{
    // A read that failed midway, retried or gone on past, leaves nothing of
    // its rows.
    const auto vaciar = [&] {
        // Only the rows from primera on are reset; what other reads added to the same accumulators
        // stays.
        for (Acumulado& a : acc)
            for (int k = 0; k < columnas.size(); ++k) {
                a.suma[size_t(primera + k)] = 0;
                a.cuenta[size_t(primera + k)] = 0;
            }
    };
    const auto lectura = [&] {
        vaciar();
        leerUna(c, iv, potrero, tabla, columnas, primera, soloConPotasio, acc);
    };
    if (!sentencia)
        lectura();
    else if (!sentencia(lectura))
        vaciar();
}

}  // namespace

std::vector<Intervalo> Intervalos(const ParametrosInforme& e)
{
    std::vector<Intervalo> r;
    const int n = std::clamp(e.NumeroPeriodos, 0, 12);
    for (int col = 1; col <= n; ++col) {
        // Three periods give p = 2, 1, 0, so the oldest lands in column 1.
        const int p = n - col;  // 0 = the latest
        r.push_back({e.InicioPeriodo(p), e.FinPeriodo(p)});
    }
    return r;
}

std::vector<Columna> Calcular(db::Connection& c, const ParametrosInforme& e, qint32 potrero, const Sentencia& sentencia)
{
    const std::vector<Intervalo> iv = Intervalos(e);
    std::vector<Acumulado> acc(iv.size());
    if (!iv.empty()) {
        // The blocks 0-3, 4, 5 and 6-15 fill the sixteen rows without overlap. The minerals are a
        // second read of HistoricoDron because their potassium filter must not thin out the
        // nutrition rows.
        leer(c, iv, potrero, QStringLiteral("HistoricoDron"),
             {QStringLiteral("Energia"), QStringLiteral("Proteina"), QStringLiteral("FDN"), QStringLiteral("FDA")}, 0, false,
             acc, sentencia);
        leer(c, iv, potrero, QStringLiteral("Aforos"), {QStringLiteral("Aforo")}, 4, false, acc, sentencia);
        leer(c, iv, potrero, QStringLiteral("Carbono"), {QStringLiteral("Carbono")}, 5, false, acc, sentencia);
        leer(c, iv, potrero, QStringLiteral("HistoricoDron"),
             {QStringLiteral("Potasio"), QStringLiteral("Fosforo"), QStringLiteral("Magnesio"), QStringLiteral("Calcio"),
              QStringLiteral("Cobre"), QStringLiteral("Hierro"), QStringLiteral("Zinc"), QStringLiteral("Manganeso"),
              QStringLiteral("Boro"), QStringLiteral("Azufre")},
             6, true, acc, sentencia);
    }
    std::vector<Columna> r(iv.size());
    for (size_t i = 0; i < iv.size(); ++i)
        for (int f = 0; f < kFilas; ++f)
            r[i][size_t(f)] = acc[i].cuenta[size_t(f)] > 0 ? acc[i].suma[size_t(f)] / double(acc[i].cuenta[size_t(f)]) : 0;
    return r;
}

}  // namespace DronPorTiempo
