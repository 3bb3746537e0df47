#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Connection;
}

// Cell and row helpers of the listing pages, and the body of their totals
// table. Every text that comes from data leaves here escaped for the page.
namespace basListados::inline camino { enum class ReglasTotales; }

namespace basListados::inline paginas {

// Entry and exit reason names; empty for no id or no row.
QString MotivoIngreso(db::Connection& c, const QVariant& id);
QString MotivoSalida(db::Connection& c, const QVariant& id);

// The value as a number; 0 for no value or a text that is no number.
double Valido0(const QVariant& valor);

// An HTML cell's text, never empty: "&nbsp;" for no value or an empty text,
// a date as "d-mmm-yyyy", anything else as its text, escaped.
QString TextoHtm(const QVariant& valor);

// A value for a window or a cell: "" for no value, booleans and other
// kinds; numbers and texts as they stand; dates "d-mmm-yyyy".
QString TextoControl(const QVariant& valor);
// The same for a value of a column declared `tipoDeclarado` (a column's
// type travels beside its value): currency ("CURRENCY" or "MONEY") as
// "$###,###,##0".
QString TextoControl(const QVariant& valor, QStringView tipoDeclarado);

// The hover attributes of a clickable head cell (they begin with a blank).
QString AtributosFilaListado();

// The rows of the totals table from Totales (ArmarTotales): a label cell
// for each of the seven rows and one cell per column from the second on;
// lines end in CR LF. Empty when Totales has no row or cannot be read.
QString ArmarTotales(db::Connection& c);
// The same without the named columns (any case), which the page leaves off.
QString ArmarTotales(db::Connection& c, const QStringList& omitidas);
// The same for totals filled by other rules than the coded listings': a
// column is an amount or a date as those rules took it (TipoCampo), so a
// quantity's mean is no amount.
QString ArmarTotales(db::Connection& c, const QStringList& omitidas, ReglasTotales reglas);

}  // namespace basListados::paginas
