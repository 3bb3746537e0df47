#pragma once

class QWidget;

namespace db {
class Connection;
}

// The flock valuation commands of the accounting group; the caller has
// passed the accounting gate.
namespace ComandosValorizacion {

// "Proceso de Capitalización y Depreciación": the valuation window, modal.
void AbrirProcesoCapitalizacion(db::Connection& c, QWidget* parent);

// "Eliminar Última Capitalización y Depreciación": names the latest valued
// month and, on Yes, deletes it. Says so when there is none, and when the
// deletion fails.
void EliminarUltimaCapitalizacion(db::Connection& c, QWidget* parent);

}  // namespace ComandosValorizacion
