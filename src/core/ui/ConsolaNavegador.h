#pragma once

#include <QString>

// What the embedded browser's console says goes to the program's log: a
// page's address may carry a login in its query (a web service's page), so
// every address in a console line or naming its source loses its query, its
// fragment and its user part first.
namespace ConsolaNavegador {

QString SinConsultas(const QString& texto);

}  // namespace ConsolaNavegador
