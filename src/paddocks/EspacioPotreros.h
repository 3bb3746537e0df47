#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

// What the paddock workspace computes, without a screen: the animals of a
// paddock (and everything under it) on a day, kept in PastoreoVisual for
// the listings that read it, and the moves its drops make.
namespace EspacioPotreros {

struct AnimalListado {
    qint32 idAnimal = 0;
    QString nombre;
    QDate entrada;
    QString clave;  // basPotreros::ClaveAnimal
};

// The animals whose stay on `dia` lies in the paddock or under it, by name;
// with `seleccion` only those animals. One item per key (a second stay of
// the same animal and day is not listed twice). PastoreoVisual is emptied
// and gets one row per listed animal, in one transaction, unless it holds
// them already; on a farm still being checked that waits for the check
// (FarmHandles::trasVerificar). Throws db::Error.
std::vector<AnimalListado> ListarAnimales(db::Connection& c, qint32 potrero, const QDate& dia,
                                          const std::optional<QList<qint64>>& seleccion = std::nullopt);

// PastoreoVisual emptied, as a listing that read no row leaves it (on a
// farm still being checked, after the check). Throws db::Error.
void VaciarVisual(db::Connection& c);

enum class Rechazo { Ninguno, MismoDia, TrasladoPosterior, MismaInstalacion, ClaveInvalida };
// The box a refusal shows ("" for none).
QString TextoRechazo(Rechazo r);

// Moves the animal of a list key to `destino` on `dia`: refused when its
// shown stay began that day, when it moved after that day, or (tree drops)
// when its open stay is already in `destino`. Every open stay of the animal
// closes on the day and the new one opens, in one transaction. Throws
// db::Error (nothing written).
Rechazo Mover(db::Connection& c, const QString& claveAnimal, qint32 destino, const QDate& dia,
              bool comprobarOrigen);

// The paddock of the animal's open stay (0 when none).
qint32 localizacionActual(db::Connection& c, qint32 idAnimal);

}  // namespace EspacioPotreros
