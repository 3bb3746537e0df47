#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// How the report pages write numbers and dates.
namespace FormatoInforme {

// The shortest decimal text with at most 15 significant digits and "." as
// the decimal point: 65 / 3 is "21.6666666666667", 13 is "13".
QString TextoNumero(double valor);

// A value in a pattern of the form "#.", "#.#" or "#.##": the integer digits
// ("0" when there are none), then the point and at most that many decimals
// without trailing zeros, rounded half away from zero; a whole number has no
// point. 0 is "0", 7 "7", 0.46 "0.5" ("#.##": "0.46"), -1.5 "-1.5". A null
// value gives "".
QString Patron(const QVariant& valor, int decimales);

// A value in a number pattern of the pages: "0" a digit always written, "#"
// a digit written only when significant, "." the decimal point, "," in the
// integer part groups thousands. Rounded half away from zero to the
// pattern's decimals; decimal "#" positions that would hold trailing zeros
// are dropped, and the point with them when no decimal is left. A pattern
// with a point writes "0" for an empty integer part. "#0.##": 0 is "0", 2
// "2"; "###.##": 0.85 "0.85"; "#.00": 0.5 "0.50"; "###,###,###,###": 0 is
// "", 1234.6 "1,235". A null value gives "".
QString PatronNumerico(const QVariant& valor, QStringView patron);

// Rounded half away from zero to `decimales` places (the "0.00" pattern's
// value).
double Redondear(double valor, int decimales);

// The number in a text as QString::toDouble reads it (the same value and
// the same *ok), a plain decimal such as "-12.5" without its general reader:
// the pages read back many numbers they wrote.
double LeerCifra(const QString& texto, bool* ok);

// "05-mar-2024": the header's dates.
QString FechaDiaMes(const QDate& fecha);
// "mar-05-2024": the column heads of the reports by time.
QString FechaMesDia(const QDate& fecha);
// FechaMesDia read back (the page events take a column's date from its
// header); an invalid date for any other text.
QDate LeerFechaMesDia(const QString& texto);

}  // namespace FormatoInforme
