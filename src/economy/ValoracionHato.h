#pragma once

#include "listings/ValorPorEdad.h"

#include <QDate>

#include <utility>
#include <vector>

namespace db {
class Connection;
}

// The flock's value at any date of one run: the stays and every per-head
// valuation table are read once, then each date is valued in memory.
namespace ValoracionHato {

// One animal's stay on the farm as the reports read it (straws out).
struct Cabeza {
    qint32 id = 0;
    QDate entrada, salida;  // an invalid exit: still on the farm
    QDate nacimiento;
    bool hembra = false;
};

class Valoracion {
public:
    // Reads vw_InformePorTiempo and the per-head rows of ParamValor. Throws
    // db::Error.
    explicit Valoracion(db::Connection& c);

    // Held at the end of `fecha`: entered by then and not yet gone (an
    // animal leaves on its exit day).
    static bool Presente(const Cabeza& a, const QDate& fecha);

    // The sum over the animals held at `fecha` of the value of their sex and
    // age in the latest table up to that day; 0 with no table.
    double ValorAl(const QDate& fecha) const;
    double ValorDe(const Cabeza& a, const QDate& fecha) const;

    // True when a table of values is in force at `fecha`.
    bool HayTablaAl(const QDate& fecha) const { return tablaAl(fecha) != nullptr; }
    // False when no per-head value was ever set.
    bool HayValores() const { return !m_tablas.empty(); }
    const std::vector<Cabeza>& cabezas() const { return m_cabezas; }

private:
    const basListados::TablaValor* tablaAl(const QDate& fecha) const;

    std::vector<Cabeza> m_cabezas;
    std::vector<std::pair<QDate, basListados::TablaValor>> m_tablas;  // by parameter day, ascending
};

}  // namespace ValoracionHato
