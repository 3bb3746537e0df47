#pragma once

#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace db {
class Connection;
}

// Program-wide state of the animal entity and its windows, all on the one
// GUI thread (the last writer wins).
//
// The pending breed composition: the breed window, the check of an animal's
// breed slots and the birth import leave one composition here; the next save
// of the animal it was written for stores it and empties it. It is data, not
// SQL text: it names its animal (by number, or by name while the animal has
// no number yet), so it can never land on another animal, and it is written
// with bound values.
struct ComposicionRaza {
    double IDAnimal = -1;        // -1: an animal not stored yet (see NombreAnimal)
    QString NombreAnimal;        // the name it was written for
    std::array<double, 4> IDRaza{0, 0, 0, 0};  // 0: empty slot
    std::array<double, 4> Num{0, 0, 0, 0};
    std::array<double, 4> Den{0, 0, 0, 0};

    // Whether the composition was written for this animal: same number, or
    // both unnumbered and the same name (letter case ignored).
    bool EsDe(double idAnimal, const QString& nombreAnimal) const;
};

namespace basAnimales {

// True while the animal on hand is a new one (not stored yet).
inline bool AnimalNuevo = true;

// The pending composition (empty: nothing pending).
inline std::optional<ComposicionRaza> SentenciaRazaPendiente;

// Composition text of the animal or parent the animal window works on.
inline QString TextoRazaActual;

// The composition text the breed window hands back on acceptance (the
// animal window's strRazaN); a cancelled breed window leaves it as it was.
inline QString strRazaN;

// The exits and re-entries window works for the animal record window;
// its mode: 1 exits, 2 re-entries.
inline bool DesdeFichaAnimal = false;
inline int ModoVentanaEntradas = 0;

// The animal record window holds unsaved changes / a chip was read for it.
inline bool FichaAnimalModificada = false;
inline bool MicrochipCapturado = false;

// Writes the animal's RazaAnimales row (one row per animal: updated when it
// exists, added otherwise), stamping Modificado. Throws db::Error.
void EscribirComposicion(db::Connection& conexion, double idAnimal, const ComposicionRaza& c);

// Whole percentage of a fraction with halves to the even neighbour
// (1/8 -> 12, 3/8 -> 38, 5/8 -> 62). Throws db::Error 11 for a zero
// denominator and 6 beyond the 16-bit range.
int PorcentajeEntero(double num, double den);

}  // namespace basAnimales
