#pragma once

#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace adodb {

// The ADO-shaped connection of a farm file, over the same db::Connection as
// the DAO side. Refused statements raise E_FAIL (-2147467259) with the
// engine's number in nativeNumber.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    explicit Connection(std::shared_ptr<db::Connection> connection);
    static std::shared_ptr<Connection> open(const QString& path, const QString& key,
                                            const db::OpenOptions& options = {});

    int State() const;
    void Close();
    QString Name() const;  // the file's full path

    // A query gives a read-only recordset; an action statement gives none
    // (null) and its count in recordsAffected.
    std::shared_ptr<Recordset> Execute(const QString& sql, const QVariantList& params = {},
                                       qint64* recordsAffected = nullptr);

    // Recordset.Open with a client cursor, keyset and optimistic locking:
    // updatable when the rows come from one table, or from the base table
    // the caller names, whose columns are then the only ones written (see
    // db::RowSet).
    std::shared_ptr<Recordset> OpenRecordset(const QString& sql, const QVariantList& params = {},
                                             const QString& baseTable = {});

    std::shared_ptr<db::Connection> connection() const;  // 3420 when closed

private:
    void check() const;
    std::shared_ptr<db::Connection> m_conn;
    std::shared_ptr<bool> m_alive;
};

enum CommandType : int { adCmdText = 1, adCmdTable = 2, adCmdStoredProc = 4, adCmdUnknown = 8 };

// A command: SQL text, or the name of a saved query, with input parameters
// bound in order.
class Command {
public:
    void setActiveConnection(std::shared_ptr<Connection> connection) { m_conn = std::move(connection); }
    std::shared_ptr<Connection> ActiveConnection() const { return m_conn; }
    QString CommandText;
    int CommandType = adCmdUnknown;
    QVariantList Parameters;
    void appendParameter(const QVariant& value) { Parameters << value; }

    // Rows for a query (read-only), null for an action statement.
    std::shared_ptr<Recordset> Execute(qint64* recordsAffected = nullptr);

private:
    std::shared_ptr<Connection> m_conn;
};

}  // namespace adodb
