#pragma once

// How the import windows read a row's texts: the animal it names, numbers
// and dates.

#include "capture/import/BuscadorAnimales.h"
#include "core/AtraparErrores.h"

#include <QDate>
#include <QString>

#include <optional>

namespace importacion {

// The whole text is a number as the number reader reads typed text ("42,5"
// and "42.5" are 42.5, "1.234,5" is 1234.5), an exponent allowed; nullopt
// otherwise.
std::optional<double> LeerNumero(const QString& texto);
inline bool EsNumero(const QString& texto) { return LeerNumero(texto).has_value(); }
// A date as the farmer writes it (day first, or year first with four digits,
// or with the month's name; a time after it dropped).
std::optional<QDate> LeerFechaTexto(const QString& texto);
inline bool EsFecha(const QString& texto) { return LeerFechaTexto(texto).has_value(); }

// The animal a row names: by chip when the chip text is not blank (no
// fall-back to the name), else by name. `identificador` is what the log
// lines say: "Microchip X" or "nombre X".
struct AnimalDeFila {
    std::optional<AnimalBuscado> animal;
    bool porChip = false;
    QString identificador;
};
AnimalDeFila BuscarAnimalDeFila(const BuscadorAnimales& b, const QString& nombre, const QString& chip);
// The same in parts, for a run over many rows: the animal without a copy
// (null when none; `porChip` tells which look-up ran), and the identifier
// made only for a row that gets a line.
const AnimalBuscado* AnimalDeLaFila(const BuscadorAnimales& b, const QString& nombre, const QString& chip, bool& porChip);
QString IdentificadorDeFila(const QString& nombre, const QString& chip, bool porChip);

// One statement of a row routine under the routine's trap, at its step:
// retry runs it again; going on past it or leaving leaves the row not wholly
// stored, so `limpia` turns false (the run must not end as a success).
// Answers whether the routine goes on with its next statement.
template <class Paso>
bool PasoDeFila(const QString& procedimiento, const QString& modulo, int paso, bool& limpia, Paso&& p)
{
    const ResultadoPaso r = AtraparErrores(procedimiento, modulo, std::forward<Paso>(p), Trampa(paso));
    if (!r)
        limpia = false;
    return r.siguio();
}

}  // namespace importacion
