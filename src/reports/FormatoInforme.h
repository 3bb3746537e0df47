#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// How the report pages write numbers and dates.
namespace FormatoInforme {

// The shortest decimal text with at most 15 significant digits and "." as
// the decimal point: 65 / 3 is "21.6666666666667", 13 is "13".
QString TextoNumero(double valor);

// A value in a pattern of the form "#.#" or "#.##": integer digits without
// leading zeros, the decimal point always, then at most that many decimals
// without trailing zeros, rounded half away from zero. 0 is ".", 7 "7.",
// 0.46 ".5" ("#.##": ".46"), -1.5 "-1.5". A null value gives "".
QString Patron(const QVariant& valor, int decimales);

// Rounded half away from zero to `decimales` places (the "0.00" pattern's
// value).
double Redondear(double valor, int decimales);

// "05-mar-2024": the header's dates.
QString FechaDiaMes(const QDate& fecha);
// "mar-05-2024": the column heads of the reports by time.
QString FechaMesDia(const QDate& fecha);

}  // namespace FormatoInforme
