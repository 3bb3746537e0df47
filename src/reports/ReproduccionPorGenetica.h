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

// The reproduction report by breed purity: rows 89 to 150 of InformePorTiempo
// (not 137), one column per purity interval of the main breed plus the pure
// breed, all over the dialog's interval (FechaInicial to FechaProyeccion);
// written as the page "Reproducción por Raza".
namespace ReproduccionPorGenetica {

inline constexpr int kMaximoIntervalos = 11;

// Computes the N + 1 columns: one read of RazaAnimales gives each animal its
// column; the selection is built once for the interval (the farm stays when
// no group, paddock or calving criterion is in force) and every event source
// is read once, then each column is computed in memory from its animals'
// windows. The breeds' read and each source's are statements of the run's
// trap (gone on past, the columns are computed without that source). Fills
// the state's period values; writes Incluidos, TempParto and
// IncluidosDinamicos. Throws db::Error (fewer than 1 or more than 11
// intervals too).
TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                          const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

// The page body: the purity frame's title and header rows, then the 61
// indicator rows in their sections (row 137 is never shown). Lines without
// ends. Throws db::Error.
QStringList Pagina(db::Connection& c, const TablaIndicadores& tabla, const ParametrosInforme& estado);

// The whole computer: Calcular, the table stored in InformePorTiempo (a
// statement of the run's trap: gone on past, the page is still written),
// the page body appended to `cuerpo`. Any other failure goes to the central
// handler under "ReproduccionPorTiempo" and ends the run without its table.
TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, QStringList& cuerpo,
                         const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

}  // namespace ReproduccionPorGenetica
