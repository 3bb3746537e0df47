#pragma once

#include <QDate>

#include <array>
#include <vector>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The pasture analyses of a paddock (or of the whole farm) by report
// interval: rows 1 to 16 of InformePorTiempo, one column per interval, the
// oldest first. Rows 1-4 energy, protein, FDN and FDA over every drone
// analysis; row 5 forage (Aforos); row 6 carbon (Carbono); rows 7-16 the ten
// minerals over the analyses whose potassium is not 0. Each value is the
// plain mean of the interval's non-empty values, 0 when there are none.
namespace DronPorTiempo {

inline constexpr int kFilas = 16;

using Columna = std::array<double, kFilas>;  // rows 1..16 at 0..15

struct Intervalo {
    QDate desde;
    QDate hasta;  // both included, compared by day
};

// The report's intervals, column 1 first.
std::vector<Intervalo> Intervalos(const ParametrosInforme& estado);

// One read per source table over the whole period, averaged per interval in
// memory. `potrero` 0: every paddock; else only that IDPotrero (its
// sub-paddocks are other numbers). Throws db::Error.
std::vector<Columna> Calcular(db::Connection& c, const ParametrosInforme& estado, qint32 potrero);

}  // namespace DronPorTiempo
