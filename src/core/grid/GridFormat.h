#pragma once

#include "core/db/Values.h"

#include <QString>
#include <QVariant>

// How grid cells show their values. (Measures in twips: core/grid/Twips.h.)
namespace GridFormat {

// The text of a cell. With a number format ("dd-MMM-yyyy", "yyyy-MM-dd",
// "Currency", "#0.###", ...) dates and numbers go through the program's
// Format (Spanish month abbreviations); without one a date shows as
// dd/MM/yyyy (with the time when there is one), a yes/no as "Sí"/"No",
// a number with "." for decimals.
QString formatValue(const QVariant& value, const QString& numberFormat, db::ColumnType type);

// The loose comparison of value lists: numbers by value whatever their type
// (the text "5" matches 5, true matches -1), texts without regard to case.
bool sameValue(const QVariant& a, const QVariant& b);

}  // namespace GridFormat
