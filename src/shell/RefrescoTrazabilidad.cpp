#include "RefrescoTrazabilidad.h"

#include "core/AtraparErrores.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "records/CTrazabilidad.h"

#include <optional>

namespace RefrescoTrazabilidad {

QVariant ValorFinca(const std::shared_ptr<db::Connection>& c, const QString& control)
{
    auto st = c->prepare(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = ? LIMIT 1"));
    st.bindAll({control});
    if (!st.next())
        return QVariant();
    const QVariant v = st.value(0);
    // Blanks alone are no value; a tab or a no-break space is one, as stored.
    if (v.isNull() || basFunciones::Trim(v.toString()).isEmpty())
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

bool Actualizar(const std::shared_ptr<db::Connection>& c, const QString& nombreArchivoFinca, const QDateTime& ahora)
{
    const QString proc = QStringLiteral("mnuArActualizarTrazabilidad_Click");
    const QString modulo = QStringLiteral("frmPrincipal");
    CTrazabilidad::DatosFinca f;
    f.archivo = nombreArchivoFinca;
    const struct {
        const char* control;
        QVariant* valor;
        int paso;
    } lecturas[] = {{"txtNomFinca", &f.nombre, 1}, {"cboDepto", &f.departamento, 3}, {"cboMpio", &f.municipio, 4},
                    {"txtVereda", &f.vereda, 5}};
    for (const auto& l : lecturas)
        if (!AtraparErrores(proc, modulo, [&] { *l.valor = ValorFinca(c, QString::fromLatin1(l.control)); }, l.paso).siguio())
            return false;
    // One transaction: a "leave" takes the open stays already added back.
    // Opening it may wait behind the farm's check and be refused: step 6.
    std::optional<db::Transaction> tx;
    if (!AtraparErrores(proc, modulo, [&] { tx.emplace(c); }, 6).siguio())
        return false;
    if (!AtraparErrores(proc, modulo, [&] { CTrazabilidad::AbrirFaltantes(*c, f, ahora); }, 7).siguio())
        return false;
    return AtraparErrores(proc, modulo, [&] {
        CTrazabilidad::ReescribirAbiertas(*c, f, ahora);
    }, 9).siguio() && AtraparErrores(proc, modulo, [&] {
        if (tx)
            tx->commit();
    }, 9).siguio();
}

}  // namespace RefrescoTrazabilidad
