#pragma once

#include <QString>

#include <memory>

class CKardexEntrada;
class CKardexInventario;
class CKardexSalida;
class CLoginInterno;
class CSemenEntrada;
class CSemenInventario;
class CSemenSalida;

namespace db {
class Connection;
}

// Ties the semen ledger to the supplies ledger. With SemenEnKardex "SI" a
// straw sire's semen is also the supply item "Semen_" + the sire's name, and
// every semen count, entry and exit has its mirrored supply row, which holds
// the link. An item is a sire's only when its text starts with "Semen_" and
// the rest is the name of a straw sire.
namespace basKardexSemen {

// The settings, read at every call; only the exact text "SI" is on.
bool SemenEnKardexActivo(db::Connection& c);
bool MovimientosKardexActivos(db::Connection& c);

// The kardex login of semen exits, kept for the run until renewed (a batch
// of services asks for it once).
std::shared_ptr<CLoginInterno>& LoginKardex();
void ReiniciarLoginKardex();

// The checks every semen count, entry and exit makes first: the date, the
// sire, a quantity and a value above zero; the messages, one a line, or
// empty when all pass.
QString ValidarFila(const QString& fecha, qint64 idSemen, qint64 cantidad, double valor);

// The sire's supply item ("Semen_" + name, trimmed, any case); 0 when there
// is none. `descripcion` receives the item's text, or the text looked for.
qint64 ObtenerElementoDeIDSemen(db::Connection& c, qint64 idSemen, QString* descripcion = nullptr);
// The straw sire a supply item stands for; 0 when it is no sire's item.
qint64 ObtenerIDSemenDeIDElemento(db::Connection& c, qint64 idElemento);

// The semen row mirroring a supply row being saved in the supplies windows:
// its number, 0 when the item is no sire's or the row is refused (told in a
// box; the supply row is stored without a link).
qint64 CrearInventarioSemen(CSemenInventario& semen, qint64 idElemento);
qint64 CrearEntradaSemen(CSemenEntrada& semen, qint64 idElemento);
qint64 CrearSalidaSemen(CSemenSalida& semen, qint64 idElemento);

// The supply exit of a semen exit, validated with the kardex login and made;
// a refusal is told in a box and answers false.
bool CrearSalida(CKardexSalida& salida, qint64 idSemen);
// A service's straw: supply exit made, semen exit valued and saved, the two
// linked, all in one transaction; false (nothing saved) after a refusal or a
// failure, `rechazada` telling a refusal of the supply exit (told in a box)
// from a write that failed.
bool CrearSalidaSemenDeServicio(CSemenSalida& semen, bool* rechazada = nullptr);

// Before the supplies windows delete a row: the semen row goes; a failure
// asks whether to delete the supply row anyway, No sets `cancelar`.
void EliminarInventarioSemenDeKardex(const CKardexInventario& inventario, const QString& elemento, bool& cancelar);
void EliminarEntradaSemenDeKardex(const CKardexEntrada& entrada, const QString& elemento, bool& cancelar);
// A "Semen_" exit asks first; then the service that used the straw and the
// semen exit go. The question names `fechaMostrada` when given (the day as
// the caller's window shows it), else the exit's stored day.
void EliminarSalidaSemenDeKardex(const CKardexSalida& salida, const QString& elemento, bool& cancelar,
                                 const QString& fechaMostrada = {});

// Before a service is deleted: its supply exit and its semen exit go, in
// one transaction (the service's owner deletes the row with its tombstone).
// False when any step failed (nothing written).
bool EliminarSalidasYServicioDeServicio(db::Connection& c, const QString& guidServicio);

}  // namespace basKardexSemen
