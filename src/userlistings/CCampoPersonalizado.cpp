/*
 * Loads and stores single rows of the CampoPersonalizado table through a shared connection. Both
 * lookups go through one private query that differs only in its WHERE condition and copies the row
 * into the public fields. Saving writes those fields back, choosing between update and insert by
 * whether the row exists.
 */
#include "userlistings/CCampoPersonalizado.h"
#include "userlistings/TransaccionAtrapada.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

using namespace Qt::StringLiterals;

namespace personalizado {

namespace {
const QString kModulo = u"CCAMPOPERSONALIZADO"_s;
}

CCampoPersonalizado::CCampoPersonalizado(std::shared_ptr<db::Connection> c) : m_c(std::move(c)) {}

// The condition is spliced into the SQL text, so it must be a fixed fragment with one placeholder;
// the value itself is bound.
bool CCampoPersonalizado::cargar(const QString& procedimiento, const QString& donde, const QVariant& valor)
{
    bool hallado = false;
    AtraparErrores(procedimiento, kModulo, [&] {
        // A Null Activo reads as -1, so such an entry counts as active.
        db::Statement st = m_c->prepare(u"SELECT IDCampoPersonalizado, IFNULL(Nombre, ''), IFNULL(Tipo, ''), "
                                        "IFNULL(Consulta, ''), IFNULL(Activo, -1) FROM CampoPersonalizado WHERE %1 "
                                        "ORDER BY IDCampoPersonalizado LIMIT 1"_s.arg(donde));
        st.bindAll({valor});
        if ((hallado = st.next())) {
            IDCampoPersonalizado = st.value(0).toInt();
            Nombre = st.value(1).toString();
            Tipo = st.value(2).toString();
            Consulta = st.value(3).toString();
            Activo = st.value(4).toInt() != 0;
        }
    }, 1);
    return hallado;
}

bool CCampoPersonalizado::Init(qint32 id) { return cargar(u"Init"_s, u"IDCampoPersonalizado = ?"_s, id); }

bool CCampoPersonalizado::BuscarPorNombre(const QString& nombre)
{
    return cargar(u"BuscarPorNombre"_s, u"Nombre = ?"_s, nombre);
}

bool CCampoPersonalizado::Guardar()
{
    // Work on a copy: the member takes the new key only once the transaction has succeeded.
    qint32 id = IDCampoPersonalizado;
    const bool ok = EnTransaccion(m_c, u"Guardar"_s, kModulo, [&] {
        const QVariantList valores{Nombre, Tipo, Consulta, Activo ? -1 : 0};
        // A positive number is not enough: with id 7 and no row 7, the entry is inserted under the
        // key the database gives.
        const bool existe =
            id > 0 && !m_c->scalar(u"SELECT 1 FROM CampoPersonalizado WHERE IDCampoPersonalizado = ?"_s, {id}).isNull();
        if (existe) {
            QVariantList p = valores;
            p << id;
            m_c->execute(u"UPDATE CampoPersonalizado SET Nombre = ?, Tipo = ?, Consulta = ?, Activo = ? "
                         "WHERE IDCampoPersonalizado = ?"_s,
                         p);
        } else {
            m_c->execute(u"INSERT INTO CampoPersonalizado (Nombre, Tipo, Consulta, Activo) VALUES (?, ?, ?, ?)"_s,
                         valores);
            id = qint32(m_c->lastInsertRowId());
        }
    }, 1);
    if (ok)
        IDCampoPersonalizado = id;
    return ok;
}

}  // namespace personalizado
