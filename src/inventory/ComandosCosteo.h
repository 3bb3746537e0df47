#pragma once

#include <functional>

class QWidget;

namespace db {
class Connection;
}

// The supplies closing commands of the accounting group: the monthly close
// window and the undo of the last closing, both behind the accounting gate.
namespace ComandosCosteo {

// The accounting gate the commands ask first: true lets the command go on.
// The main window installs its own; until one is installed every command
// is refused.
using Puerta = std::function<bool(QWidget*)>;
void InstalarPuertaContabilidad(Puerta puerta);
bool PuertaContabilidad(QWidget* parent);

// "Cierre Inventario Mensual": the gate, then the close window, modal.
void AbrirCierreInventarioMensual(db::Connection& c, QWidget* parent);
// "Eliminar Último Costeo": the gate, a Yes/No question, then the undo;
// nothing is shown after it.
void EliminarUltimoCosteoKardex(db::Connection& c, QWidget* parent);

// "Transferencia" (619): the supplies transfer window, modal.
void AbrirTransferenciaElementos(db::Connection& c, QWidget* parent);

}  // namespace ComandosCosteo
