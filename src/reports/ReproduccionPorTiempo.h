#pragma once

#include "core/AtraparErrores.h"
#include "core/Progreso.h"
#include "reports/PoblacionPorTiempo.h"
#include "reports/SeleccionInformes.h"
#include "reports/TablaIndicadores.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The reproduction report by time: one column per period ending on the
// report's final date, the oldest first; rows 89 to 150 of InformePorTiempo
// computed by FilasReproduccion and written as the page "Reproducción por
// tiempo". The report by calving number is ReproduccionPorParto.
namespace ReproduccionPorTiempo {

// The progress after `hechas` of `n` columns: each column adds 100 / n to
// the last value, rounded (halves to even); from 90 on the bar is full (100),
// and the progress window closes. The reports by time, by calving number, by
// purity and of the milk market all step their bar so; `hechas` may pass
// `n` (the purity runs have n + 1 columns). No column: 100.
int Avance(int hechas, int n);

// The animated series' bar after `hechas` of their windows: each window adds
// 100 over the number of distinct end dates among them, so two windows that
// share an end date take a step each.
int AvanceSerie(int hechas, const std::vector<SeleccionInformes::Intervalo>& ventanas);

// Computes every period into a table (columns 1..NumeroPeriodos); fills the
// state's column dates. Reads each source once, each read a statement of
// the run's trap (a source gone on past has no rows); writes Incluidos,
// TempParto and IncluidosDinamicos (the oldest period). Throws db::Error.
TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                          const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

// Rows 89 to 150 of the whole herd (no criteria of Filtro) for each window
// of `ventanas`, column k for window k; the sources read once, no work
// table written; `progreso` hears Avance after each window. The animated charts' reproduction series. Throws db::Error.
TablaIndicadores Columnas(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                          const std::vector<SeleccionInformes::Intervalo>& ventanas, const Progreso& progreso = {});
// The same over a whole-herd selection already read (Criterios::Ninguno),
// which several series of one chart share.
TablaIndicadores Columnas(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                          const SeleccionInformes::MotorSeleccion& motor,
                          const std::vector<SeleccionInformes::Intervalo>& ventanas, const Progreso& progreso = {});

// The page body: the title, the rows of period starts and ends with their
// "Meta" column, and the indicator rows, appended line by line (lines
// without ends), so a page left midway keeps what it wrote.
void Pagina(const TablaIndicadores& tabla, const ParametrosInforme& estado, QStringList& pagina);

// The whole computer: Calcular, the table stored (a statement of the run's
// trap: gone on past, the page is still written), the page appended.
TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, QStringList& cuerpo,
                         const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

// A failure of a run goes to the central handler under the run's own name
// and ends the run without its table (thrown on as 3021, so no second
// message is shown; a report's dispatcher still closes its page); the
// answer "retry" runs it again.
template <class Paso>
auto AtraparCorrida(const QString& nombre, Paso&& paso) -> decltype(paso())
{
    std::optional<decltype(paso())> hecho;
    Trampa trampa;
    trampa.antes = [](const db::Error& e) {
        if (e.number == ControlErrores::Err::SinRegistroActual)
            throw;
    };
    const ResultadoPaso r = AtraparErrores(nombre, QStringLiteral("basInformes"), [&] { hecho.emplace(paso()); }, trampa);
    if (!r)
        throw db::Error(ControlErrores::Err::SinRegistroActual, r.descripcion);
    return std::move(*hecho);
}

}  // namespace ReproduccionPorTiempo
