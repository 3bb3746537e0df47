#pragma once

#include "core/Progreso.h"
#include "reports/TablaIndicadores.h"

#include <QString>
#include <QStringList>

#include <memory>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The climate reports by time: for each period of the report (columns
// 1..NumeroPeriodos, the oldest first) the average temperature, humidity or
// heat-stress index of the readings taken in each hour of the day (rows 1
// to 24: hours 0 to 23, 0 for an hour without readings) and the period's
// rainfall (row 25), for one logger device or for all of them. Stored in
// InformePorTiempo and written as the page "... por tiempo".
namespace ClimaPorTiempo {

enum class Medida { Temperatura = 1, Humedad = 2, ITH = 3 };

inline constexpr int kPrimeraFila = 1;
inline constexpr int kUltimaFila = 25;
inline constexpr int kFilaLluvia = 25;

// The device the reports are about (0: every device), the last one the
// farmer accepted; it outlives each run.
int Dispositivo();
void FijarDispositivo(int dispositivo);

// One read of the range's readings grouped by period and hour, one of its
// rainfall. All devices weigh every reading, not a mean of each device's
// means. Each read is one statement of the report's trap (its procedure
// "TemperaturaPorTiempo", "HumedadPorTiempo" or "ITHPorTiempo"): retried
// alone, or gone on past with its rows 0; left, the run ends
// (AvisoInforme::Abandonar).
TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, Medida medida,
                          int dispositivo, const Progreso& progreso = {});

// The page body (lines without ends): the heading, the period dates, the
// chart cells, the 24 hours, the period's average of its non-zero hours and
// the rainfall.
QStringList Pagina(const TablaIndicadores& tabla, const ParametrosInforme& estado, Medida medida);

// A value as the page writes it, in the program's one number form: one
// decimal at most, half away from zero ("25", "0.3", "0").
QString Celda(double valor);

// The three families in the report catalogue (8, 1..3), once.
void Instalar();

}  // namespace ClimaPorTiempo

#include <QDate>
#include <QList>

namespace ClimaPorTiempo {

// The devices with readings from `desde` to `hasta` (both days included),
// in the order the file returns them (no sort). Throws db::Error.
QList<int> DispositivosEntre(db::Connection& c, const QDate& desde, const QDate& hasta);

}  // namespace ClimaPorTiempo
