/*
 * Loads and stores one ParamValor row, found by date, age, per-kilogram flag and sex. Init sets
 * those four and reads the rest; Guardar uses the current members to look for the row, then
 * updates or inserts inside one transaction. Both run under the error handler, so a missing farm
 * or an unreadable date ends as false and not as an exception.
 */
#include "animals/cValor.h"

#include "core/EscritorTabla.h"
#include "core/AtraparErrores.h"
#include "core/FarmHandles.h"
#include "core/LectorFecha.h"
#include "core/Reloj.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"

namespace {

const QString kModulo = QStringLiteral("cValor");

// Throws when no farm is open, so callers inside the guarded steps can use the result without a
// null test.
std::shared_ptr<db::Connection> conexion()
{
    auto c = FarmHandles::farmConnection();
    if (!c)
        throw db::Error(ControlErrores::Err::ObjetoNoEstablecido, QStringLiteral("No hay una finca abierta."));
    return c;
}

// The row's date, read day first whatever the machine's settings.
QDate fechaDe(const QString& texto)
{
    const auto d = LectorFecha::Momento(texto);
    if (!d)
        throw db::Error(ControlErrores::Err::TiposNoCoinciden,
                        QStringLiteral("La fecha \"%1\" no es una fecha válida.").arg(texto));
    return d->date();
}

// Shared by Init and Guardar so that both find the same row; values are bound in this order.
// Comparing the first ten characters matches a stored date whether or not a time follows it.
const QString kClave = QStringLiteral("substr(Fecha, 1, 10) = ? AND Edad = ? AND PorKilo = ? AND Sexo = ?");

}  // namespace

bool cValor::Init(const QString& fecha, qint16 edad, bool porKilo, bool sexo)
{
    m_fecha = fecha;
    m_edad = edad;
    m_porKilo = porKilo;
    m_sexo = sexo;
    return AtraparErrores(QStringLiteral("Init"), kModulo, [&] {
        db::Statement st = conexion()->prepare(
            QStringLiteral("SELECT Valor, Modificado, Creado, GuidValorizacionParametro FROM ParamValor WHERE ") + kClave);
        st.bindAll({fechaDe(m_fecha), int(m_edad), m_porKilo, m_sexo});
        // Without a row the value, stamps and guid keep what the object held before; the result is
        // still true.
        if (!st.next())
            return;
        // A Null value is loaded as -1, which keeps it apart from a stored 0.
        m_valor = st.value(0).isNull() ? -1 : st.value(0).toDouble();
        m_modificado = st.value(1).isNull() ? QString() : st.value(1).toString();
        m_creado = st.value(2).isNull() ? QString() : st.value(2).toString();
        m_guid = st.value(3).isNull() ? QString() : st.value(3).toString();
    }, 1);
}

bool cValor::Guardar()
{
    return AtraparErrores(QStringLiteral("Guardar"), kModulo, [&] {
        const auto c = conexion();
        const QDate fecha = fechaDe(m_fecha);
        const QVariantList clave{fecha, int(m_edad), m_porKilo, m_sexo};
        db::Transaction t(c);
        // The lookup sits inside the transaction with the write it decides on, so the choice
        // between insert and update and its result are committed together.
        const QVariant guid = c->scalar(QStringLiteral("SELECT GuidValorizacionParametro FROM ParamValor WHERE ") + kClave, clave);
        if (guid.isNull()) {
            const qint64 fila = EscritorTabla::Insertar(*c, QStringLiteral("ParamValor"),
                                                        {{QStringLiteral("Fecha"), fecha},
                                                         {QStringLiteral("Edad"), int(m_edad)},
                                                         {QStringLiteral("PorKilo"), m_porKilo},
                                                         {QStringLiteral("Sexo"), m_sexo},
                                                         {QStringLiteral("Valor"), m_valor}});
            // The insert doesn't supply the guid or the stamps, so they are read back by rowid to
            // bring the object in line with the new row.
            db::Statement st = c->prepare(QStringLiteral("SELECT GuidValorizacionParametro, Creado, Modificado FROM ParamValor "
                                                         "WHERE rowid = ?"));
            st.bindAll({fila});
            if (st.next()) {
                m_guid = st.value(0).toString();
                m_creado = st.value(1).toString();
                m_modificado = st.value(2).toString();
            }
        } else {
            m_guid = guid.toString();
            // An unchanged value leaves the row and its stamp alone.
            EscritorTabla::Actualizar(*c, QStringLiteral("ParamValor"), {{QStringLiteral("Valor"), m_valor}},
                                      QStringLiteral("GuidValorizacionParametro = ? AND (Valor IS NULL OR Valor <> ?)"),
                                      {m_guid, m_valor});
        }
        // An error thrown earlier skips this commit and makes the result false.
        t.commit();
    }, 1);
}
