#include "CDatabaseDAO.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/db/AdoConnection.h"
#include "core/db/DaoDatabase.h"

namespace {

const QString kModule = QStringLiteral("CDatabaseDAO");
constexpr long kObjectNotSet = 91;

db::Error objectNotSet()
{
    return db::Error(kObjectNotSet, QStringLiteral("La variable de objeto no está establecida: no hay base de datos."));
}

}  // namespace

IDataBase::DatabaseRef CDatabaseDAO::Database() const
{
    return m_db;
}

void CDatabaseDAO::setDatabase(const DatabaseRef& database)
{
    if (auto d = std::get_if<std::shared_ptr<dao::Database>>(&database))
        m_db = *d;
    else if (auto a = std::get_if<std::shared_ptr<adodb::Connection>>(&database); a && *a)
        m_db = std::make_shared<dao::Database>((*a)->connection());  // the same file through DAO
    else
        m_db.reset();
}

void CDatabaseDAO::OpenRecordset(const QString& sql, const QVariantList& params)
{
    bool rebound = false;
    auto abrir = [&] {
        if (!m_db)
            throw objectNotSet();
        m_rs = m_db->OpenRecordset(sql, dao::dbOpenSnapshot, params);
    };
    // On failure the previous recordset stays current.
    AtraparErrores(QStringLiteral("IDataBase_OpenRecordSet"), kModule, [&] {
        try {
            abrir();
        } catch (const db::Error& e) {
            // A database closed under us (the farm was reopened): take the
            // current one and try once more.
            if (e.number != db::err::kInvalidObject || rebound || !FarmHandles::database())
                throw;
            m_db = FarmHandles::database();
            rebound = true;
            abrir();
        }
    });
}

bool CDatabaseDAO::Eof()
{
    if (!m_rs)
        return true;
    bool eof = true;
    AtraparErrores(QStringLiteral("IDataBase_EOF"), kModule, [&] { eof = m_rs->Eof(); });
    return eof;
}

IDataBase::RecordsetRef CDatabaseDAO::rs() const
{
    return m_rs;
}

void CDatabaseDAO::CloseRecordset()
{
    if (!m_rs)
        return;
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

template <typename V>
IDataBase::Field CDatabaseDAO::readField(const V& which, const char* procedure)
{
    Field out;
    if (!m_rs)
        return out;  // no recordset: nothing, quietly
    AtraparErrores(QString::fromLatin1(procedure), kModule, [&] {
        dao::Field f = m_rs->Fields(which);
        out.Name = f.Name();
        out.Type = f.Type();
        out.isNothing = false;
        out.Value = f.Value();
    });
    return out;
}

IDataBase::Field CDatabaseDAO::Fields(const QString& name)
{
    return readField(name, "IDataBase_Fields");
}

IDataBase::Field CDatabaseDAO::Fields(int index)
{
    return readField(index, "IDataBase_Fields");
}

int CDatabaseDAO::FieldsCount()
{
    int n = 0;
    if (m_rs)
        AtraparErrores(QStringLiteral("IDataBase_FieldsCount"), kModule, [&] { n = m_rs->FieldCount(); });
    return n;
}

bool CDatabaseDAO::Execute(const QString& sql, const QVariantList& params)
{
    try {
        if (!m_db)
            throw objectNotSet();
        m_db->Execute(sql, params);
        return true;
    } catch (const db::Error& e) {
        if (e.number == db::err::kInputTableNotFound)
            return true;
        m_errorNumber = e.number;
        return false;
    }
}

void CDatabaseDAO::MoveNext()
{
    if (m_rs)
        AtraparErrores(QStringLiteral("IDataBase_MoveNext"), kModule, [&] { m_rs->MoveNext(); });
}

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

void CDatabaseDAO::MoveLast()
{
    if (m_rs)
        AtraparErrores(QStringLiteral("IDataBase_MoveLast"), kModule, [&] { m_rs->MoveLast(); });
}

void CDatabaseDAO::Move(long rows)
{
    if (m_rs)
        AtraparErrores(QStringLiteral("IDataBase_Move"), kModule, [&] { m_rs->Move(rows); });
}

long CDatabaseDAO::RecordCount()
{
    long n = 0;
    if (!m_rs)
        return 0;
    try {
        if (m_rs->Eof() && m_rs->Bof())
            return 0;
        m_rs->MoveLast();
        n = m_rs->RecordCount();
        m_rs->MoveFirst();
    } catch (const db::Error&) {
        // the count reached so far
    }
    return n;
}
