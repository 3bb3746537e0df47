#pragma once

#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

// The editor of the multi-farm site address: the row URLMultifinca of
// ParametrosVarios in the template file of the program folder, a setting
// of the whole installation. After an answered prompt the program's
// address is loaded again (basDatos::CargarURLMultifinca).
namespace basURLMultifinca {

// The settings command: shows the stored address to change, set or remove.
void EditarURLMultifinca();

// The prompt with `actual` proposed, its check and the write on `c` (the
// template); `existe` tells whether the row is there.
void ingresarURLMulti(db::Connection& c, const QVariant& actual, bool existe);

// An address that may be stored: "" (a removal), or "http://" or
// "https://", a host and at least one "/" after it, then letters, digits,
// ".", "-", "_" and "/" only: no port, query, blank, "//" or final ".".
bool validarURL(const QString& direccion);

}  // namespace basURLMultifinca
