#pragma once

#include "core/Progreso.h"
#include "reports/PoblacionPorTiempo.h"
#include "reports/TablaIndicadores.h"

#include <QStringList>

#include <memory>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The population report by breed purity: the 88 indicators of the
// population report by time, one column per purity interval of the main
// breed plus the pure breed, all over the dialog's interval (FechaInicial
// to FechaProyeccion); stored in rows 1 to 88 of InformePorTiempo and
// written as the page "Genética de Animales".
namespace GeneticaPoblacion {

inline constexpr int kFilas = 88;
inline constexpr int kMaximoIntervalos = 11;

// Computes the N + 1 columns: one read of RazaAnimales gives each animal its
// column, the selection and the loads are read once for the interval. The
// breeds' read and the entries read are statements of the run's trap
// "GeneticaAnimales" (gone on past, the columns are computed without them).
// Fills the state's period values; writes Incluidos, TempParto and
// IncluidosDinamicos. Throws db::Error (fewer than 1 or more than 11
// intervals too).
TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                          const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

// The page body: the title with the breed names, the purity bounds of the
// columns and the 88 indicator rows in their sections. Lines without ends.
QStringList Pagina(db::Connection& c, const TablaIndicadores& tabla, const ParametrosInforme& estado);

// The whole computer: Calcular, the table stored in InformePorTiempo (a
// statement of the run's trap: gone on past, the page is still written),
// the page body appended to `cuerpo`. Throws db::Error.
TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, QStringList& cuerpo,
                         const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

}  // namespace GeneticaPoblacion
