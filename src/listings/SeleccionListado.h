#pragma once

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace db {
class Connection;
}

// Which animals a coded listing keeps. The saved criteria of Filtro are
// judged in memory over the listing's animals, with each per-animal value
// read for the whole flock in one statement, and Incluidos is written once.
namespace basListados {

// Subsystem keys of the criteria (the criteria wizard's first five tabs).
inline const QString kPoblacion = QStringLiteral("Poblacion");
inline const QString kReproduccion = QStringLiteral("Reproduccion");
inline const QString kProduccion = QStringLiteral("Produccion");
inline const QString kPraderas = QStringLiteral("Praderas");
inline const QString kOrigenDestino = QStringLiteral("OrigenDestino");

// A quantitative criterion's test, read from its first one or two Filtro
// values in text order ("<b", "=n", ">a"; a second row after "<" makes a
// range whatever its first character).
struct PruebaCuantitativa {
    enum Variante { Menor, Rango, Igual, Mayor } variante = Mayor;
    double a = 0;   // lower bound or value
    double b = 0;   // upper bound
    bool valida = true;  // false: a bound was no number; no animal passes
    // Whether a value passes. No value reads as -1 and passes only a
    // less-than test, and only where the criterion allows it.
    bool pasa(std::optional<double> valor, bool faltaPasaMenor) const;
};
PruebaCuantitativa LeerPrueba(const QStringList& valoresOrdenados);

// Rebuilds Incluidos (GenerarSeleccionados). Without criteria to judge
// (verFiltro false) every animal of the farm; otherwise one row per row of
// Personalizado whose animal passes every criterion present. False after a
// failure (reported).
bool GenerarSeleccionados(const std::shared_ptr<db::Connection>& c, bool verFiltro);

// Keeps in Personalizado only the rows whose animal is in Incluidos, in one
// statement (FiltrarPersonalizado). A table without Animal is left whole.
bool FiltrarPersonalizado(const std::shared_ptr<db::Connection>& c);

// Whether the work table has the animal column the selection needs.
bool TieneColumnaAnimal(db::Connection& c);

}  // namespace basListados
