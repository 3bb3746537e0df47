#pragma once

#include <QString>

namespace basFunciones {

// The open-file dialog with the filter label + "|*." + extension, starting
// in `carpeta` (the program folder when empty); "" on cancel.
QString SeleccionarArchivoConFiltro(const QString& etiqueta, const QString& extension, const QString& titulo,
                                    const QString& nombre, const QString& carpeta);

// The main window's common dialog set up with the filter, file name and
// title, no read-only box and the program folder, shown to open. A cancel
// answers the initial name, or "" when `cancelError` is set.
QString SeleccionarArchivoAbrir(const QString& titulo, const QString& nombreInicial, const QString& filtro,
                                bool cancelError = false);

}  // namespace basFunciones
