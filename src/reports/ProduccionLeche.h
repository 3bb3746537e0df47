#pragma once

#include "core/Progreso.h"
#include "reports/SeleccionInformes.h"
#include "reports/TablaIndicadores.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The milk reports: the 24 milk indicators (rows 151 to 174 of
// InformePorTiempo) by period and its page; by calving number over one
// window in ProduccionLechePorParto.
namespace ProduccionLeche {

// What one run did, for the benchmark: seconds per stage and rows read per
// table.
struct Medidas {
    std::vector<std::pair<QString, double>> etapas;
    std::vector<std::pair<QString, qint64>> filasLeidas;
};

// By time: NumeroPeriodos periods ending on FechaFinalInforme, column 1 the
// oldest. Fills the state's column dates and the last period computed;
// FechasListados keeps that period; Incluidos, TempParto and
// IncluidosDinamicos are left as the selection drew them. `progreso` hears
// each period; false from it stops the run (db::Error 3059). Throws
// db::Error.
TablaIndicadores CalcularPorTiempo(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                                   const Progreso& progreso = {}, Medidas* medidas = nullptr);

// Rows 151 to 174 of the whole herd (no criteria of Filtro) for each window
// of `ventanas`, column k for window k; the sources read once, no work
// table or FechasListados written; `progreso` hears
// ReproduccionPorTiempo::Avance after each window. The animated charts'
// milk series. Throws db::Error.
TablaIndicadores Columnas(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                          const std::vector<SeleccionInformes::Intervalo>& ventanas, const Progreso& progreso = {});
// The same over a whole-herd selection already read (Criterios::Ninguno),
// which several series of one chart share.
TablaIndicadores Columnas(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                          const SeleccionInformes::MotorSeleccion& motor,
                          const std::vector<SeleccionInformes::Intervalo>& ventanas, const Progreso& progreso = {});

// The computer of the report engine: the table computed, stored in
// InformePorTiempo and written as its page into `cuerpo`.
TablaIndicadores GenerarPorTiempo(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado,
                                  QStringList& cuerpo, const Progreso& progreso = {}, Medidas* medidas = nullptr);

}  // namespace ProduccionLeche
