#pragma once

#include <QDate>

#include <functional>

namespace db {
class Connection;
}

// The low-stock notice that follows a supply exit. It runs once the exit's
// transaction has committed: never while the farm file is locked by the
// write, never for an exit that was rolled back.
namespace AvisoExistencias {

using Revision = std::function<void(db::Connection&, qint64 idElemento, const QDate& dia)>;

// Queues the item's check on the connection, after the current transaction.
void TrasConfirmar(db::Connection& c, qint64 idElemento, const QDate& dia);

// The check itself; the default one compares the item's stock with its
// limits and mails the notice. Tests and the program may replace it.
void instalar(Revision revision);
Revision instalada();

}  // namespace AvisoExistencias
