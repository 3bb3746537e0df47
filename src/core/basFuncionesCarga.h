#pragma once

#include <QString>

namespace db {
class Statement;
}

namespace basFunciones {

// Null-safe loading of one column into a property, by the column's type:
// numbers -1 when null, texts and dates "" when null, dates in the short
// form (with the time of day when they have one), yes/no unchanged. A field
// that is missing, or of a kind without a rule (a picture), leaves the
// property as it was; a value the property cannot hold goes to the handler
// (a type mismatch, passed over) and leaves it too.
//
// For column `col` of a statement's current row, the column's kind read as
// a recordset reads it (an expression without a declared type takes its
// value's): how the owners load.
void CargarPropiedad(const db::Statement& st, int col, qint32& destino);
void CargarPropiedad(const db::Statement& st, int col, double& destino);
void CargarPropiedad(const db::Statement& st, int col, bool& destino);
void CargarPropiedad(const db::Statement& st, int col, QString& destino);

}  // namespace basFunciones
