/*
 * Supplies the members in which the ADO engine departs from the shared adapter. setDatabase binds
 * the connection that OpenRecordset and Execute need, and the recordset kept in m_rs then serves
 * the cursor calls until CloseRecordset drops it. With no recordset the cursor calls do nothing,
 * while a missing connection is raised as an error inside the trap.
 */
#include "core/CDatabaseAdaptador.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/db/AdoConnection.h"
#include "core/db/DaoDatabase.h"

namespace {

const QString kModule = QString::fromLatin1(MotorAdo::kModulo);

}  // namespace

template <>
void CDatabaseADODB::setDatabase(const DatabaseRef& database)
{
    // A DAO reference holding a null pointer falls through to the reset, as it has no connection
    // to wrap. m_rs is left alone in every branch.
    if (auto a = std::get_if<std::shared_ptr<adodb::Connection>>(&database))
        m_conn = *a;
    else if (auto d = std::get_if<std::shared_ptr<dao::Database>>(&database); d && *d)
        m_conn = std::make_shared<adodb::Connection>((*d)->connection());  // the same file through ADO
    else
        m_conn.reset();
}

template <>
void CDatabaseADODB::OpenRecordset(const QString& sql, const QVariantList& params)
{
    std::shared_ptr<adodb::Recordset> opened;
    if (AtraparErrores(QStringLiteral("IDataBase_OpenRecordSet"), kModule, [&] {
            if (!m_conn)
                throw ErrorSinBaseDatos();
            opened = m_conn->OpenRecordset(sql, params);
        }))
        m_rs = opened;  // on failure the previous recordset stays current
}

template <>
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

template <>
bool CDatabaseADODB::Execute(const QString& sql, const QVariantList& params)
{
    Trampa trampa;
    // The hook keeps the number because AtraparErrores gives back only a bool. Success does not
    // clear it, so ErrorNumber is meaningful only after a false.
    trampa.antes = [this](const db::Error& e) { m_errorNumber = e.number; };
    return AtraparErrores(QStringLiteral("IDataBase_Execute"), kModule, [&] {
        if (!m_conn)
            throw ErrorSinBaseDatos();
        m_conn->Execute(sql, params);
    }, trampa);
}

template <>
void CDatabaseADODB::MoveFirst()
{
    if (m_rs)
        AtraparErrores(QStringLiteral("IDataBase_MoveFirst"), kModule, [&] { m_rs->MoveFirst(); });
}

template <>
long CDatabaseADODB::RecordCount()
{
    long n = 0;
    if (m_rs)
        AtraparErrores(QStringLiteral("IDataBase_RecordCount"), kModule, [&] { n = m_rs->RecordCount(); });
    return n;
}
