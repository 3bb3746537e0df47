#pragma once

#include "core/IDataBase.h"

namespace db {
class Error;
}

// The error of a call made with no database bound (91).
db::Error ErrorSinBaseDatos();

// IDataBase over one of the data layer's two recordset shapes. Over the DAO
// database (connection type 1) recordsets are read-only snapshots, and
// Execute keeps its failures in ErrorNumber without calling the central
// handler; table-not-found (3078) counts as success. Over the ADO connection
// (connection type 0) recordsets are client-side and updatable, fit to back
// a grid, and every failure goes to the central handler, Execute's included.
// What both do alike is written once (CDatabaseAdaptador.cpp); what differs
// in CDatabaseDAO.cpp and CDatabaseADODB.cpp.
template <typename Motor>
class CDatabaseAdaptador : public IDataBase {
public:
    CDatabaseAdaptador() = default;

    DatabaseRef Database() const override { return m_conn; }
    void setDatabase(const DatabaseRef& database) override;
    long ErrorNumber() const override { return m_errorNumber; }
    void OpenRecordset(const QString& sql, const QVariantList& params = {}) override;
    bool Eof() override;
    RecordsetRef rs() const override { return m_rs; }
    void CloseRecordset() override;
    Field Fields(const QString& name) override;
    Field Fields(int index) override;
    int FieldsCount() override;
    bool Execute(const QString& sql, const QVariantList& params = {}) override;
    void MoveNext() override;
    void MoveFirst() override;
    void MoveLast() override;
    void Move(long rows) override;
    long RecordCount() override;
    int ObtenerTipoConexion() const override { return Motor::kTipoConexion; }

private:
    template <typename V>
    Field readField(const V& which, const char* procedure);

    std::shared_ptr<typename Motor::Conexion> m_conn;
    std::shared_ptr<typename Motor::Registros> m_rs;
    long m_errorNumber = 0;
};

struct MotorDao {
    using Conexion = dao::Database;
    using Registros = dao::Recordset;
    static constexpr int kTipoConexion = 1;
    static constexpr const char* kModulo = "CDatabaseDAO";
};

struct MotorAdo {
    using Conexion = adodb::Connection;
    using Registros = adodb::Recordset;
    static constexpr int kTipoConexion = 0;
    static constexpr const char* kModulo = "CDatabaseADODB";
};

using CDatabaseDAO = CDatabaseAdaptador<MotorDao>;
using CDatabaseADODB = CDatabaseAdaptador<MotorAdo>;

// Where the two differ (CDatabaseDAO.cpp, CDatabaseADODB.cpp).
template <> void CDatabaseDAO::setDatabase(const DatabaseRef& database);
template <> void CDatabaseDAO::OpenRecordset(const QString& sql, const QVariantList& params);
template <> void CDatabaseDAO::CloseRecordset();
template <> bool CDatabaseDAO::Execute(const QString& sql, const QVariantList& params);
template <> void CDatabaseDAO::MoveFirst();
template <> long CDatabaseDAO::RecordCount();
template <> void CDatabaseADODB::setDatabase(const DatabaseRef& database);
template <> void CDatabaseADODB::OpenRecordset(const QString& sql, const QVariantList& params);
template <> void CDatabaseADODB::CloseRecordset();
template <> bool CDatabaseADODB::Execute(const QString& sql, const QVariantList& params);
template <> void CDatabaseADODB::MoveFirst();
template <> long CDatabaseADODB::RecordCount();

extern template class CDatabaseAdaptador<MotorDao>;
extern template class CDatabaseAdaptador<MotorAdo>;
