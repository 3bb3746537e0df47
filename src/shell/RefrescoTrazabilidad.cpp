#include "RefrescoTrazabilidad.h"

#include "core/db/Connection.h"
#include "records/CTrazabilidad.h"

namespace RefrescoTrazabilidad {

QVariant ValorFinca(const std::shared_ptr<db::Connection>& c, const QString& control)
{
    auto st = c->prepare(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = ? LIMIT 1"));
    st.bindAll({control});
    if (!st.next())
        return QVariant();
    const QVariant v = st.value(0);
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return QVariant();
    return v.toString();
}

Resultado Ejecutar(const std::shared_ptr<db::Connection>& c, const QString& nombreArchivoFinca, const QDateTime& ahora)
{
    const QVariant nombre = ValorFinca(c, QStringLiteral("txtNomFinca"));
    const QVariant depto = ValorFinca(c, QStringLiteral("cboDepto"));
    const QVariant mpio = ValorFinca(c, QStringLiteral("cboMpio"));
    const QVariant vereda = ValorFinca(c, QStringLiteral("txtVereda"));

    const auto escrito = CTrazabilidad::RefrescarPresentes(*c, {nombre, nombreArchivoFinca, depto, mpio, vereda}, ahora);
    Resultado r;
    r.insertadas = escrito.insertadas;
    r.actualizadas = escrito.actualizadas;
    return r;
}

}  // namespace RefrescoTrazabilidad
