#pragma once

#include <QString>

// The farm file updater in the program: the run behind "Convertir una granja
// existe a la versión actual", the report window, the question before an
// older farm opens and the renewal of the program folder's template.
namespace InstalacionActualizador {

// Installs the run and the report window into basActualizador.
void instalar();

// Before an opening: a farm of an older schema version asks whether to update
// it first. Sí runs the update (true when it went well), No leaves it as it
// is. True when the farm may open.
bool PreguntarAntesDeAbrir(const QString& ruta);

// At start-up: an older template in the program folder is replaced by the
// shipped one. A failure is shown and the old template stays.
void RenovarPlantilla();

}  // namespace InstalacionActualizador
