#pragma once

#include <QString>

#include <utility>
#include <vector>

// Types of listing columns. The work table Personalizado holds every column
// as text, so the totals and the totals section learn a column's kind from
// its name; Totales takes its SQL types from the source view's fields.
// The numbers are the DAO field-type numbers the rest of the program uses.
namespace basListados::inline columnas {

enum TipoDao : int {
    kSiNo = 1,
    kByte = 2,
    kEntero = 3,
    kLargo = 4,
    kMoneda = 5,
    kSimple = 6,
    kDoble = 7,
    kFecha = 8,
    kTexto = 10,
    kMemo = 12,
};

// The type of a listing column by its name (1, 3, 4, 5, 7, 8 or 10); names
// are matched whole, letters without regard to case; every other name is 10.
int TipoColumna(const QString& nombre);

// While one lives, TipoColumna gives its types for its names (matched as
// the table's are): a listing whose own rules type a column otherwise,
// for the length of its run. Made on the user-interface thread before the
// run's work starts.
class TiposPropios {
public:
    explicit TiposPropios(const std::vector<std::pair<QString, int>>& tipos);
    ~TiposPropios();
    TiposPropios(const TiposPropios&) = delete;
    TiposPropios& operator=(const TiposPropios&) = delete;
};

// Whether a DAO type holds numbers (byte, integer, long, currency, single,
// double and the wider kinds a declaration gives): the columns whose cells
// the totals sum and the workbook writes as numbers.
bool EsTipoNumerico(int tipoDao);

// The text that follows a bracketed column name in Totales' CREATE TABLE:
// a blank and the type word, or the lone blank for a type without one.
QString TipoColumnaSQL(int tipoDao);

// The DAO type of a column declared in the farm file ("INTEGER", "REAL",
// "DATETIME", ...); 0 when the declaration says nothing (an expression).
int TipoDaoDeclarado(const QString& declaracion);

}  // namespace basListados::columnas
