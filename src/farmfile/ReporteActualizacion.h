#pragma once

#include "ActualizadorFinca.h"

#include <QString>

// The page shown after an update run: versions, backup, counts per action
// and rows set aside; on failure the step, the error and that the farm was
// not changed. Every value is HTML-escaped.
namespace ReporteActualizacion {

QString Pagina(const QString& ruta, const ActualizadorFinca::Resultado& r);

}  // namespace ReporteActualizacion
