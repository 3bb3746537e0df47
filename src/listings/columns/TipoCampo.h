#pragma once

#include <QString>

// The type of a column of the farmer's own listings and reports by its name
// (their work table holds every column as text): the catalogue of the names
// their fields and computations give, each compared exactly (letter case,
// blanks and accents count). Beside TipoColumna, the coded listings' own.
namespace basListados::inline columnas {

// 1 yes/no, 3 integer, 4 long, 5 currency, 7 double, 8 date, else 10 text.
int TipoCampo(const QString& nombre);

}  // namespace basListados::columnas
