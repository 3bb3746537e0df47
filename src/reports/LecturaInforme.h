#pragma once

#include <QDate>

struct sqlite3_stmt;

// Reading the columns of one report read without a QVariant per cell.
namespace LecturaInforme {

// The calendar day of a date column (a stored time of day is ignored); an
// invalid QDate for null or unreadable text.
QDate Fecha(sqlite3_stmt* st, int columna);
// A yes/no or sex column: -1 null, 0 false, 1 true.
int SiNo(sqlite3_stmt* st, int columna);

}  // namespace LecturaInforme
