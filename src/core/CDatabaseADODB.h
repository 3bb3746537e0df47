#pragma once

#include "core/IDataBase.h"

// IDataBase over an ADO connection (connection type 0). Recordsets are
// client-side and updatable, fit to back a grid. Every failure goes to the
// central handler, Execute's included.
class CDatabaseADODB : public IDataBase {
public:
    CDatabaseADODB() = default;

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
    int ObtenerTipoConexion() const override { return 0; }

private:
    template <typename V>
    Field readField(const V& which, const char* procedure);

    std::shared_ptr<adodb::Connection> m_conn;
    std::shared_ptr<adodb::Recordset> m_rs;
    long m_errorNumber = 0;
};
