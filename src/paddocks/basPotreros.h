#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

// The paddock tree's root check and the keys the workspace's items carry,
// which other windows read back.
namespace basPotreros {

inline const QString kTodosLosPotreros = QStringLiteral("Todos los potreros");

// Makes sure row 0 "Todos los potreros" is the root. When it exists its
// parent is cleared and it is stamped (the workspace's check also makes it
// active again). When it is missing, every paddock is
// hung under the root, namesakes go (tombstones first) and row 0 is
// inserted; all in one transaction on the given farm, which may be another
// than the open one. On a farm still being checked the write waits for
// the verdict (FarmHandles::trasVerificar); false then when the tree read
// meanwhile is not yet the one the write makes. A farm opened for reading
// is only read, the same way. Throws db::Error.
bool AsegurarPotreroTodos(db::Connection& c, bool activarRaiz = false);

// The paddock number the workspace and transfer windows show and select.
// Set by a right click on a paddock; read by the paddock menu.
extern qint32 g_IDPotrero;

// "k" + the number with at least three digits: k007, k1234.
QString ClavePotrero(qint32 id);
// The number of every digit after the "k"; nullopt for anything else.
std::optional<qint32> IdDeClavePotrero(const QString& clave);

// "k" + ten-digit animal number + entry day yyyy-MM-dd (21 characters).
QString ClaveAnimal(qint32 idAnimal, const QDate& entrada);
struct ClaveAnimalLeida {
    qint32 idAnimal = 0;
    QDate entrada;
};
std::optional<ClaveAnimalLeida> LeerClaveAnimal(const QString& clave);

}  // namespace basPotreros
