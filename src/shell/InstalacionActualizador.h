#pragma once

#include <QString>

// The farm file updater in the program: the run behind "Convertir una granja
// existe a la versión actual", the report window and the renewal of the
// program folder's template.
namespace InstalacionActualizador {

// Installs the run and the report window into basActualizador.
void instalar();

// At start-up: an older template in the program folder is replaced by the
// shipped one. A failure is shown and the old template stays.
void RenovarPlantilla();

}  // namespace InstalacionActualizador
