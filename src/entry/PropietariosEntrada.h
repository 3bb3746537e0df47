#pragma once

#include "core/PropietarioFilas.h"

#include <QString>
#include <QStringList>

#include <memory>

// Who writes the rows of each tab of the entry window: the owner of the
// tab's table (its Filas), bound with the tab's recordset so that every row
// the grid inserts, changes or deletes goes through the owner, inside the
// grid's transaction of that row and after the entry rules' BeforeUpdate.
namespace PropietariosEntrada {

// The owner of the rows of the tab `clave`; null for a tab with no layout of
// its own and for the tabs of SinDueno.
std::shared_ptr<PropietarioFilas> De(const QString& clave);

// The owner of the rows of `tabla` as the entry tabs save them, for another
// grid over the same table (the chute captures); null for a table no tab
// saves through an owner.
std::shared_ptr<PropietarioFilas> DeTabla(const QString& tabla);

// The tabs whose grids still write through their recordset, until their
// tables get an owner: capitalisation, valuation and the drone history.
const QStringList& SinDueno();

}  // namespace PropietariosEntrada
