#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

// Reading and writing cell values the way the entry rules count them.
namespace ReglasEntradaUtil {

// A cell's number: typed text as the number reader reads it; for a text
// that is no number, the number it begins with ("." decimal, blanks
// skipped), 0 when none.
double Val(const QVariant& v);
// The whole text is a number, as the number reader reads it.
bool EsNumerico(const QVariant& v);
// Empty cell: null or blank text. `Vacio::Texto` counts only a null or an
// empty text, for the cells whose rule takes a text of blanks as typed.
enum class Vacio { Blanco, Texto };
bool EsVacio(const QVariant& v, Vacio regla = Vacio::Blanco);
// A date held or typed in the cell; nullopt when it is none.
std::optional<QDate> Fecha(const QVariant& v);

// The zero date the look-ups answer when they find nothing.
QDate FechaCero();
bool EsFechaCero(const QDate& d);

// Whole calendar days from `desde` to `hasta` (negative when earlier).
int Dias(const QDate& desde, const QDate& hasta);

// Body condition rounded to quarter points (3.3 -> 3.25, 3.38 -> 3.5).
double RedondeoCuarto(double v);
// "#.###": no leading zero, always a point (0.25 ".25", 2 "2.", -0.25 "-.25").
QString FormatoNumeral(double v);
// "dd-MMM-yyyy", "yyyy-MMM-dd" and the medium date form of the program.
QString FormatoDiaMes(const QDate& d);
QString FormatoAnioMes(const QDate& d);
QString FormatoMedio(const QDate& d);
// A number as the messages show it ("3.5", "12").
QString Numero(double v);

}  // namespace ReglasEntradaUtil
