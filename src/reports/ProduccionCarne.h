#pragma once

#include "core/Progreso.h"
#include "reports/PoblacionPorTiempo.h"
#include "reports/SeleccionInformes.h"
#include "reports/TablaIndicadores.h"

#include <QStringList>

#include <memory>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The meat report by time: up to 12 periods ending on the report's final
// date, the meat indicators of each (rows 175 to 254 of InformePorTiempo,
// IndicadoresCarne), written as the page "Producción por tiempo".
namespace ProduccionCarnePorTiempo {

// Every period, the oldest in column 1; fills the state's column dates.
// Reads each source once; writes Incluidos, TempParto and
// IncluidosDinamicos (the last period computed). The weighings, the
// weanings and FechasListados are each a statement of the run's trap
// "ProduccionPorTiempo" (AvisoInforme::Sentencia): gone on past, the
// periods are worked out without that source. `progreso` hears each
// period; false from it stops the run (db::Error 3059). Throws db::Error.
TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                          const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

// Rows 175 to 254 of the whole herd (no criteria of Filtro) for each window
// of `ventanas`, column k for window k; the sources read once, no work
// table or FechasListados written; `progreso` hears
// ReproduccionPorTiempo::Avance after each window. The animated charts'
// weaning and growth series. Throws db::Error.
TablaIndicadores Columnas(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                          const std::vector<SeleccionInformes::Intervalo>& ventanas, const Progreso& progreso = {});
// The same over a whole-herd selection already read (Criterios::Ninguno),
// which several series of one chart share.
TablaIndicadores Columnas(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                          const SeleccionInformes::MotorSeleccion& motor,
                          const std::vector<SeleccionInformes::Intervalo>& ventanas, const Progreso& progreso = {});

// The page body: the title, the first and last days of each period, the
// meat rows. Lines without ends, appended to `pagina` as they are written:
// left at the width, after the title, the page keeps the title.
void Pagina(const TablaIndicadores& tabla, const ParametrosInforme& estado, QStringList& pagina);

// Calcular, the table stored in InformePorTiempo (a statement of the run's
// trap: gone on past, the stored table stays as it was), the page body
// appended.
TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, QStringList& cuerpo,
                         const Progreso& progreso = {}, PoblacionPorTiempo::Medidas* medidas = nullptr);

}  // namespace ProduccionCarnePorTiempo

// The productivity page of milk and meat: one unit of the period per column
// (Periodicidad is not read) and records 97 to 179 of InformeProductividad
// printed as stored, each data row one line; no step computes them yet, so a
// farm shows what its table holds (Null: an empty cell).
namespace ProduccionPorProduc {

// The column dates (PoblacionPorProduc::Columnas, whose columns that cannot
// be laid out go to the handler under the page's name) and the page body,
// whose read of the table is one statement of the page's trap: gone on past,
// each data row is its label alone. Lines without ends, appended to
// `pagina` as they are written.
void Pagina(db::Connection& c, ParametrosInforme& estado, QStringList& pagina);

}  // namespace ProduccionPorProduc
