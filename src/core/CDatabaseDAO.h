#pragma once

#include "core/IDataBase.h"

// IDataBase over a DAO database (connection type 1). Recordsets are
// read-only snapshots. Execute keeps its failures in ErrorNumber without
// calling the central handler; table-not-found (3078) counts as success.
class CDatabaseDAO : public IDataBase {
public:
    CDatabaseDAO() = default;

    DatabaseRef Database() const override;
    void setDatabase(const DatabaseRef& database) override;
    long ErrorNumber() const override { return m_errorNumber; }
    void OpenRecordset(const QString& sql, const QVariantList& params = {}) override;
    bool Eof() override;
    RecordsetRef rs() const override;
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
    int ObtenerTipoConexion() const override { return 1; }

private:
    template <typename V>
    Field readField(const V& which, const char* procedure);

    std::shared_ptr<dao::Database> m_db;
    std::shared_ptr<dao::Recordset> m_rs;
    long m_errorNumber = 0;
};
