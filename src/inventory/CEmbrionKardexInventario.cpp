#include "inventory/CEmbrionKardexInventario.h"

#include "inventory/CEmbrion.h"
#include "inventory/ReglasEmbrion.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

namespace {

const QString kModulo = QStringLiteral("CEMBRIONKARDEXINVENTARIO");
const QString kTabla = QStringLiteral("EmbrionKardexInventario");
const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

void CEmbrionKardexInventario::Cargar(const QString& donde, qint64 valor)
{
    AtraparErrores(QStringLiteral("CargarPropiedades"), kModulo, [&] {
        auto st = m_c.prepare(QStringLiteral("SELECT IDEmbrionKardexInventario, IDEmbrion, IDKardexInventario, Fecha, "
                                             "Valor, Modificado, Creado, GuidEmbrionKardexInventario "
                                             "FROM EmbrionKardexInventario WHERE %1 "
                                             "ORDER BY IDEmbrionKardexInventario LIMIT 1")
                                  .arg(donde));
        st.bindAll({valor});
        if (!st.next())
            return;
        auto n = [&](int i) {
            return st.value(i).isNull() ? qint64(-1) : st.value(i).toLongLong();
        };
        IDEmbrionKardexInventario = n(0);
        IDEmbrion = n(1);
        IDKardexInventario = n(2);
        Fecha = ReglasKardex::TextoFecha(st.value(3));
        Valor = st.value(4).toDouble();
        Modificado = st.value(5).toString();
        Creado = st.value(6).toString();
        GuidEmbrionKardexInventario = st.value(7).toString();
    });
}

void CEmbrionKardexInventario::Init(qint64 id)
{
    Cargar(QStringLiteral("IDEmbrionKardexInventario = ?"), id);
}

void CEmbrionKardexInventario::InitByIDEmbrion(qint64 idEmbrion)
{
    Cargar(QStringLiteral("IDEmbrion = ?"), idEmbrion);
}

void CEmbrionKardexInventario::InitByIdKardex(qint64 idInventarioKardex)
{
    Cargar(QStringLiteral("IDKardexInventario = ?"), idInventarioKardex);
}

bool CEmbrionKardexInventario::Guardar()
{
    const auto dia = ReglasKardex::Dia(Fecha);
    if (!dia) {
        m_error = QStringLiteral("No se pudo guardar el inventario del embrión: la fecha no es válida.");
        return false;
    }
    const bool ok = AtraparErrores(QStringLiteral("Guardar"), kModulo, [&] {
        db::Transaction t(m_c.shared_from_this());
        const EscritorTabla::Valores v{{QStringLiteral("IDEmbrion"), IDEmbrion},
                                       {QStringLiteral("IDKardexInventario"), IDKardexInventario},
                                       {QStringLiteral("Fecha"), *dia},
                                       {QStringLiteral("Valor"), Valor}};
        const bool existe =
            IDEmbrionKardexInventario > 0 && !m_c.scalar(QStringLiteral("SELECT 1 FROM EmbrionKardexInventario "
                                                                        "WHERE IDEmbrionKardexInventario = ?"),
                                                         {IDEmbrionKardexInventario})
                                                  .isNull();
        if (existe)
            EscritorTabla::Actualizar(m_c, kTabla, v, QStringLiteral("IDEmbrionKardexInventario = ?"),
                                      {IDEmbrionKardexInventario});
        else
            IDEmbrionKardexInventario = EscritorTabla::Insertar(m_c, kTabla, v);
        t.commit();
    });
    if (!ok)
        m_error = QStringLiteral("No se pudo guardar el inventario del embrión.");
    return ok;
}

bool CEmbrionKardexInventario::EliminarDesdeInventarioKardex(qint64 idInventarioKardex)
{
    CEmbrionKardexInventario fila(m_c);
    fila.InitByIdKardex(idInventarioKardex);
    if (fila.IDKardexInventario <= 0)
        return true;
    const bool ok = AtraparErrores(QStringLiteral("EliminarDesdeInventarioKardex"), kModulo, [&] {
        db::Transaction t(m_c.shared_from_this());
        EscritorTabla::Borrar(m_c, kTabla, QStringLiteral("IDKardexInventario = ?"), {idInventarioKardex});
        CEmbrion embrion(m_c);
        if (!embrion.EliminarUnico(fila.IDEmbrion))
            throw db::Error(db::err::kEngine, QStringLiteral("No se pudo eliminar el embrión."));
        t.commit();
    });
    if (!ok)
        m_error = QStringLiteral("No se pudo eliminar el inventario del embrión.");
    return ok;
}

bool CEmbrionKardexInventario::Validar()
{
    m_error.clear();
    if (IDEmbrion <= 0)
        m_error += QStringLiteral("Debe ingresar el embrión") + kCrLf;
    if (IDKardexInventario <= 0)
        m_error += QStringLiteral("Debe ingresar el inventario de kárdex") + kCrLf;
    m_error += basFunciones::ValidarFechaCompleta(Fecha);
    if (!(Valor > 0))
        m_error += QStringLiteral("Debe ingresar el valor del embrión") + kCrLf;
    return m_error.isEmpty();
}

QDate CEmbrionKardexInventario::ObtenerFechaCierre() const
{
    QDate r(1899, 12, 30);
    AtraparErrores(QStringLiteral("ObtenerFechaCierre"), kModulo, [&] { r = ReglasEmbrion::FechaCierre(m_c); });
    return r;
}

bool CEmbrionKardexInventario::EsModificable() const
{
    bool r = true;
    AtraparErrores(QStringLiteral("EsModificable"), kModulo, [&] { r = ReglasEmbrion::EsModificable(m_c, Fecha); });
    return r;
}

double CEmbrionKardexInventario::ObtenerValorPonderadoEnFecha(qint64 idEmbrion, const QDate& dia) const
{
    double r = 0;
    AtraparErrores(QStringLiteral("ObtenerValorPonderadoEnFecha"), kModulo,
                   [&] { r = ReglasEmbrion::ValorPonderado(m_c, idEmbrion, dia); });
    return r;
}

ParKardex CEmbrionKardexInventario::ObtenerValorYCantidadInventarioPorFecha(qint64 idEmbrion, const QDate& dia) const
{
    ParKardex r;
    AtraparErrores(QStringLiteral("ObtenerValorYCantidadInventarioPorFecha"), kModulo,
                   [&] { r = ReglasEmbrion::ParInventario(m_c, idEmbrion, dia); });
    return r;
}

QString CEmbrionKardexInventario::ObtenerFechaInventarioPorElemento(qint64 idEmbrion, const QDate& dia) const
{
    QString r;
    AtraparErrores(QStringLiteral("ObtenerFechaInventarioPorElemento"), kModulo, [&] {
        const auto f = ReglasEmbrion::FechaInventario(m_c, idEmbrion, dia);
        r = f ? f->toString(Qt::ISODate) : QString();
    });
    return r;
}
