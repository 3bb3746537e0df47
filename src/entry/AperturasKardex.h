#pragma once

class QWidget;

// The ledger option commands of the main window: settings (modal), users
// and administration (the command table puts both behind the accounting
// gate).
namespace AperturasKardex {

void AbrirParametrosKardex(QWidget* padre);   // 1343
void AbrirUsuariosKardex();                   // 1344
void AbrirAdministracionKardex();             // 1345

}  // namespace AperturasKardex
