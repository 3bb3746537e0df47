#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The one reader of the numbers a farmer types: grid cells, boxes and the
// text cells of an import. Numbers the program stores or writes into files
// are read with the C locale where they are read; this is for people.
//
//   - blanks around are dropped: " 12.5 " is 12.5; blanks inside refuse ("12 5");
//   - one separator, "," or ".", is the decimal mark: "12,5" and "12.5" are 12.5;
//   - with both, the last is the decimal mark and the other must group
//     threes: "1.234,5" and "1,234.5" are 1234.5, "1.23,5" is refused;
//     one kind repeated groups threes too ("1.234.567"), else it is refused
//     ("12,5,3");
//   - a leading sign where the caller allows negatives; letters, a second
//     decimal mark and exponents (unless asked for) are refused;
//   - nothing is rounded or cut: a whole-number field refuses "12,5".
namespace LectorNumero {

// What a "," is. Windows whose texts use it only for thousands keep that
// reading; "." is then the only decimal mark.
enum class Coma {
    DecimalOMiles,  // the rules above
    Miles,          // groups threes: "1,500.00", as the milk sales windows show amounts
    Ignorada,       // dropped wherever it is: the scale's lines ("1,5" is 15)
    // An amount: the form a money box or cell shows ("$1,500.00", "(1,500.00)"
    // for a negative one) and the farmer's ("180,50", "1.250,75"). A comma
    // followed by one or two digits at the end, or after a point, is the
    // decimal mark (the points then group threes); any other comma groups
    // threes, with "." the decimal mark.
    Moneda,
};

struct Opciones {
    bool negativos = true;
    bool entero = false;     // a fraction is refused, never rounded away
    bool exponente = false;  // "1e5", "2.5E-3": the numbers a spreadsheet writes
    Coma coma = Coma::DecimalOMiles;
};

enum class Motivo { Ninguno, Vacio, NoEsNumero, NoEsEntero, Negativo };

struct Lectura {
    Motivo motivo = Motivo::Vacio;
    double valor = 0;

    bool valida() const { return motivo == Motivo::Ninguno; }
    bool vacia() const { return motivo == Motivo::Vacio; }
    explicit operator bool() const { return valida(); }
};

Lectura Leer(QStringView texto, const Opciones& o = {});

// The value; nullopt when the text is empty or refused.
std::optional<double> Numero(QStringView texto, const Opciones& o = {});

// Why the text of the cell or box `campo` was refused, in words for the
// farmer ("El valor «4,2,5» de Peso no es un número."); "Falta el valor de
// Peso." for an empty one, whose refusal is the caller's. Empty for a number.
QString Mensaje(const Lectura& l, QStringView texto, const QString& campo);

}  // namespace LectorNumero
