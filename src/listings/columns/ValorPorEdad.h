#pragma once

#include <QDate>

#include <vector>

namespace db {
class Connection;
}

// Values per head by sex and age band, as the valuation parameters in force
// at a date give them: loaded once per run, looked up in memory.
namespace basListados::inline columnas {

struct BandaValor {
    int edad = 0;       // upper limit of the band, months, inclusive
    double valor = 0;   // per head
    bool hembra = false;
};
using TablaValor = std::vector<BandaValor>;

// The per-head rows (not per kilogram) of the latest parameter date up to
// `fecha`, by sex then age (CargarTablaValorPorEdad). Empty when there is
// none; an empty age, value or sex reads as 0 (male). Throws db::Error.
TablaValor CargarTablaValorPorEdad(db::Connection& c, const QDate& fecha);
// The same into `tabla` (emptied first), where an empty age, value or sex
// cannot be converted: db::Error 94, the rows before it staying in `tabla`.
void CargarTablaValorPorEdad(db::Connection& c, const QDate& fecha, TablaValor& tabla);

// The value of an animal of that sex born on `nacimiento`, at `referencia`
// (ValorPorEdad): the first band of its sex whose limit reaches its age in
// months (days / 30.416), else the highest band of its sex; 0 with no band
// of its sex.
double ValorPorEdad(const QDate& nacimiento, const QDate& referencia, bool hembra, const TablaValor& tabla);

}  // namespace basListados::columnas
