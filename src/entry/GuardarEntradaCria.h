#pragma once

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

// The records a birth or a pregnancy check implies besides the grid's row:
// the newborn's animal record with its companions, the dam's treatment for
// an offspring not born alive. They run on the caller's connection and
// transaction and throw db::Error on failure, so one row's writes stand or
// fall together.
namespace GuardarEntradaCria {

// Creates the newborn: Animales row (its number is the insert's key), the
// dam or the embryo transfer's genetic parents, family, the sire from the
// dam's services (MotivoIngreso 1), a calving-0 row for a female, paddock 1,
// the entry "Nacimiento" and the breed composition. `madre` returns the
// genetic dam after a transfer, `padre` the sire used (-1 none). Returns the
// new IDAnimal.
long CrearFichaAnimal(db::Connection& c, const QString& nombre, int sexo, const QDate& nacimiento, long& madre,
                      long& padre, int motivoIngreso);

// Mummified (3) or stillborn (4) offspring: a treatment row of the dam with
// diagnosis 20 or 21; any other state writes nothing.
void CrearCurativaParto(db::Connection& c, int tipoParto, long idMadre, const QDate& fecha);

}  // namespace GuardarEntradaCria
