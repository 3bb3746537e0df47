#include "RefrescoTrazabilidad.h"

#include "core/AtraparErrores.h"
#include "core/CDatosFinca.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "records/CTrazabilidad.h"

#include <functional>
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

namespace {

// The department and municipality go in as their numbers, as a transfer
// writes them: every reader of the stays joins Departamentos and Municipios
// by number, so a name there would show no place. Null when the farm names
// none or the lists lack it.
QVariant NumeroDepartamento(const std::shared_ptr<db::Connection>& c, const QVariant& depto)
{
    if (depto.isNull())
        return QVariant();
    return CDatosFinca::LugarDe(*c, ValorFinca(c, QStringLiteral("cboPais")).toString(), depto.toString(), QString())
        .idDepartamento;
}

QVariant NumeroMunicipio(const std::shared_ptr<db::Connection>& c, const QVariant& depto, const QVariant& mpio)
{
    if (depto.isNull() || mpio.isNull())
        return QVariant();
    return CDatosFinca::LugarDe(*c, ValorFinca(c, QStringLiteral("cboPais")).toString(), depto.toString(),
                                mpio.toString())
        .idMunicipio;
}

}  // namespace

Resultado Ejecutar(const std::shared_ptr<db::Connection>& c, const QString& nombreArchivoFinca, const QDateTime& ahora)
{
    const QVariant nombre = ValorFinca(c, QStringLiteral("txtNomFinca"));
    const QVariant nombreDepto = ValorFinca(c, QStringLiteral("cboDepto"));
    const QVariant depto = NumeroDepartamento(c, nombreDepto);
    const QVariant mpio = NumeroMunicipio(c, nombreDepto, ValorFinca(c, QStringLiteral("cboMpio")));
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
    QVariant nombreDepto;
    const struct {
        std::function<void()> leer;
        int paso;
    } lecturas[] = {
        {[&] { f.nombre = ValorFinca(c, QStringLiteral("txtNomFinca")); }, 1},
        {[&] {
             nombreDepto = ValorFinca(c, QStringLiteral("cboDepto"));
             f.departamento = NumeroDepartamento(c, nombreDepto);
         }, 3},
        {[&] { f.municipio = NumeroMunicipio(c, nombreDepto, ValorFinca(c, QStringLiteral("cboMpio"))); }, 4},
        {[&] { f.vereda = ValorFinca(c, QStringLiteral("txtVereda")); }, 5}};
    for (const auto& l : lecturas)
        if (!AtraparErrores(proc, modulo, l.leer, l.paso).siguio())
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
