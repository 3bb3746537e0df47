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

// The check itself; without one installed, CKardexSalida's low-stock notice
// (stock of today against the item's limits, mailed). Tests may replace it.
void instalar(Revision revision);
Revision instalada();

}  // namespace AvisoExistencias
