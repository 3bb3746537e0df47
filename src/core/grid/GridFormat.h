#pragma once

#include "core/db/Values.h"

#include <QString>
#include <QVariant>

// How grid cells show their values, and the one twips-to-pixels rule of the
// grid's measures.
namespace GridFormat {

// Twips (1/1440 inch) as pixels at the primary screen's logical resolution
// (96 dpi when there is no screen).
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);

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
