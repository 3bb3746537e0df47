#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

// How the simulator pages read their texts as numbers and write numbers
// back. A page is the simulator's only data, so what a step writes is what
// a later step reads: every reading here accepts what the writings give.
namespace LecturaSimulador {

// The number the text begins with: blanks, tabs and line feeds count for
// nothing wherever they stand ("1 2" is 12), "." is the only point, an
// exponent may follow ("E" or "D"), "&H"/"&O" lead a hexadecimal or octal
// whole number, and "," ends the number ("3,5" is 3). 0 without a number.
double NumeroInicial(QStringView texto);

// The whole text a number as the program's number reader takes it: "10,5"
// and "10.5" alike, grouped either way ("1.234,5", "1,234.5", the pages'
// own "4,375."), an exponent allowed; nullopt for the empty text and
// anything else.
std::optional<double> NumeroEstricto(QStringView texto);

// A box or label as the chains read it: the whole text when it is a number
// (NumeroEstricto), else the number it begins with (NumeroInicial), so
// "12.5kg" is still 12.5 and a word 0.
double Numero(QStringView texto);

// A value in a pattern of "#", "0", "." and ",": rounded half away from
// zero at the last decimal mark, the whole part always complete ("##" with
// 0 is "", "#0.##" with 3 is "3.", "#.0" with 0.25 is ".3", "##,###." with
// 1234.5 is "1,235."). A value that is no finite number (a division by
// zero, an overflow) gives the empty text.
QString Patron(double valor, QStringView patron);

// Up to 15 significant digits, no grouping, no point after a whole value
// ("0.5", "10"); "" for a value that is no finite number.
QString TextoPlano(double valor);

// Rounded half to even ("2.5" is 2), as a whole number; "" when no finite
// number.
QString TextoEntero(double valor);

// "5-mar-2024": the day without its leading zero, the program's month
// table.
QString TextoFecha(const QDate& fecha);
// The check and the conversion of a page's date box are this one reading
// (the date box's own); invalid when the text is no date.
QDate LeerFecha(const QString& texto);

}  // namespace LecturaSimulador
