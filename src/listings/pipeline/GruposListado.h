#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

namespace db {
class Connection;
}

namespace basListados::inline camino {

inline constexpr const char16_t* kMensajeEnviados = u"Animales enviados a grupo(s) satisfactoriamente.";

// The groups animals can be sent to (not the milking-machine ones), by
// description: (IDGrupo, Descripcion).
QList<QPair<qint32, QString>> GruposParaEnviar(db::Connection& c);

// Puts the animals of the last listing (Personalizado) into each chosen
// group from today, in one transaction; an animal already in a group stays
// as it is. The memberships added; -1 after a failure (reported), which
// writes nothing.
qint64 EnviarAnimalesAGrupo(const std::shared_ptr<db::Connection>& c, const QList<qint32>& grupos);

}  // namespace basListados::camino
