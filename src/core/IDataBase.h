#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <variant>

namespace dao {
class Database;
class Recordset;
}  // namespace dao
namespace adodb {
class Connection;
class Recordset;
}  // namespace adodb

// The data-access interface of the record classes. One object holds one
// current recordset at a time. Errors never reach the caller: each
// operation passes them to ControlErrores::ManejoErrores (or keeps them in
// ErrorNumber, for a DAO Execute) and obeys its answer.
class IDataBase {
public:
    // What an object is bound to: the DAO database or the ADO connection.
    using DatabaseRef = std::variant<std::monostate, std::shared_ptr<dao::Database>, std::shared_ptr<adodb::Connection>>;
    using RecordsetRef = std::variant<std::monostate, std::shared_ptr<dao::Recordset>, std::shared_ptr<adodb::Recordset>>;

    // One field of the current row; `isNothing` when there was no recordset
    // (or no such field).
    struct Field {
        QString Name;
        QVariant Value;  // null also when there was no current row
        int Type = 0;    // the DAO or ADO type number
        bool isNothing = true;
        bool ado = false;  // Type is an ADO number (7 a date, 11 yes/no there)
        explicit operator bool() const { return !isNothing; }
    };

    virtual ~IDataBase() = default;

    virtual DatabaseRef Database() const = 0;
    virtual void setDatabase(const DatabaseRef& database) = 0;
    virtual long ErrorNumber() const = 0;
    // Makes the query's rows the current recordset; on failure the previous
    // one stays current. Every text from the user goes in `params`.
    virtual void OpenRecordset(const QString& sql, const QVariantList& params = {}) = 0;
    // True without a current row, and also when there is no recordset.
    virtual bool Eof() = 0;
    virtual RecordsetRef rs() const = 0;
    virtual void CloseRecordset() = 0;
    virtual Field Fields(const QString& name) = 0;
    virtual Field Fields(int index) = 0;
    virtual int FieldsCount() = 0;
    // True when the statement ran; never raises.
    virtual bool Execute(const QString& sql, const QVariantList& params = {}) = 0;
    virtual void MoveNext() = 0;
    virtual void MoveFirst() = 0;
    virtual void MoveLast() = 0;
    virtual void Move(long rows) = 0;
    virtual long RecordCount() = 0;
    virtual int ObtenerTipoConexion() const = 0;
};
