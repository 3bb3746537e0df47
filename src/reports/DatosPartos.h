#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the births criteria dialog ("Datos Partos") checks and stores: the
// movements' first date, the projection date and which calving numbers the
// report shows (above a number, below a number, or exactly one).
namespace DatosPartos {

// A report by calving number keeps one column per calving number, at most
// as many as the indicator tables hold.
inline constexpr int kMaximoColumnas = 12;

struct Entrada {
    QDate inicial;     // "Fecha Inicial para movimientos"
    QDate proyeccion;  // "Fecha Proyección"
    QString mayor;     // "Parto mayor a"
    QString menor;     // "Parto menor a"
    QString igual;     // "Parto igual a"
};

// The calving numbers of the columns: desde .. desde + columnas - 1.
struct Rango {
    int desde = 0;
    int columnas = 0;
};

// A box's text reads as a number (blanks around it allowed; an empty box
// does not).
bool EsNumero(const QString& texto);

// One line per failed check, in the dialog's order; empty when valid. Past
// the dialog's own four checks, a range wider than kMaximoColumnas is
// refused (kRangoAncho); a range of no calving number, or one that starts
// below calving 1, passes.
QStringList Validar(const Entrada& e, const QDate& hoy);
inline const QString kRangoAncho = QStringLiteral("- Los números de parto no pueden abarcar más de 12 partos");

// The range of valid entries: first = "mayor a" + 1 (1 when empty), last =
// "menor a" - 1 (10 when empty), each rounded halves to even; "igual a"
// gives one column of its own number. Each number is converted to a 16-bit
// whole number in a statement of its own run through `paso` (the dialog's
// trap; false when its handler says to leave), in acceptance's order: the
// first, the last, then the equal-to number, which becomes both; a number
// that does not fit is an overflow (db::Error 6). Gone on past, a number
// keeps what it held, 0 at the start. Nothing once `paso` has left.
using Paso = std::function<bool(const std::function<void()>&)>;
std::optional<Rango> Calcular(const Entrada& e, const Paso& paso);

// The calving-number criterion of a column, as Filtro keeps it: "=3".
QString ValorCriterio(int parto);

}  // namespace DatosPartos
