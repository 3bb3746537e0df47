#pragma once

#include <QString>

namespace db {
class Connection;
}

// A digest of a farm file's schema (every table, index and view as the
// engine keeps its text) and of the rows it holds, leaving out the columns
// whose default is an expression (GUIDs and stamps differ in every file).
// The template's digest changes with every change of resources/schema.
namespace HuellaEsquema {

QString Calcular(db::Connection& c);

}  // namespace HuellaEsquema
