#pragma once

#include "core/Progreso.h"
#include "reports/TablaIndicadores.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The heat-service-conception report by time: for up to 12 periods ending
// on the report's final date, the heat-detector collars (transmitters and
// their average levels), the average flock of sires and of maiden and adult
// females with their open days, the heats with their detection rates, the
// heats by hour of day, the services, the conceptions, and the conception
// and pregnancy rates. Stored in rows 91 to 152 of InformePorTiempo and
// written as the page "Informe de calor-servicio-concepción".
namespace CelosPorTiempo {

inline constexpr int kPrimeraFila = 91;
inline constexpr int kUltimaFila = 152;

// What one run did, for the benchmark: seconds per stage and rows read per
// table.
struct Medidas {
    std::vector<std::pair<QString, double>> etapas;
    std::vector<std::pair<QString, qint64>> filasLeidas;
};

// Computes every period (columns 1..NumeroPeriodos, the oldest first) into
// a table; fills the state's period values. Reads each source once, then
// works per period in memory; writes Incluidos, TempParto and
// IncluidosDinamicos (the last period computed). Each sire and female counts
// once per period, whatever her windows. `progreso` hears each period; false
// from it stops the run (db::Error 3059). Throws db::Error.
TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                          const Progreso& progreso = {}, Medidas* medidas = nullptr);

// The page body from the table and the column dates: the title, the date
// rows with the "Meta" column, and the 62 indicator rows in their six
// sections. Lines without ends.
QStringList Pagina(const TablaIndicadores& tabla, const ParametrosInforme& estado);
// The same appended line by line, so a page left midway keeps what it wrote.
void Pagina(const TablaIndicadores& tabla, const ParametrosInforme& estado, QStringList& pagina);

// The whole computer: Calcular, the table stored in InformePorTiempo, the
// page body appended to `cuerpo`; answers the table. Throws db::Error.
TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, QStringList& cuerpo,
                         const Progreso& progreso = {}, Medidas* medidas = nullptr);

}  // namespace CelosPorTiempo
