#pragma once

#include "core/Progreso.h"
#include "reports/TablaIndicadores.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The milk and meat reports by breed purity: one column per purity interval
// of the main breed plus the pure breed (ColumnasPureza), all over the
// dialog's interval (FechaInicial to FechaProyeccion): the milk indicators in
// rows 151 to 174, the meat indicators in rows 175 to 254 of
// InformePorTiempo. Each animal has one column or none, so every source is
// read once and each event goes to its animal's column in memory.
namespace ProduccionPureza {

inline constexpr int kMaximoIntervalos = 11;

// What one run did, for the benchmark: seconds per stage and rows read per
// table.
struct Medidas {
    std::vector<std::pair<QString, double>> etapas;
    std::vector<std::pair<QString, qint64>> filasLeidas;
};

// The N + 1 columns of the milk or the meat rows. Without windows in force a
// column takes its included animals, and every row but the adult inventory
// (151) and the exits (244 to 254) only those on the farm on the last day.
// FechasListados keeps the interval; Incluidos, TempParto and
// IncluidosDinamicos are left as the selection drew them. `progreso` hears
// each column done; false from it stops the run (db::Error 3059). Fewer than
// 1 or more than 11 intervals: db::Error. Throws db::Error.
TablaIndicadores CalcularLeche(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                               const Progreso& progreso = {}, Medidas* medidas = nullptr);
TablaIndicadores CalcularCarne(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                               const Progreso& progreso = {}, Medidas* medidas = nullptr);

// The computers of the report engine (5, 3) and (5, 4): the table computed,
// stored in InformePorTiempo and its page body appended to `cuerpo`.
TablaIndicadores GenerarLeche(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                              QStringList& cuerpo, const Progreso& progreso = {}, Medidas* medidas = nullptr);
TablaIndicadores GenerarCarne(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                              QStringList& cuerpo, const Progreso& progreso = {}, Medidas* medidas = nullptr);

}  // namespace ProduccionPureza
