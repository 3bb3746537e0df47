#pragma once

#include "listings/columns/ValorPorEdad.h"

#include <QDate>
#include <QString>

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
    // Read only for the valuation by category.
    bool reproductor = false;  // a male used as a sire
    QDate destete;
    std::vector<QDate> partos;  // its calvings, ascending
};

class Valoracion {
public:
    // What a run reads besides the stays and the values: the categories and
    // every calving, for the valuation by activity.
    enum class Lectura { Edad, Categorias };

    // Reads the stays (as vw_InformePorTiempo gives them) and the per-head rows of ParamValor (and
    // with Categorias the categories and the calvings). Throws db::Error.
    explicit Valoracion(db::Connection& c, Lectura lectura = Lectura::Edad);
    // The economic report's reading, trapped under `procedimiento` of
    // "frmEconomia": after a failure the handler did not retry, no value is
    // held (each month 0, no table in force) and the report goes on.
    static Valoracion LeerEnInforme(db::Connection& c, Lectura lectura, const QString& procedimiento);

    // Held at the end of `fecha`: entered by then and not yet gone (an
    // animal leaves on its exit day).
    static bool Presente(const Cabeza& a, const QDate& fecha);

    // The sum over the animals held at `fecha` of the value of their sex and
    // age in the latest table up to that day; 0 with no table.
    double ValorAl(const QDate& fecha) const;
    double ValorDe(const Cabeza& a, const QDate& fecha) const;

    // The animal's category at `fecha`: the growth category of its sex whose
    // limit is above its whole months of age (a weaned 1 or 2 becomes 3 or
    // 4), else a female 9 after a calving up to that day or 7, a male 10 when
    // a sire or 8. Needs Lectura::Categorias.
    int CategoriaAl(const Cabeza& a, const QDate& fecha) const;
    // The category by age alone, 0 for an adult (cs_ValorPorEdadActividad's
    // Categoria).
    int CategoriaPorEdad(const Cabeza& a, const QDate& fecha) const;

    // The value at `fecha` of the animals held then whose category is one of
    // `categorias`; 0 for none.
    double ValorAl(const QDate& fecha, const std::vector<int>& categorias) const;

    // True when a table of values is in force at `fecha`.
    bool HayTablaAl(const QDate& fecha) const { return tablaAl(fecha) != nullptr; }
    // False when no per-head value was ever set.
    bool HayValores() const { return !m_tablas.empty(); }
    const std::vector<Cabeza>& cabezas() const { return m_cabezas; }

private:
    Valoracion() = default;
    const basListados::TablaValor* tablaAl(const QDate& fecha) const;

    struct Categoria {
        int id = 0;
        bool hembra = false;
        double maxima = 0;
    };

    std::vector<Cabeza> m_cabezas;
    std::vector<Categoria> m_categorias;  // the growth categories, by limit
    std::vector<std::pair<QDate, basListados::TablaValor>> m_tablas;  // by parameter day, ascending
};

}  // namespace ValoracionHato
