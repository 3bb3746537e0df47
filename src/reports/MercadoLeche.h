#pragma once

#include "core/Progreso.h"
#include "reports/TablaIndicadores.h"

#include <QStringList>

#include <memory>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The milk-market report by time: per period column the median of each of
// the 24 invoice figures of Mercado (rows 175 to 198 of InformePorTiempo)
// over the invoices dated in the period, both days in.
namespace MercadoLeche {

inline constexpr int kPrimeraFila = 175;
inline constexpr int kUltimaFila = 198;

// The invoice columns of rows 175 to 198, in row order.
inline constexpr const char* kColumnas[] = {
    "PrecioBase",  "LitrosLeche",    "BonifVolumen",   "PtgeProteina",    "BonifProteina",   "PtgeGrasa",
    "BonifGrasa",  "SolidosTotale",  "BonifSolidos",   "UFC",             "BonifUFC",        "CCSS",
    "BonifCCSS",   "Reductasa",      "BonifReductasa", "Temperatura",     "BonifTemperatura", "FrecRecoleccion",
    "BonifFrecRecol", "BonifOtros",  "LitrosCuota",    "PrecioCuota",     "PrecioTotal",     "PromedioTotal"};

// The medians, rounded to two decimals ("0.00"); a null figure goes to the
// central handler and, gone on from, is left out of its median; a period
// without values gets 0. Fills the state's column
// dates; FechasListados keeps the oldest period. The invoices' read and the
// FechasListados write are each one statement of the run's trap
// ("ProduccionPorTiempo"): retried alone, or gone on past as no invoice and
// no write; left, the run ends (AvisoInforme::Abandonar). `progreso` hears
// each period; false from it stops the run (db::Error 3059).
TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                          const Progreso& progreso = {});

// The computer of the report engine (6, 1): Calcular, the cells stored in
// InformePorTiempo (columns above n keep theirs; one statement of the run's
// trap, gone on past as not stored) and the milk-sales page appended to
// `cuerpo`.
void Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, QStringList& cuerpo,
             const Progreso& progreso = {});

}  // namespace MercadoLeche
