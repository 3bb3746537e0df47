#pragma once

#include <QFileInfo>
#include <QString>

// The start page: the newest saved dashboard page of the open farm in the
// folder DashBoards of the program folder, else the gauges page of the
// program folder. The choice is by modification time (strictly later wins;
// a tie keeps the file listed first); with no farm open the pattern is empty
// and the newest file of any name is chosen.
namespace PaginaInicio {

QString carpetaDashBoards();   // <program folder>/DashBoards
// <program folder>/VeskarolGauges.html, written from the program's own copy
// when missing.
QString paginaIndicadores();

// REGEXP_ARCHIVOS_DASHBOARD: "" with no farm open, else "^" + the farm's name
// (trimmed, escaped: it is a name, not a pattern) + "_\d{8}_\d{6}\.htm$".
QString REGEXP_ARCHIVOS_DASHBOARD(bool fincaAbierta, const QString& nombreFinca);
// The same for the open farm (CDatosFinca's farm name).
QString REGEXP_ARCHIVOS_DASHBOARD();

// The newest file directly in `carpeta` whose name matches `filtro`
// (case-sensitive); an invalid QFileInfo when none does.
QFileInfo ObtenerArchivoMasRecienteEnFolder(const QString& carpeta, const QString& filtro);

// The address of the page to show: "file://" and the chosen file's path.
QString ObtenerArchivoInicio(const QString& patron);
QString ObtenerArchivoInicio();

// Caption of the start-page window.
inline const QString kTitulo = QStringLiteral("Inicio");

}  // namespace PaginaInicio
