#pragma once

#include "paddocks/CorrerPaso.h"

#include "core/LectorNumero.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

// What the paddock detail window and the paddock menu write and read.
namespace DetallePotrero {

struct Descripcion {
    QString area;  // as typed
    QString fuentesDeAgua;
    QString tipoPasto;
    QString topografia;
    qint32 idPastoreo = 0;
};

// The area box as the number reader reads it, negatives refused: "12,5" and
// "12.5" are 12.5; an empty box stores 0.
LectorNumero::Lectura LeerArea(const QString& texto);
inline const QString kNombreArea = QStringLiteral("Area (Hectáreas)");

struct Guardado {
    qint32 idPotrero = 0;  // the paddock's number (a new one's from its insert)
    bool creado = false;
    bool nombreGuardado = false;
    bool descripcionGuardada = false;
};

// The save of the detail window, in one transaction: a new paddock (number
// 0) is inserted under the root with its name; an existing one gets the
// name when it changed; the description is stored when asked and a grazing
// type is chosen. The name is stored as typed, blank too; an area that is
// no number is refused (nothing written). Throws db::Error; `error` gets
// the refusal.
Guardado Guardar(db::Connection& c, qint32 idPotrero, bool nombreCambiado, const QString& nombre,
                 bool conDescripcion, const Descripcion& d, QString* error);

// The description of a paddock; nullopt when it has no row.
std::optional<Descripcion> Leer(db::Connection& c, qint32 idPotrero);

struct AnimalEnPotrero {
    qint32 idAnimal = 0;
    QString nombre;
    QDate entrada;
};
// The animals whose stay in the paddock itself covers the day, by name.
std::vector<AnimalEnPotrero> AnimalesEnFecha(db::Connection& c, qint32 idPotrero, const QDate& dia);

enum class Borrado { Desactivado, NoExiste, Protegido, ConAnimales };
// "Borrar Potrero": a paddock is deactivated, never deleted; the root and
// the initial paddock never, nor one with an open stay of its own.
// With `correr`, as the command's steps: 3 the paddock's row read, 5 its
// animals counted, 6 the deactivation. Going on past a failed count ends
// the command with nothing changed (a paddock still holding animals would be
// deactivated); past a failed deactivation the workspace reloads.
Borrado Borrar(db::Connection& c, qint32 idPotrero, const CorrerPaso& correr = {});
QString TextoBorrado(Borrado b);

}  // namespace DetallePotrero
