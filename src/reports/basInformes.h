#pragma once

#include "core/Progreso.h"
#include "reports/CatalogoInformes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The report engine's one entry: the page Reporte.htm in the program folder,
// with its head and farm header, the body of one report family of
// CatalogoInformes (named, or by its pair (tipo, subtipo)) after its data
// step, and its closing lines.
namespace basInformes {

// <program folder>/Reporte.htm
QString RutaReporte();

// The pair has a family in this version.
bool Disponible(int tipo, int subtipo);

inline const QString kNoDisponible = QStringLiteral("Informe no disponible todavía.");

// The head and the farm header of every report page (lines without ends):
// the logo and title text as verEncabezados says, farm and owner from
// DatosFinca, the title, the update, print and period dates. Farm, owner,
// title and image path are escaped.
QStringList Cabecera(db::Connection& c, const ParametrosInforme& estado, PeriodoInforme periodo);
// The same with the period of the families of `tipo`.
QStringList Cabecera(db::Connection& c, const ParametrosInforme& estado, int tipo);

// Writes the whole page: head, header, the family's data step and body (a
// pair of the dispatch table without a family says kNoDisponible; any other
// pair has an empty body) and the closing lines, in UTF-8, through a temporary file
// renamed over Reporte.htm. A failure goes to the central handler under
// "GenerarReporte". A run the farmer left there, or at its own trap, still
// writes the page as far as it got (closed after a run's body, not after a
// header left), and the answer is true: the caller shows it. Only a page
// that cannot be written, or a report refused with its box, leaves the old
// page and answers false (no window). `continuar` changes nothing.
bool GenerarReporte(int tipo, int subtipo, bool continuar = false, const Progreso& progreso = {});

// The same on a given connection and state, to a given file.
bool GenerarReporte(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, int tipo, int subtipo,
                    const QString& ruta, const Progreso& progreso = {});

// A family by its name, on the open farm and on a given connection.
bool GenerarReporte(Informe informe, const Progreso& progreso = {});
bool GenerarReporte(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, Informe informe,
                    const QString& ruta, const Progreso& progreso = {});

}  // namespace basInformes
