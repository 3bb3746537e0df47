#pragma once

#include <QString>

#include <cstddef>

// The computed names of a user-defined listing table: every name a
// "Calculado" cell may stand under, each with the family that fills it.
// Names compare exactly (letter case, accents and blanks count); a name
// listed twice would be a fault of the table, which the tests check.
namespace personalizado {

enum class Familia {
    Comun,          // shared with the coded listings' calculators (codigo: their number)
    Anotacion,      // the dotted note text
    Raza,           // breed composition of the animal, its sire or its dam
    Leche,          // the lactation figures, each at its own reference date
    UltimoControl,  // the latest milk recording's figures
    Abortos,        // abortions over the animal's life
    Estancia,       // paddock, latest check's findings, body condition
    Gestacion,      // gestation days, conception date, open days
    Pesos,          // weights at mating, of the offspring, gains, adjusted weights
    Secado,         // the projected drying-off date, the reproductive state
    Valor,          // the animal's value by sex and age
    Pedigri,        // ancestors' name, ear tag or registry
    Identificacion, // the animal's own identifiers
    Pendiente,      // not computed yet: "-"
};

// How a shared calculator's answer is shown in a user-defined table when
// the two engines write the same value in different forms.
enum class Forma {
    Tal,         // as the calculator gives it
    FechaAmd,    // "yyyy/mm/dd"
    FechaDMesA,  // "d/mmm/yyyy"
    FechaIso,    // "yyyy-MM-dd"
    ListaDMesA,  // a list of dates, each "d/mmm/yyyy"
};

struct NombreCalculado {
    const char16_t* nombre;
    Familia familia;
    int codigo;  // within the family
    Forma forma = Forma::Tal;
    const char16_t* comun = nullptr;  // Comun: the coded listings' name of the calculator
};

// The whole table, in the order the pass tries it.
const NombreCalculado* NombresCalculados(std::size_t* cuantos);

// The entry of exactly that name; nullptr for a name no family lists.
const NombreCalculado* BuscarNombreCalculado(const QString& nombre);

}  // namespace personalizado
