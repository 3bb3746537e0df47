#pragma once

#include "multifarm/TransporteMultifinca.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// The bodies of the multi-farm upload and their sends. Every body is a JSON
// array written with proper escaping in UTF-8: a quote, a backslash or a
// line break in a value arrives as it was stored.
namespace basMultifinca {

// The fields of chapter 1 to 5 in their order; empty outside.
QStringList CamposCapitulo(int capitulo);

// Twelve objects, period 12 first: the web code, "df" + field for every
// stored value of the period (an empty value too), "anno" and "mes" of
// `hoy` stepped back one month per period. Throws db::Error.
QByteArray CuerpoCapitulo(db::Connection& c, int capitulo, const QString& codigoWeb, const QDate& hoy);
TransporteMultifinca::Resultado EnviarMultifincaCapitulo(TransporteMultifinca& t, db::Connection& c, int capitulo,
                                                         const QDate& hoy);

// The rows of one of the program's queries as objects: "numIdFinca" first,
// then a pair per column under its name as the query writes it. The eight
// date columns are left out when null or "-" and else written as
// "yyyy-MM-ddTHH:mm:ss +0000"; any other null or "-" is "0"; "diasAbiertos"
// and "diasLactancia" whole, a half to the even neighbour. Throws db::Error.
QByteArray CuerpoConsulta(db::Connection& c, const QString& consulta, const QString& codigoWeb);
TransporteMultifinca::Resultado EnviarMultifincaArchivo(TransporteMultifinca& t, db::Connection& c,
                                                        const QString& consulta, int recurso);

}  // namespace basMultifinca
