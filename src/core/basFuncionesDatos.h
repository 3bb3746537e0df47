#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>

namespace db {
class Connection;
}

// The database part of basFunciones: GUIDs, tombstones of deleted
// synchronised rows, the synchronisation bookkeeping, the listing period and
// the settings-backed helpers.
//
// Tombstones: every recorded deletion of a synchronised row first writes a
// RegistroEliminado row (catalogue name, time of the deletion, the row's
// GUID) on the same file and, where the caller deletes through these
// helpers, in the same transaction as the DELETE, so a failed delete leaves
// no stray tombstone and a deleted row never lacks one.
namespace basFunciones {

// "{guid {" becomes "{" and "}}" becomes "}"; other texts pass unchanged.
QString NormalizarGuid(const QString& guid);

// A random version-4 GUID: 36 characters, upper-case hexadecimal unless
// `minusculas`, with braces (38 characters) when `llaves`.
QString GenerarGuid(bool minusculas = false, bool llaves = false);

// One tombstone for the catalogue number `tabla` and the GUID (normalised
// in the caller's variable first), on the open farm through the kind of
// handle given (0 ADO, any other DAO). Failures are dropped without a
// message; the answer tells whether the row was written.
bool RegistrarEliminacion(int tabla, QString& guid, int tipoConexion);

// The same on the global DAO database, the GUID as given.
bool RegistrarEliminacionDao(int tabla, const QString& guid);

// One tombstone per row of the catalogue table that meets `condicion`
// (SQL after WHERE; values from data go in `parametros`), on `conexion`;
// called before the DELETE with the same condition. The GUID column must be
// one of the table's columns. Failures are dropped.
bool RegistrarEliminacionesPorCondicion(int tabla, const QString& columnaGuid, const QString& condicion,
                                        db::Connection& conexion, const QVariantList& parametros = {});

// Deletes the rows of the catalogue table that meet `condicion`, writing
// their tombstones first, all in one transaction on `conexion`. Throws
// db::Error (nothing changed) on failure; returns the rows deleted.
qint64 EliminarConRegistro(const std::shared_ptr<db::Connection>& conexion, int tabla, const QString& condicion,
                           const QVariantList& parametros = {});

// Makes every recordset delete (grids and dynasets) of a synchronised table
// write the row's tombstone first, in the delete's transaction, unless the
// row's GUID already has one (a window that wrote it itself). Installed when
// a farm opens.
void InstalarLapidasEnBorrados();

// Makes sure the table has its DatosCentralizacion row (last send
// 1 January 1800, version 0); an existing row is left as it is. Failures
// go to the handler under "GenerarArchivoLog"/"basFunciones"; true when the
// row is there afterwards.
bool CrearRegistroCentralizacion(const QString& nombreTabla);
// The same on the caller's connection, inside its transaction.
bool CrearRegistroCentralizacion(db::Connection& c, const QString& nombreTabla);

// The latest FechaUltimoEnvio of DatosCentralizacion in the short date form
// (with the time when it has one); "" when there is none.
QString ObtenerFechaUltimoEnvio();

// VersionUltimaDescarga of the 'EntradasKardex' row as text; "" when the row
// is missing or the value is Null.
QString UltimaVersionEcosistema();

// The listing period of FechasListados' single row. Zero dates
// (30 December 1899) when the table is empty or a date cannot be read.
// A read that failed (the handler was told) gives zero dates too, with
// `leidas` false: they are then no period of the farm's.
struct FechasListados {
    QDate Inicial;
    QDate Final;
    QDate Proyeccion;
    bool leidas = true;
};
QDate FechaCero();
FechasListados ObtenerFechasListados();

// Rewrites the period row (adds it when the table is empty, so listings
// always find exactly one). Failures go to the handler; false after one.
bool GuardarFechasListados(const QDate& proyeccion, const QDate& inicial, const QDate& final);
// The same write without a trap: a failure reaches the caller's.
void EscribirFechasListados(const QDate& proyeccion, const QDate& inicial, const QDate& final);
// The same for the period alone (Proyeccion kept), on the caller's
// connection and inside its transaction; throws db::Error.
void GuardarFechasListados(db::Connection& c, const QDate& inicial, const QDate& final);
// The same with the projection date too.
void GuardarFechasListados(db::Connection& c, const QDate& proyeccion, const QDate& inicial, const QDate& final);

// The serial port number stored under "PuertoSensor" or "PuertoBascula" on
// the grid windows' handle of the open farm. Missing, Null or 0: shows "Es necesario que defina el
// puerto asociado al sensor." / "... a la bascula." and answers 0. A value
// that is no number throws db::Error 13 (type mismatch) to the caller.
int ObtenerPuerto(const QString& clave);

// The paddock map's scale (setting ZoomPotrero); stores "4000000" first when
// it is empty. A read that fails goes to this routine's own trap, or, for a
// window whose load has no trap, is thrown to whoever opens it.
enum class TrampaZoom { Propia, DelLlamador };
long ObtenerZoomPotrero(TrampaZoom trampa = TrampaZoom::Propia);

// The open farm's CListaPreventiva: adds to ListaPreventiva every supply item of ListaElementos that has no
// treatment of the same text yet (new rows stamped and given their GUID).
bool CrearElementosFaltantes();

// Renames the treatments called `anterior` to `nuevo` (stamping
// Modificado), then adds the missing twins.
bool ActualizarElemento(const QString& anterior, const QString& nuevo);

// The open farm's file (the connection behind the global DAO database);
// throws 91 (no object) when no farm is open.
std::shared_ptr<db::Connection> ConexionFinca();

// The open farm's file through the kind of handle the caller names (0 ADO,
// any other DAO); 91 when that handle is not open.
std::shared_ptr<db::Connection> ConexionFincaTipo(int tipoConexion);

}  // namespace basFunciones
