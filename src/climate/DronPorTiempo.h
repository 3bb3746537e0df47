#pragma once

#include <QDate>

#include <array>
#include <functional>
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

// Runs one read as a statement of the caller's trap: true when it ran,
// false when told to go on past it.
using Sentencia = std::function<bool(const std::function<void()>& lectura)>;

// One read per source over the whole period (nutrition, forage, carbon,
// minerals), averaged per interval in memory. `potrero` 0: every paddock;
// else only that IDPotrero (its sub-paddocks are other numbers). Each read
// runs under `sentencia`; gone on past, its rows are as no record. Without
// one, a failure throws db::Error.
std::vector<Columna> Calcular(db::Connection& c, const ParametrosInforme& estado, qint32 potrero,
                              const Sentencia& sentencia = {});

}  // namespace DronPorTiempo
