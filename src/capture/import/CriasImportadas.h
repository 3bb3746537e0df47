#pragma once

// The newborns of an imported birth: the sire from the dam's services, and
// each offspring made an animal through the one birth path, or recorded as
// the dam's stillbirth when it has no name.

#include "capture/import/CargaElectronica.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

namespace importacion {

// The import's own sire rule, beside the entry grid's: the dam's latest
// service strictly inside (birth - 165 days, birth), unless a birth of hers
// lies between it and this one. 0 when none. Asks nothing.
long BuscarPadre(db::Connection& c, long madre, const QDate& nacimiento);

// One offspring: a new animal (its number from the insert) with the sire
// given (0 = none) and its first records, weighed when `peso` is not 0; a
// name already taken gets "++" and a line. A name of blanks is a stillborn
// young: the dam's stillbirth treatment, and 0. A failed statement is the
// handler's under its routine ("CreaCria", "RegistraEntrada", "CreaParto0",
// "RegistraPesaje"); retry runs it again. A failed weighing passed over
// keeps the lamb; any other failure not retried gives the offspring up
// (none of its rows stay, the answer is 0). Either way `limpia` turns false.
long CreaFichaAnimal(db::Connection& c, const QString& nombre, bool hembra, double peso, const QDate& nacimiento,
                     long madre, long padre, Bitacora& log, bool* limpia = nullptr);

}  // namespace importacion
