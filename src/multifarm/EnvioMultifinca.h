#pragma once

#include "multifarm/TransporteMultifinca.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

namespace db {
class Connection;
}

// The bodies of the multi-farm upload and their sends. Every body is a JSON
// array in UTF-8. A chapter's and a contact's value arrive as stored; the
// texts of a query's rows, of the additional data, of the reminders and of
// the farm's data (its code, alias and password apart) go without double
// quotes, backslashes and line breaks.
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
// The same with the names of the whole keys given.
QByteArray CuerpoConsulta(db::Connection& c, const QString& consulta, const QString& codigoWeb,
                          const QStringList& enteras);
TransporteMultifinca::Resultado EnviarMultifincaArchivo(TransporteMultifinca& t, db::Connection& c,
                                                        const QString& consulta, int recurso);

// The farm's data: a member "dfdf" + key for each of the thirteen DatosFinca
// rows with a value, "dfdfTotalAnimales" and "dfdfFechaCorte" (the last day
// of the month before `hoy`, also left in the report period's end).
QByteArray CuerpoDatosFinca(db::Connection& c, const QDate& hoy, bool* tieneCodigo = nullptr);

struct EnvioDatosFinca {
    TransporteMultifinca::Resultado resultado;
    bool sinCodigo = false;  // a new farm whose answer gave no code: the run stops
};
// PUT for an existing farm, POST for a new one. A farm without a code
// stores the code of a whole 201 answered as a one-object array; the
// transport then authenticates with it. The request file is removed after
// the send. Throws db::Error.
EnvioDatosFinca EnviarAServidor(TransporteMultifinca& t, const std::shared_ptr<db::Connection>& c, bool existente,
                                const QDate& hoy);

// DatosFincaAdicionales as objects of "fincaID", "codParametro",
// "nombreParametro", "valParametro"; DatosEmail as one object of
// "numIdFinca" and a pair per row. Throw db::Error.
QByteArray CuerpoDatosAdicionales(db::Connection& c, const QString& codigoWeb);
QByteArray CuerpoDatosEmail(db::Connection& c, const QString& codigoWeb);
TransporteMultifinca::Resultado EnviarMultifincaDatosAdicionales(TransporteMultifinca& t, db::Connection& c,
                                                                 int recurso = 8);
TransporteMultifinca::Resultado EnviarMultifincaDatosEmail(TransporteMultifinca& t, db::Connection& c,
                                                           int recurso = 9);

// The animal listing: the listing period set to one year back from today,
// the work table rebuilt from vw_ListWeb, its 25 columns read under their
// upload names by the query rules ("ultPesajeKg" whole as well). A failed
// rebuild sends nothing.
QString ConsultaListadoWeb();
// The work table rebuilt from vw_ListWeb, its breeds filled by the copy.
// False after a failure, reported to the user.
bool TablaListadoWeb(const std::shared_ptr<db::Connection>& c);
QByteArray CuerpoListadoWeb(db::Connection& c, const QString& codigoWeb);
TransporteMultifinca::Resultado EnviarMultifincaDatosListados(TransporteMultifinca& t,
                                                              const std::shared_ptr<db::Connection>& c,
                                                              const QDate& hoy, int recurso = 6);

// The reminder schedule: the listing period set to today, the work table
// rebuilt from MensajesEmail, its rows as objects of "numIdFinca", "dia",
// "mes", "anno", "comentario", "animal", "activa". A failed rebuild sends
// nothing.
TransporteMultifinca::Resultado EnviarMultifincaMensajesEmail(TransporteMultifinca& t,
                                                              const std::shared_ptr<db::Connection>& c,
                                                              const QDate& hoy, int recurso = 7);

}  // namespace basMultifinca
