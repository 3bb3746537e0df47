#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// The totals of rows a listing computed elsewhere (the supplies listings):
// Personalizado and Totales made anew with the columns, all text, the rows
// stored, the seven rows filled by the ledgers' rules (ReglasTotales::Libro)
// and returned as ArmarTotales writes them by the same rules. Throws db::Error when the work
// tables cannot be made or the rows stored; a fill that fails is told to the
// handler by the fill and leaves the totals saved so far.
namespace basListados::inline camino {

QString TotalesDeFilas(db::Connection& c, const QStringList& columnas, const QList<QStringList>& filas);

}  // namespace basListados::camino
