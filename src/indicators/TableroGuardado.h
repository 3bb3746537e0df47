#pragma once

#include <QDateTime>
#include <QString>

// A dashboard page the browser saved complete: the page and its assets
// folder get the farm's name and the moment, in the dashboards folder, the
// page's references follow, and nothing of it is readable by others.
namespace TableroGuardado {

// "<farm name without its end blanks>_yyyyMMdd_hhmmss".
QString NombreNuevo(const QString& nombreFinca, const QDateTime& momento);

// The page written at `guardada` (and "<base>_files" beside it, as the
// browser writes it) moved into `carpeta` as NombreNuevo + ".htm" and
// "_files"; every reference to the base name, as written and with its
// blanks as "%20", rewritten; `script`, when that file exists, copied into
// the folder. The new page's path; empty when the page or its folder is
// missing, and then what was saved is removed. A step refused after that
// goes to the central handler, which `alManejador` then tells, and the
// path is empty unless every step ran.
QString Renombrar(const QString& carpeta, const QString& guardada, const QString& nombreFinca, const QDateTime& momento,
                  const QString& script, bool* alManejador = nullptr);

// The message of a failed save.
QString MensajeFallo();

}  // namespace TableroGuardado
