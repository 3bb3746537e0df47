#include "CDatabaseADODB.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/db/AdoConnection.h"
#include "core/db/DaoDatabase.h"

namespace {

const QString kModule = QStringLiteral("CDatabaseADODB");
constexpr long kObjectNotSet = 91;

db::Error objectNotSet()
{
    return db::Error(kObjectNotSet, QStringLiteral("La variable de objeto no está establecida: no hay base de datos."));
}

}  // namespace

IDataBase::DatabaseRef CDatabaseADODB::Database() const
{
    return m_conn;
}

void CDatabaseADODB::setDatabase(const DatabaseRef& database)
{
    if (auto a = std::get_if<std::shared_ptr<adodb::Connection>>(&database))
        m_conn = *a;
    else if (auto d = std::get_if<std::shared_ptr<dao::Database>>(&database); d && *d)
        m_conn = std::make_shared<adodb::Connection>((*d)->connection());  // the same file through ADO
    else
        m_conn.reset();
}

void CDatabaseADODB::OpenRecordset(const QString& sql, const QVariantList& params)
{
    std::shared_ptr<adodb::Recordset> opened;
    if (AtraparErrores(QStringLiteral("IDataBase_OpenRecordSet"), kModule, [&] {
            if (!m_conn)
                throw objectNotSet();
            opened = m_conn->OpenRecordset(sql, params);
        }))
        m_rs = opened;  // on failure the previous recordset stays current
}

bool CDatabaseADODB::Eof()
{
    if (!m_rs)
        return true;
    bool eof = true;
    AtraparErrores(QStringLiteral("IDataBase_EOF"), kModule, [&] { eof = m_rs->Eof(); });
    return eof;
}

IDataBase::RecordsetRef CDatabaseADODB::rs() const
{
    return m_rs;
}

void CDatabaseADODB::CloseRecordset()
{
    if (!m_rs)
        return;
    AtraparErrores(QStringLiteral("IDataBase_CloseRecordset"), kModule, [&] {
        if (m_rs->State() == adodb::adStateOpen)
            m_rs->Close();
    });
    m_rs.reset();
}

template <typename V>
IDataBase::Field CDatabaseADODB::readField(const V& which, const char* procedure)
{
    Field out;
    if (!m_rs)
        return out;  // no recordset: nothing, quietly
    AtraparErrores(QString::fromLatin1(procedure), kModule, [&] {
        adodb::Field f = m_rs->Fields(which);
        out.Name = f.Name();
        out.Type = f.Type();
        out.ado = true;
        out.isNothing = false;
        out.Value = f.Value();
    });
    return out;
}

IDataBase::Field CDatabaseADODB::Fields(const QString& name)
{
    return readField(name, "IDataBase_Fields");
}

IDataBase::Field CDatabaseADODB::Fields(int index)
{
    return readField(index, "IDataBase_Fields");
}

int CDatabaseADODB::FieldsCount()
{
    int n = 0;
    if (m_rs)
        AtraparErrores(QStringLiteral("IDataBase_FieldsCount"), kModule, [&] { n = m_rs->FieldCount(); });
    return n;
}

bool CDatabaseADODB::Execute(const QString& sql, const QVariantList& params)
{
    Trampa trampa;
    trampa.antes = [this](const db::Error& e) { m_errorNumber = e.number; };
    return AtraparErrores(QStringLiteral("IDataBase_Execute"), kModule, [&] {
        if (!m_conn)
            throw objectNotSet();
        m_conn->Execute(sql, params);
    }, trampa);
}

void CDatabaseADODB::MoveNext()
{
    if (m_rs)
        AtraparErrores(QStringLiteral("IDataBase_MoveNext"), kModule, [&] { m_rs->MoveNext(); });
}

void CDatabaseADODB::MoveFirst()
{
    if (m_rs)
        AtraparErrores(QStringLiteral("IDataBase_MoveFirst"), kModule, [&] { m_rs->MoveFirst(); });
}

void CDatabaseADODB::MoveLast()
{
    if (m_rs)
        AtraparErrores(QStringLiteral("IDataBase_MoveLast"), kModule, [&] { m_rs->MoveLast(); });
}

void CDatabaseADODB::Move(long rows)
{
    if (m_rs)
        AtraparErrores(QStringLiteral("IDataBase_Move"), kModule, [&] { m_rs->Move(rows); });
}

long CDatabaseADODB::RecordCount()
{
    long n = 0;
    if (m_rs)
        AtraparErrores(QStringLiteral("IDataBase_RecordCount"), kModule, [&] { n = m_rs->RecordCount(); });
    return n;
}
