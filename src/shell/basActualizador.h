#pragma once

#include <QString>

#include <functional>

// What the shell needs of the farm-file updater. The updater itself (the
// comparison with the template and its report window) is a later part of the
// program: until it installs itself here, ActualizarVersionArchivo and the
// report answer false and the commands say the function is not available.
namespace basActualizador {

// The version label this build was made with: the project version and the
// build number, e.g. "0.1.0.412". main() makes it the application version.
QString VersionPrograma();

// The program's build number: the last part of its version.
QString NumeroConstruccion();

// Stores the build number in the open farm's setting ConstruccionBase
// (row added when missing). False when nothing was stored.
bool RegistrarNumeroVersion();

using FuncionActualizar = std::function<void(const QString& ruta, bool confirmar)>;
using FuncionReporte = std::function<void()>;
void instalar(FuncionActualizar actualizar, FuncionReporte reporte);

// Whether the updater is in this version.
bool Disponible();

// False when the updater is not in this version (nothing ran).
bool ActualizarVersionArchivo(const QString& ruta, bool confirmar);
bool MostrarReporteActualizador();

}  // namespace basActualizador
