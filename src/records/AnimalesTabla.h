#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

// The facts of an animal's own row (Animales) that event records imply: the
// dam an offspring is given, the name its main identification gives it, its
// exit from the farm. CAnimal, one layer up, owns every other write of the
// row; the records layer cannot call it, so these three writes live here,
// next to the events that make them, and nowhere else. Each runs on the
// caller's connection in a savepoint and stamps Modificado. Throw db::Error.
namespace AnimalesTabla {

void AsignarMadre(db::Connection& c, qint32 idCria, qint32 idMadre);
void Renombrar(db::Connection& c, qint32 idAnimal, const QString& nombre);
// Every animal with a row of Identificacion takes its name from column
// `principal` of that row, and its alternate name from `alterna` when that is
// given: one set-based pass, writing (with Modificado) only the animals whose
// names change. Both columns must be real columns of Identificacion.
// Returns the animals written.
qint64 NombrarPorIdentificacion(db::Connection& c, const QString& principal, const QString& alterna = {});
// The animal leaves on `fecha`: no longer present, with the exit's value,
// destination and reason.
void RegistrarSalida(db::Connection& c, qint32 idAnimal, const QDate& fecha, const QVariant& valor,
                     const QVariant& destino, const QVariant& motivo);

// The animal comes back on `fecha`: present again, no exit, entered on that
// day with the value, origin and reason given.
void RegistrarReingreso(db::Connection& c, qint32 idAnimal, const QDate& fecha, const QVariant& valor,
                        const QVariant& origen, const QVariant& motivo);

}  // namespace AnimalesTabla
