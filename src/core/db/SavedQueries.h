#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace db {

class Connection;

// The queries a farm file keeps by name: a SELECT without parameters as a
// view, any other text as a row of VeskObjetos (Tipo 'Consulta'). Names
// compare letter case aside. Every failure, a read's too, throws db::Error.
struct SavedQuery {
    QString name;  // as stored
    QString sql;   // a view's text after its AS
    QDateTime created;
    QDateTime updated;
    bool isView = false;
};

// Every saved query's name, sorted letter case aside.
QStringList savedQueryNames(Connection& c);

// The query of that name; none when there is no such query.
std::optional<SavedQuery> findSavedQuery(Connection& c, const QString& name);

// Keeps `sql` as a text under a new name: 3125 for a name no object may
// take, 3012 when a query or a table has it.
void saveQueryText(const std::shared_ptr<Connection>& c, const QString& name, const QString& sql);

// Replaces the query of that name (a missing one is no error) with `sql`,
// a view when it is a SELECT without parameters; one transaction.
void replaceSavedQuery(const std::shared_ptr<Connection>& c, const QString& name, const QString& sql);

// Renames a saved text (a view cannot be renamed: 3125); 3265 when missing,
// 3012 when another query or a table has the new name.
void renameSavedQuery(const std::shared_ptr<Connection>& c, const QString& name, const QString& newName);

// 3265 when there is no such query.
void deleteSavedQuery(const std::shared_ptr<Connection>& c, const QString& name);

}  // namespace db
