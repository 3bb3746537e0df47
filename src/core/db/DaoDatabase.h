#pragma once

#include "core/db/Connection.h"
#include "core/db/DaoConstants.h"
#include "core/db/DaoRecordset.h"
#include "core/db/DaoSchema.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace dao {

// The DAO-shaped database of a farm file. Several objects may share one
// connection (the DAO and ADO sides of the open farm do); Close() ends
// this object and its recordsets (3420 afterwards), and the file closes when
// its last object lets go.
class Database : public std::enable_shared_from_this<Database> {
public:
    // `stampObjects`: tables made outside this layer get their creation
    // date now (db::stampSchemaObjects); false leaves that to the caller.
    explicit Database(std::shared_ptr<db::Connection> connection, bool stampObjects = true);
    ~Database();

    // Opens a file (see db::Connection::open for the errors).
    static std::shared_ptr<Database> open(const QString& path, const QString& key, const db::OpenOptions& options = {});

    QString Name() const;  // the file's full path
    bool isOpen() const;
    void Close();

    // Runs an action statement without fail-on-error: an
    // INSERT ... SELECT leaves out the rows the table cannot take, other
    // failures raise their number. "SELECT ... INTO T FROM ..." makes T with
    // the source columns' types. A plain SELECT raises 3065.
    void Execute(const QString& sql, const QVariantList& params = {});
    qint64 RecordsAffected() const { return m_affected; }

    std::shared_ptr<Recordset> OpenRecordset(const QString& sql, int type = dbOpenDynaset,
                                             const QVariantList& params = {});

    TableDefCollection TableDefs();
    QueryDefCollection QueryDefs();
    RelationCollection Relations();
    TableDef CreateTableDef(const QString& name);
    // Creates and saves the query (3012 name in use, 3125 invalid name).
    QueryDef CreateQueryDef(const QString& name, const QString& sql);
    // Saves the text as it stands, unprepared and never made a view (saved
    // listings name columns that only their work table has); 3012 name in
    // use, 3125 invalid name. It keeps its creation date and can be renamed.
    QueryDef SaveQueryText(const QString& name, const QString& sql);
    Relation CreateRelation(const QString& name, const QString& table, const QString& foreignTable,
                            long attributes = 0) const;

    // Changes the file's key. The old key must be the one in use (3031).
    void NewPassword(const QString& oldPassword, const QString& newPassword);

    std::shared_ptr<db::Connection> connection() const;  // 3420 when closed
    std::shared_ptr<const bool> aliveToken() const { return m_alive; }

    // Records a DDL statement's effect in VeskObjetos.
    void noteSchemaChange(const QString& sql);

private:
    void check() const;
    std::shared_ptr<db::Connection> m_conn;
    std::shared_ptr<bool> m_alive;
    qint64 m_affected = 0;
    friend class TableDef;
};

// Splits "SELECT cols INTO T FROM rest" into T and "SELECT cols FROM rest";
// false when the text is no such statement.
bool splitSelectInto(const QString& sql, QString* table, QString* select);

}  // namespace dao
