#include "paddocks/CatalogoEconomia.h"

#include "core/EscritorTabla.h"
#include "core/db/Connection.h"

namespace CatalogoEconomia {

namespace {
const QString kActividades = QStringLiteral("ListaActividades");
const QString kRubros = QStringLiteral("ListaRubros");
}  // namespace

NuevaActividad AgregarActividad(db::Connection& c, const QString& nombre)
{
    NuevaActividad r;
    if (nombre.isEmpty())
        return r;
    db::Transaction t(c.shared_from_this());
    // Letter case aside ("leche" finds "Leche"); accents and blanks count.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaActividades WHERE UCase(Descripcion) = UCase(?) COLLATE BINARY"), {nombre})
            .toLongLong()
        > 0) {
        r.duplicada = true;
        return r;
    }
    r.id = qint32(EscritorTabla::Insertar(c, kActividades, {{QStringLiteral("Descripcion"), nombre}}));
    t.commit();
    return r;
}

bool HabilitarActividad(db::Connection& c, qint32 actividad, bool habilitada)
{
    return EscritorTabla::Actualizar(c, kActividades, {{QStringLiteral("Activo"), habilitada ? 1 : 0}},
                                     QStringLiteral("IDActividad = ?"), {actividad})
           > 0;
}

qint64 AgregarRubro(db::Connection& c, qint32 actividad, qint32 tipo, qint32 concepto, const QString& nombre)
{
    if (nombre.isEmpty())
        return 0;
    return EscritorTabla::Insertar(c, kRubros,
                                   {{QStringLiteral("IDActividad"), actividad},
                                    {QStringLiteral("IDTipo"), tipo},
                                    {QStringLiteral("IDConcepto"), concepto},
                                    {QStringLiteral("Descripcion"), nombre}});
}

Eliminacion EliminarRubro(db::Connection& c, qint32 actividad, qint32 tipo, qint32 concepto, const QString& nombre)
{
    if (nombre == kRubroObligatorio)
        return Eliminacion::Obligatorio;
    db::Transaction t(c.shared_from_this());
    // Names compare with case here, as the tree tells its items apart.
    const QVariant id = c.scalar(QStringLiteral("SELECT IDRubro FROM ListaRubros WHERE IDActividad = ? AND IDTipo = ? "
                                                "AND IDConcepto = ? AND Descripcion = ? COLLATE BINARY ORDER BY IDRubro LIMIT 1"),
                                 {actividad, tipo, concepto, nombre});
    if (id.isNull())
        return Eliminacion::NoExiste;
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Economia WHERE IDRubro = ?"), {id}).toLongLong() > 0)
        return Eliminacion::ConTransacciones;
    EscritorTabla::Borrar(c, kRubros, QStringLiteral("IDRubro = ?"), {id});
    t.commit();
    return Eliminacion::Eliminado;
}

QString TextoEliminacion(Eliminacion e)
{
    switch (e) {
    case Eliminacion::Obligatorio:
        return QStringLiteral("No se puede eliminar. Hembras adultas de descarte es un rubro obligatorio.");
    case Eliminacion::ConTransacciones:
        return QStringLiteral("No se puede eliminar el rubro ya que existen registros de transacciones asociados a este.");
    case Eliminacion::Eliminado:
    case Eliminacion::NoExiste:
        break;
    }
    return {};
}

}  // namespace CatalogoEconomia
