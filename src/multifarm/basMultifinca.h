#pragma once

#include "core/Progreso.h"

#include <QDate>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class ValoresMultifinca;

namespace db {
class Connection;
}

// The multi-farm indicator run: the farm's last twelve months as
// comparable figures, left in MultifincaAciento for the upload.
namespace basMultifinca {

// What one run did, for the benchmark: seconds per stage, rows read per
// table and rows stored.
struct Medidas {
    std::vector<std::pair<QString, double>> etapas;
    std::vector<std::pair<QString, qint64>> filasLeidas;
    qint64 filas = 0;
};

// Every family's rows for a run on `hoy`: the whole-range rows first, then
// each family's periods. Reads each source once. Throws db::Error.
ValoresMultifinca Calcular(const std::shared_ptr<db::Connection>& c, const QDate& hoy, const Progreso& progreso = {},
                           Medidas* medidas = nullptr);

// Calcular on the program's today, then its rows replace the table's in
// one transaction, with the report engine's work tables as the run's last
// period (the oldest) leaves them: Incluidos and TempParto from the report
// criteria, FechasListados that period; the shared period settings and
// state (ParametrosInforme::actual) are left so too. `progreso` hears 5,
// then 8 to 88 a period, 91 to 93 and 100. False with the reason in
// `error` when anything failed: the previous run's rows stay, and the
// upload then sends no chapters.
bool GenerarMultifinca(const std::shared_ptr<db::Connection>& c, QString* error = nullptr,
                       const Progreso& progreso = {}, Medidas* medidas = nullptr);

}  // namespace basMultifinca
