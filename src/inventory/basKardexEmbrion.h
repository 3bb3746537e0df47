#pragma once

#include <QString>

#include <memory>

class CEmbrion;
class CEmbrionKardexEntrada;
class CEmbrionKardexInventario;
class CEmbrionKardexSalida;
class CKardexSalida;
class CLoginInterno;

namespace db {
class Connection;
}

// Keeps the embryo ledger and the supplies ledger in step. With
// EmbrionesEnKardex "SI" each embryo count, entry and exit has a mirrored
// supply row of quantity 1 on the embryo's item "Embrion_" + name; the embryo
// row holds the link. Deleting a supply row reaches its embryo rows whatever
// the setting.
namespace basKardexEmbrion {

bool EmbrionesEnKardexActivo(db::Connection& c);

// Makes or renames the embryo's item and stores it in the embryo; false
// (told with the embryo's own text) when the embryo is not valid.
bool CrearElementoKardexDesdeEmbrion(CEmbrion& embrion);
// The item "Embrion_" + name (trimmed, any case); 0 when there is none.
qint64 ObtenerIDElementoDeEmbrion(db::Connection& c, const QString& nombreEmbrion);
qint64 ObtenerIDElementoDeIDEmbrion(db::Connection& c, qint64 idEmbrion);

// The mirrors: true when the switch is off or the supply row was saved (its
// number then in the embryo row's link); false when refused (told in a box)
// or failed, with nothing written. The embryo row is the caller's to save,
// in the same transaction.
bool CrearInventarioKardexDesdeEmbrion(CEmbrionKardexInventario& inventario, std::shared_ptr<CLoginInterno>& login);
bool CrearEntradaKardexDesdeEmbrion(CEmbrionKardexEntrada& entrada, std::shared_ptr<CLoginInterno>& login);
bool CrearSalidaKardexDesdeEmbrion(CEmbrionKardexSalida& salida, std::shared_ptr<CLoginInterno>& login);

// Before the supplies windows delete a row. A failure asks whether to
// delete the supply row anyway; No sets `cancelar` and answers false.
bool EliminarInventarioEmbrionDeKardex(db::Connection& c, qint64 idInventarioKardex, bool& cancelar);
bool EliminarEntradaEmbrionDeKardex(db::Connection& c, qint64 idEntradaKardex, bool& cancelar);
// For an "Embrion_" item: asks, then the embryo's transfers of the exit day
// and its embryo exits go. The question names `fechaMostrada` when given,
// else the exit's stored day; the transfers are found by the stored day.
void EliminarSalidaEmbrionDeKardex(const CKardexSalida& salida, const QString& elemento, bool& cancelar,
                                   const QString& fechaMostrada = {});
// Before the embryo exit grid deletes a row: asks, then the embryo's
// transfers of the exit day go. The day is the supply exit's, or the embryo
// exit's own when it has no supply exit.
void EliminarSalidaYTransferenciaEmbrion(db::Connection& c, qint64 idEmbrion, qint64 idKardexSalida, bool& cancelar);

}  // namespace basKardexEmbrion
