#pragma once

#include <QDate>
#include <QFileInfo>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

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

// The newest file directly in `carpeta` whose name matches `filtro`
// (case-sensitive); an invalid QFileInfo when none does.
QFileInfo ObtenerArchivoMasRecienteEnFolder(const QString& carpeta, const QString& filtro);

// The address of the page to show: "file://" and the chosen file's path;
// `porDefecto` when no dashboard matches (the gauges page when empty).
QString ObtenerArchivoInicio(const QString& patron, const QString& porDefecto = {});
// The start page now: the open farm's newest dashboard (any name's newest
// with no farm open), else the gauges page. The farm's name is read under
// this routine's trap, step 1: going on past a failed read gives the
// gauges page, leaving the empty address.
QString ObtenerArchivoInicio();

// The open farm's figures for its gauges page, each one statement over the
// whole flock.
struct Indicadores {
    qint64 presentes = 0;  // animals on the farm today (straws are not animals)
    qint64 hembras = 0;    // of them, the females
    qint64 partos = 0;     // births dated from 1 January to today
};
Indicadores LeerIndicadores(db::Connection& c, const QDate& hoy);

// The gauges page of one farm: its name, the day and its figures written
// into the page's template, every text HTML-escaped; figures that could not
// be read show as "–".
// A line of its own above the help when `aviso` is given.
QString PaginaIndicadoresFinca(const QString& nombreFinca, const std::optional<Indicadores>& indicadores,
                               const QDate& hoy, const QString& aviso = {});

// Caption of the start-page window.
inline const QString kTitulo = QStringLiteral("Inicio");

}  // namespace PaginaInicio
