#pragma once

#include <QString>

namespace db {
class Connection;
}

// The writes of the economy catalogue the parameters window's tree shows:
// activities (ListaActividades) and the items under a concept (ListaRubros).
// The owner of both tables; every write goes through EscritorTabla, so new
// rows carry their GUID and dates, changes their Modificado and a deleted
// item its tombstone.
namespace CatalogoEconomia {

// The item every farm keeps: transactions of culled adult females book on it.
inline const QString kRubroObligatorio = QStringLiteral("Hembras Adultas descarte");

struct NuevaActividad {
    qint32 id = 0;           // from the insert; 0 when refused
    bool duplicada = false;  // an activity of that name exists (case ignored)
};
// A new activity named `nombre` as typed (an empty one adds nothing). Its
// Activo stays empty, which counts as enabled.
NuevaActividad AgregarActividad(db::Connection& c, const QString& nombre);

// Enables (1) or disables (0) the activity; false when it has no row.
bool HabilitarActividad(db::Connection& c, qint32 actividad, bool habilitada);

// A new item under the concept of that activity and type, its name as
// typed; its key (0 for an empty name, which adds nothing).
qint64 AgregarRubro(db::Connection& c, qint32 actividad, qint32 tipo, qint32 concepto, const QString& nombre);

enum class Eliminacion { Eliminado, Obligatorio, NoExiste, ConTransacciones };
// Deletes the item of that name (compared with case) under the concept: the
// mandatory item and one booked in Economia are refused. One row, the first
// found, with its tombstone, in one transaction.
Eliminacion EliminarRubro(db::Connection& c, qint32 actividad, qint32 tipo, qint32 concepto, const QString& nombre);
// The box of a refusal ("" for none).
QString TextoEliminacion(Eliminacion e);

}  // namespace CatalogoEconomia
