#pragma once

#include "listings/pages/MarcoListado.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

// The two population listings run straight from the ribbon, outside the
// listing road: the identifications of the present animals and the farms
// chosen animals have passed through.
namespace basListados::poblacion {

// The identification page: every identification column of the present
// animals (not the keys, the GUID or the stamps), by name.
DescriptorListado DescriptorIdentificaciones(db::Connection& c);

// Writes it into `ruta`; false after a failure (reported). Left at the
// handler, the page is written as far as it got, `dejada` says so.
bool EscribirIdentificaciones(db::Connection& c, const QString& ruta, bool* dejada = nullptr);

// The traceability page of the chosen animals (number, name), in their
// order: its own head, then per animal its name and farm stays. False after
// a failure (reported): the old page stays.
bool EscribirTrazabilidad(db::Connection& c, const QList<QPair<qint32, QString>>& animales, const QString& ruta);

// The runs from the ribbon, through the listing windows in use
// (IVentanasListado): a new listing window on the written page.
bool ListIdentificaciones();
// The numbers of the chosen animals in their order (frmAnimalesTrazabilidad);
// nullopt is a cancel, which writes nothing and leaves the old page.
using EleccionAnimales = std::function<std::optional<QList<qint64>>()>;
bool ListTrazabilidad(const EleccionAnimales& elegir);

}  // namespace basListados::poblacion
