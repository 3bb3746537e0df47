#pragma once

#include <QString>

#include <functional>
#include <memory>

class VerificacionFinca;

namespace db {
class Connection;
}
namespace dao {
class Database;
}
namespace adodb {
class Connection;
}

// The open farm's global handles: the DAO database most modules use and the
// ADO connection of the grid windows, both over one connection to the file.
// Absent while no farm is open. All on the program's one (GUI) thread.
namespace FarmHandles {

std::shared_ptr<dao::Database> database();
// The connection behind database(), for code that reads and writes through
// db::Connection; null while no farm is open (3420 once its handle is closed).
std::shared_ptr<db::Connection> farmConnection();
// The same while the farm is open, else null: never throws.
std::shared_ptr<db::Connection> openFarmConnection();
// The farm's connection, or while no farm is open a closed one whose every
// use raises 3420: a window opened without a farm (the devices group of the
// ribbon) tells each read to its own trap, as a closed farm would.
db::Connection& farmConnectionOrClosed();
// The connection behind connection(), the grid windows' handle; null while
// no farm is open (3420 once that handle is closed).
std::shared_ptr<db::Connection> gridConnection();
void setDatabase(std::shared_ptr<dao::Database> database);  // any module may replace it
std::shared_ptr<adodb::Connection> connection();
void setConnection(std::shared_ptr<adodb::Connection> connection);
bool isFarmOpen();

// The key of every farm file, its copies and the template. Everything that
// opens, creates or keys a farm file takes it from here.
QString farmKey();

// Opens the farm file with the program's farm key: first exclusively (so a
// file another program holds is refused with 3356 and a wrong key with
// 3031), then shared and writable as the global DAO database and ADO
// connection. Throws db::Error; on failure nothing stays open.
// `antesDelVeredicto`: the day's check is to run beside the open farm, and
// nothing is written into the file before it passed: the file keeps its
// journal mode until then (on the log once it passed), and the tables made
// outside the program get their creation date later, from the caller
// (db::stampSchemaObjects).
void openFarm(const QString& path, bool antesDelVeredicto = false);

// Opens the farm file for reading only, with nothing made beside it (a farm
// on a read-only medium or one without room): the same global handles, every
// write refused with db::readOnlyFarmText(). Throws db::Error.
void openFarmReadOnly(const QString& path);

// Whether the open farm was opened for reading only.
bool isReadOnly();

// Closes both handles and the file; objects made on them fail with 3420.
// A structure check still running beside the farm is stopped first. A farm
// found damaged is closed with its log left as it is: nothing is copied
// into the file.
void closeFarm();

// The day's structure check of the open farm, while it runs and once it
// found the farm damaged (the farm keeps its write lock until it closes);
// null otherwise. The farm's closing ends it.
std::shared_ptr<VerificacionFinca> verificacion();
// Sets it, with its gate on the farm's connection. Null, once its verdict
// is heard, takes the gate away: a sound verdict then puts the farm on its
// log and writes what waited for it (trasVerificar), any other drops that
// unwritten.
void setVerificacion(std::shared_ptr<VerificacionFinca> v);

// A read of the open farm that fails because its file is damaged, with no
// check running (it passed, or was not due today), is the same verdict: the
// farm takes no more writes from then on, the error log included, and
// `alHallar` hears it from the event loop with Danada, as it would a
// check's (VerificacionFinca::Hallada). Empty: the verdict stays, unheard.
void setAlHallarDanada(std::function<void(int estado)> alHallar);

// A write that the farm's opening makes but that can wait for the day's
// check (a row a farm lacks on its first opening, a work table refilled):
// run at once unless `c` holds its writes for a check still running (a farm
// checked before it showed, or not due today, writes at once), else as soon
// as the check passed, in the order given, on the farm's thread. A farm
// found damaged, or closed first, drops it unwritten. A call with the
// procedure and module of one still waiting takes its place. Run at once, what
// it throws goes to the caller; run later, to the central error handler
// under that procedure and module.
void trasVerificar(db::Connection& c, const QString& procedimiento, const QString& modulo,
                   std::function<void()> escritura);
// Whether `c` holds its writes for a check still running.
bool escrituraRetenida(const db::Connection& c);

// Wires the central error handler to the global DAO database: "a farm is
// open" while it is open, and the RegistroErrores row is written on it (when
// the file cannot take it the handler falls back to ErrCrit.txt). openFarm
// does this; a module that sets the database itself may call it.
void instalarRegistroErrores();

// Closes the DAO database and opens the same file again shared and
// writable with the farm key, as the new global. Objects made on the old
// one fail with 3420.
std::shared_ptr<dao::Database> reopenDatabase();

}  // namespace FarmHandles
