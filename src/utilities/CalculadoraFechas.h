#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

// The date calculator's sums: days added to and taken from a date, the days
// between two dates, and the lambing or service date from the gestation.
namespace CalculadoraFechas {

// Sheep and goats carry about 150 days; used when the farm has no setting.
inline constexpr int kDiasGestacionPorDefecto = 150;

// The gestation box's starting text: the farm's DiasGestacion as stored,
// else "150" (also without a farm).
QString DiasGestacionInicial(db::Connection* c);

// A day count as typed; nullopt when empty or not a number.
std::optional<double> Dias(const QString& texto);

// Whether a day-count box keeps its text on leaving it.
bool TextoValido(const QString& texto);

// `fecha` moved by the typed count (whole and partial days: the date part of
// the result, so -1.5 is two days back); `hoy` for an empty or bad count.
QDate Sumar(const QDate& fecha, const QString& dias, const QDate& hoy);
QDate Restar(const QDate& fecha, const QString& dias, const QDate& hoy);

// Days from one date to the other, without sign.
qint64 Diferencia(const QDate& inicial, const QDate& final_);

}  // namespace CalculadoraFechas
