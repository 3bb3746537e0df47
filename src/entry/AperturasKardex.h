#pragma once

class QWidget;

// The ledger option commands of the main window: settings (modal), users
// and administration (both behind the accounting password, asked once a
// run when the farm has one).
namespace AperturasKardex {

void AbrirParametrosKardex(QWidget* padre);   // 1343
void AbrirUsuariosKardex(QWidget* padre);     // 1344
void AbrirAdministracionKardex(QWidget* padre);  // 1345

// The accounting password was given in this run (tests reset it).
bool& ContabilidadAutenticada();

}  // namespace AperturasKardex
