#pragma once

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

// The analysis trees of the group's results: reproduction, milk and meat,
// each box the group's median ("medianas", column Valor) or sum
// ("sumatorias", column Sumatoria) of its whole-range "_0" row, over the
// 365 days before the comparison's cut-off date. A box whose value is
// missing or does not read as a number is left out, and a working value it
// would set keeps what it had.
namespace ArbolesWeb {

enum class Arbol { Reproduccion, Leche, Carne };

// The page's text. Throws db::Error.
QString Pagina(db::Connection& c, Arbol arbol, bool medianas);

// The page written over `ruta`; false with `error` after a failure (the
// old page stays).
bool Imprimir(db::Connection& c, Arbol arbol, bool medianas, const QString& ruta, QString* error = nullptr);

// "Whole" conversions go to the even neighbour on halves, with no 16-bit
// limit: 6.5 is 6, 7.5 is 8.
double Entero(double x);

}  // namespace ArbolesWeb
