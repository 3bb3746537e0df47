#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

// What the groups windows read and the memberships they open: each list in
// one statement, the writes through the membership owner (CGrupoAnimal).
namespace GruposAnimales {

struct Fila {
    qint64 id = 0;      // animal or group
    qint64 grupo = 0;   // a member's group
    QString texto;
    QDate salida;       // a member's exit day (invalid while open)
};

// Every group by description.
QList<Fila> Grupos(db::Connection& c);
// With `presentes`, the animals entered on or before `dia` without an exit
// on or before it, by name; otherwise every animal.
QList<Fila> Animales(db::Connection& c, bool presentes, const QDate& dia);
// The memberships of the group open on `dia`, by the animal's name.
QList<Fila> Miembros(db::Connection& c, qint64 grupo, const QDate& dia);
// The animal's open memberships, whatever the day, by the group's description.
QList<Fila> GruposDelAnimal(db::Connection& c, qint64 animal);

// Opens a membership of the animal in the group from `dia`; the refusal's
// text when the animal is there already or the group is gone or cannot be
// read ("" when written). Throws db::Error.
// `avisado`, when given, says whether the refusal was a failure the central
// handler has told already (a read or write the file refused); with
// `procedimiento`, under that routine and `modulo` (the drop's).
QString Ingresar(db::Connection& c, qint64 animal, qint64 grupo, const QDate& dia, bool* avisado = nullptr,
                 const QString& procedimiento = {}, const QString& modulo = {});

// One membership of the animal's history (the history grid's row), oldest entry first.
struct Estancia {
    qint64 grupo = 0;
    QDate entrada;
    QDate salida;
    QString descripcion;
};
QList<Estancia> Historia(db::Connection& c, qint64 animal);
// The animals for the history's list: a present one by its name, one gone as
// "[" + name + "  NP]"; by name.
QList<Fila> ListaHistoria(db::Connection& c);

// Keys of the list items: "k" + the number (ten digits at least) for an
// animal, "k" + the group (four digits at least) for a group, and
// "k" + animal + "G" + group for a member. Numbers are read whole.
QString ClaveAnimal(qint64 animal);
QString ClaveGrupo(qint64 grupo);
QString ClaveMiembro(qint64 animal, qint64 grupo);
struct Clave {
    qint64 numero = 0;  // the animal, or the group of a group key
    qint64 grupo = 0;   // the group of a member key
};
Clave LeerClave(const QString& clave);

}  // namespace GruposAnimales
