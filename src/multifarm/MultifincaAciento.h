#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

// The owner of MultifincaAciento: the farm's own multi-farm values about to
// be sent, one row per name. The indicator run replaces the whole table at
// once; the upload and the portal pages only read it.
namespace MultifincaAciento {

using Filas = std::vector<std::pair<QString, QString>>;

// Files made before the table was in the template get it here.
void CrearSiFalta(db::Connection& c);

// The value's text as stored: text unchanged, numbers with at most 15
// significant digits and "." as the point, null as "".
QString Texto(const QVariant& valor);

// One name and value: ("0", "0") or ("0", 0) empties the table; any other
// pair is stored, replacing the row of that name when there is one. Bound
// as values. A failure goes to the central handler under "DatoMultifinca".
void DatoMultifinca(db::Connection& c, const QString& nombre, const QVariant& valor);

// The rows of one run take the place of every row of the table, in one
// transaction: on failure the previous rows stay. Throws db::Error.
void Reemplazar(const std::shared_ptr<db::Connection>& c, const Filas& filas);

// The rows whose name starts with `prefijo` (case aside; every row for
// none), in the order stored.
Filas Leer(db::Connection& c, QStringView prefijo = {});

// The same rows handed over one by one as their stored UTF-8 bytes, valid
// only during the call: a page escapes thousands of them into its text.
void Recorrer(db::Connection& c, QStringView prefijo,
              const std::function<void(QByteArrayView nombre, QByteArrayView valor)>& f);


}  // namespace MultifincaAciento
