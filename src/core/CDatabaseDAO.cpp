/*
 * Supplies the members in which the DAO engine departs from the shared adapter. OpenRecordset and
 * CloseRecordset report through AtraparErrores, whereas Execute, MoveFirst and RecordCount catch
 * database errors themselves and stay quiet. OpenRecordset can also replace the bound database
 * with the one FarmHandles currently holds.
 */
#include "core/CDatabaseAdaptador.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/db/AdoConnection.h"
#include "core/db/DaoDatabase.h"

namespace {

const QString kModule = QString::fromLatin1(MotorDao::kModulo);

}  // namespace

template <>
void CDatabaseDAO::setDatabase(const DatabaseRef& database)
{
    if (auto d = std::get_if<std::shared_ptr<dao::Database>>(&database))
        m_conn = *d;
    else if (auto a = std::get_if<std::shared_ptr<adodb::Connection>>(&database); a && *a)
        m_conn = std::make_shared<dao::Database>((*a)->connection());  // the same file through DAO
    else
        m_conn.reset();
}

template <>
void CDatabaseDAO::OpenRecordset(const QString& sql, const QVariantList& params)
{
    bool rebound = false;
    auto abrir = [&] {
        if (!m_conn)
            throw ErrorSinBaseDatos();
        m_rs = m_conn->OpenRecordset(sql, dao::dbOpenSnapshot, params);
    };
    // On failure the previous recordset stays current.
    AtraparErrores(QStringLiteral("IDataBase_OpenRecordSet"), kModule, [&] {
        // The retry runs inside the catch block, so a second failure is not caught here again but
        // goes out to AtraparErrores. The new binding stays in m_conn even then, and later calls
        // use it.
        try {
            abrir();
        } catch (const db::Error& e) {
            // A database closed under us (the farm was reopened): take the
            // current one and try once more.
            if (e.number != db::err::kInvalidObject || rebound || !FarmHandles::database())
                throw;
            m_conn = FarmHandles::database();
            rebound = true;
            abrir();
        }
    });
}

template <>
void CDatabaseDAO::CloseRecordset()
{
    if (!m_rs)
        return;
    // Closing a recordset whose database has gone is no error worth reporting. Other failures
    // reach the handler, and m_rs is dropped afterwards either way.
    AtraparErrores(QStringLiteral("IDataBase_CloseRecordset"), kModule, [&] {
        try {
            m_rs->Close();
        } catch (const db::Error& e) {
            if (e.number != db::err::kInvalidObject)  // else already invalid
                throw;
        }
    });
    m_rs.reset();
}

template <>
bool CDatabaseDAO::Execute(const QString& sql, const QVariantList& params)
{
    try {
        if (!m_conn)
            throw ErrorSinBaseDatos();
        m_conn->Execute(sql, params);
        return true;
    } catch (const db::Error& e) {
        // A missing table returns true and leaves m_errorNumber untouched, so a statement on a
        // table that may not exist needs no check beforehand. Other failures are only visible
        // through the false result and ErrorNumber.
        if (e.number == db::err::kInputTableNotFound)
            return true;
        m_errorNumber = e.number;
        return false;
    }
}

template <>
void CDatabaseDAO::MoveFirst()
{
    if (!m_rs)
        return;
    try {
        m_rs->MoveFirst();
    } catch (const db::Error&) {
        // an empty recordset has no first row; nothing to do
    }
}

template <>
long CDatabaseDAO::RecordCount()
{
    long n = 0;
    if (!m_rs)
        return 0;
    try {
        // Eof and Bof together mean no rows, which must be ruled out before moving to the last
        // one.
        if (m_rs->Eof() && m_rs->Bof())
            return 0;
        m_rs->MoveLast();
        n = m_rs->RecordCount();
        // The cursor ends on the first row wherever it stood before, so counting in the middle of
        // a loop starts the loop over. If this move fails, the count already in n is still
        // returned.
        m_rs->MoveFirst();
    } catch (const db::Error&) {
        // the count reached so far
    }
    return n;
}
