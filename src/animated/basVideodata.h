#pragma once

#include "core/Progreso.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// A further indicator of the chart (any but the main one) and how many
// units of the period unit its windows lie after the main indicator's.
class CIndicadorVideoData {
public:
    int CodigoIndicador = 0;
    int Retardo = 0;
};

// The animated chart's data: one row of InformacionVideoData per period and
// indicator, written by one generation.
namespace basVideodata {

// The wizard's unit words and the interval codes the dates step by.
// The routine a family's series calculator traps its failures under.
QString ProcedimientoSerie(int familia);
QString CodigoUnidad(const QString& palabra);  // "dias" → "d", "semanas" → "ww", "meses" → "m", "años" → "yyyy"

// One period of the chart: its place (1 the oldest) and its window.
struct Periodo {
    int numero = 0;
    QDate inicio, fin;
    bool operator==(const Periodo&) const = default;
};

// The N periods ending on `fin`, newest first: period N − i ends on `fin`
// moved back i × L units and starts one unit before its end, plus a day.
// Each window is one unit long whatever L.
std::vector<Periodo> Periodos(const QDate& fin, int periodos, int longitud, const QString& unidad);

struct Peticion {
    QDate fin;
    int periodos = 0;
    int longitud = 1;
    QString unidad = QStringLiteral("m");
    int principal = 0;
    std::vector<CIndicadorVideoData> otros;
    int familia = 0;
};

struct Resultado {
    int fechasFinales = 0;  // distinct end dates once the delayed rows moved
    int maximoBarra = 100;  // 100 per calculator run
    int calculadores = 0;
};

// The generation, in one transaction: the table emptied, the period rows
// written, the delayed indicators' rows moved later, every row computed
// over its own window by the family's calculators, the moved rows given
// the main indicator's dates again. The milk and growth calculators leave
// their last window in FechasListados. `progreso` hears 0 to maximoBarra.
// A failure rolls everything back and throws db::Error.
Resultado GenerarVideodata(const std::shared_ptr<db::Connection>& c, const Peticion& p, const Progreso& progreso = {});

// The same with a failure reported through the central handler: no value
// then (the caller opens no player).
std::optional<Resultado> Generar(const std::shared_ptr<db::Connection>& c, const Peticion& p,
                                 const Progreso& progreso = {});

// The axis of each chosen indicator, "k" + code: true the primary, false the
// secondary. The wizard fills it, the player reads it.
QHash<QString, bool>& Ejes();
// The end-date count of the last generation.
int FechasFinales();

}  // namespace basVideodata
