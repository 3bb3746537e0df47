#pragma once

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

// The history page of one animal: a short head, the summary ("Reseña")
// and the reproduction, milk, weight and condition, health, paddock and
// traceability sections, every one read for that animal alone.
namespace basListados::poblacion {

// Writes the page of `idAnimal` into `ruta` (ListHistorialAnimal). An animal
// whose birth type is unset gets it once from its dam's birth. A section
// that cannot be read, gone on past, says so and the page goes on; left at
// the handler, the page is written as far as it got and is still shown.
// False when the page itself was gone on past or could not be written
// (reported): the old page stays.
bool ListHistorialAnimal(db::Connection& c, qint32 idAnimal, const QString& ruta);
// The same into RutaInforme(), on the farm's connection.
bool ListHistorialAnimal(qint32 idAnimal);

// The traceability table of one animal (heads, one row per farm stay,
// "</TABLE>"), or the no-data line; lines end in CR LF. `primeraCabeza` is
// the first head's text ("Finca" on the history page, "Granja" in the
// traceability listing).
QString TablaTrazabilidad(db::Connection& c, qint32 idAnimal, const QString& primeraCabeza);

// What a block shows when its rows could not be read and the farmer went on
// past it: not "no data", which would be a claim about the animal.
extern const QString kSeccionIlegible;

// One animal's breed composition, "50A_50B" (RazaAnimal); "-" without one.
QString RazaAnimal(db::Connection& c, qint32 idAnimal);

// One animal's category at the projection date, weaning and calving counted
// up to `final` (Categoria); "  -" without sex or birth date.
QString Categoria(db::Connection& c, qint32 idAnimal, const QDate& proyeccion, const QDate& final);

// The milk of the lactation whose calving is the latest before `fecha`
// (ProduccionLechera): accumulated litres ("0"), litres a day ("0.00"),
// litres of the first 305 days ("0") and days in milk; "-" in each without one.
struct FigurasLeche {
    QString acumulado = QStringLiteral("-");
    QString promedio = QStringLiteral("-");
    QString en305 = QStringLiteral("-");
    QString dias = QStringLiteral("-");
};
FigurasLeche ProduccionLechera(db::Connection& c, qint32 idAnimal, const QDate& fecha);

}  // namespace basListados::poblacion
