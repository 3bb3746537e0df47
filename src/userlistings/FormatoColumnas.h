#pragma once

#include <QDate>
#include <QString>

#include <optional>

// How a user-defined listing shows the plain (stored) value of a column,
// by the column's exact name, and how its cells read back as dates.
namespace personalizado {

// The cell as shown; nullopt leaves it as stored (a name with no display
// rule, or a value its rule cannot read).
std::optional<QString> FormatearColumna(const QString& nombre, const QString& valor);

// A two-way column (a sex, present, active, straw) holds its value as a
// 16-bit whole number: for a number beyond that range, the text its first
// branch shows once the failure is passed over; nullopt otherwise.
std::optional<QString> PrimeraRamaSiDesborda(const QString& nombre, const QString& valor);

// A cell read as a date, from any form the listings write: "d/mm/yyyy",
// "d/mm/yy", "yyyy/mm/dd", "yyyy-mm-dd" (a time of day after it ignored) and
// "d/mmm/yyyy" with the Spanish month abbreviations ("29/jul/2024").
QDate FechaCelda(const QString& texto);

// "d/mmm/yyyy" with the Spanish month abbreviations.
QString DiaMesAnio(const QDate& fecha);

}  // namespace personalizado
