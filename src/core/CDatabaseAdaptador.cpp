/*
 * Holds the recordset calls that run alike over both engines, written once against the types and
 * constants of Motor. Each call checks m_rs first and then runs under AtraparErrores with the
 * engine's module name, so a failure ends in a neutral result such as end of file, zero or an
 * empty field. The instantiations at the end produce the code for both engines.
 */
#include "core/CDatabaseAdaptador.h"

#include "core/AtraparErrores.h"
#include "core/db/DbError.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/DaoDatabase.h"
#include "core/db/DaoRecordset.h"

db::Error ErrorSinBaseDatos()
{
    return db::Error(91, QStringLiteral("La variable de objeto no está establecida: no hay base de datos."));
}

namespace {

template <typename Motor>
QString modulo()
{
    return QString::fromLatin1(Motor::kModulo);
}

}  // namespace

template <typename Motor>
bool CDatabaseAdaptador<Motor>::Eof()
{
    // Both a missing recordset and a failed call read as end of file, so a loop that runs until
    // Eof stops instead of spinning.
    if (!m_rs)
        return true;
    bool eof = true;
    AtraparErrores(QStringLiteral("IDataBase_EOF"), modulo<Motor>(), [&] { eof = m_rs->Eof(); });
    return eof;
}

template <typename Motor>
template <typename V>
IDataBase::Field CDatabaseAdaptador<Motor>::readField(const V& which, const char* procedure)
{
    Field out;
    if (!m_rs)
        return out;  // no recordset: nothing, quietly
    // Value is read last: if only that fails, the caller still gets Name and Type, with isNothing
    // already false. A column that cannot be found leaves the field as it was built.
    AtraparErrores(QString::fromLatin1(procedure), modulo<Motor>(), [&] {
        const auto f = m_rs->Fields(which);
        out.Name = f.Name();
        out.Type = f.Type();
        out.ado = Motor::kTipoConexion == 0;
        out.isNothing = false;
        out.Value = f.Value();
    });
    return out;
}

template <typename Motor>
IDataBase::Field CDatabaseAdaptador<Motor>::Fields(const QString& name)
{
    return readField(name, "IDataBase_Fields");
}

template <typename Motor>
IDataBase::Field CDatabaseAdaptador<Motor>::Fields(int index)
{
    return readField(index, "IDataBase_Fields");
}

template <typename Motor>
int CDatabaseAdaptador<Motor>::FieldsCount()
{
    int n = 0;
    if (m_rs)
        AtraparErrores(QStringLiteral("IDataBase_FieldsCount"), modulo<Motor>(), [&] { n = m_rs->FieldCount(); });
    return n;
}

template <typename Motor>
void CDatabaseAdaptador<Motor>::MoveNext()
{
    if (m_rs)
        AtraparErrores(QStringLiteral("IDataBase_MoveNext"), modulo<Motor>(), [&] { m_rs->MoveNext(); });
}

template <typename Motor>
void CDatabaseAdaptador<Motor>::MoveLast()
{
    if (m_rs)
        AtraparErrores(QStringLiteral("IDataBase_MoveLast"), modulo<Motor>(), [&] { m_rs->MoveLast(); });
}

template <typename Motor>
void CDatabaseAdaptador<Motor>::Move(long rows)
{
    if (m_rs)
        AtraparErrores(QStringLiteral("IDataBase_Move"), modulo<Motor>(), [&] { m_rs->Move(rows); });
}

// These must stay below the member definitions, since only members defined by this point are
// generated. The header declares both as extern, so other units rely on the code produced here;
// the members specialised per engine are left out of it.
template class CDatabaseAdaptador<MotorDao>;
template class CDatabaseAdaptador<MotorAdo>;
