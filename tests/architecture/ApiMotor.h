#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The engine's C API stays inside src/core/db: elsewhere no call of a
// db::Statement's raw() or a db::Connection's handle(), no sqlite3_ name, no
// sqlite3 handle as a type and no #include of <sqlite3.h> (comments aside). A file that still does stands
// on a list until its callers move to db::Statement and db::Connection.
namespace arquitectura {

struct UsoDelMotor {
    QString archivo;  // path under src/
    int linea = 0;
    QString que;      // "raw()", "handle()", the sqlite3_ name, "sqlite3*", "#include <sqlite3.h>"
};

// A call of that name on something other than the engine's handle (a file's
// descriptor): the line holding `texto` in `archivo` is not a use.
struct OtroHandle {
    QString archivo;
    QString texto;
    QString motivo;
};

// The uses under `raiz` outside core/db, in files not on `pendientes`.
std::vector<UsoDelMotor> usosDelMotor(const QString& raiz, const QStringList& pendientes,
                                      const std::vector<OtroHandle>& otros);
// Files on `pendientes` that no longer use the engine (or are gone).
QStringList pendientesSobrantes(const QString& raiz, const QStringList& pendientes,
                                const std::vector<OtroHandle>& otros);

// The program's own lists.
const std::vector<OtroHandle>& OtrosHandlesPrograma();

}  // namespace arquitectura
