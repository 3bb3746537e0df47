#include "inventory/CSemenInventario.h"

#include "inventory/CKardexInventario.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <cmath>

namespace {

const QString kModulo = QStringLiteral("CSemenInventario");
const QString kTabla = QStringLiteral("InventarioSemen");
const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

CSemenInventario::CSemenInventario(db::Connection& c) : m_c(c) {}

qint64 CSemenInventario::Valor() const
{
    return qint64(std::nearbyint(m_valor));
}

void CSemenInventario::Init(qint64 idInventarioSemen)
{
    AtraparErrores(QStringLiteral("Init"), QStringLiteral("CINVENTARIOSEMEN"), [&] {
        auto st = m_c.prepare(QStringLiteral("SELECT IDInventarioSemen, Fecha, IDElemento, Cantidad, Valor, "
                                             "Observaciones, Modificado, Creado, GuidInventarioSemen "
                                             "FROM InventarioSemen WHERE IDInventarioSemen = ?"));
        st.bindAll({idInventarioSemen});
        if (!st.next())
            return;
        auto n = [&](int i) {
            return st.value(i).isNull() ? qint64(-1) : st.value(i).toLongLong();
        };
        auto t = [&](int i) {
            return st.value(i).isNull() ? QString() : st.value(i).toString();
        };
        IDInventarioSemen = n(0);
        Fecha = ReglasKardex::TextoFecha(st.value(1));
        IDElemento = n(2);
        Cantidad = n(3);
        m_valor = st.value(4).toDouble();
        Observaciones = t(5);
        Modificado = t(6);
        Creado = t(7);
        GuidInventarioSemen = t(8);
    });
}

bool CSemenInventario::Guardar()
{
    const auto dia = ReglasKardex::Dia(Fecha);
    if (!dia) {
        m_error = QStringLiteral("No se pudo guardar el inventario de semen: la fecha no es válida.");
        return false;
    }
    const bool ok = AtraparErrores(QStringLiteral("Guardar"), QStringLiteral("CINVENTARIOSEMEN"), [&] {
        db::Transaction t(m_c.shared_from_this());
        const EscritorTabla::Valores v{{QStringLiteral("Fecha"), *dia},
                                       {QStringLiteral("IDElemento"), IDElemento},
                                       {QStringLiteral("Cantidad"), Cantidad},
                                       {QStringLiteral("Valor"), m_valor},
                                       {QStringLiteral("Observaciones"), Observaciones}};
        const bool existe = IDInventarioSemen > 0 &&
                            !m_c.scalar(QStringLiteral("SELECT 1 FROM InventarioSemen WHERE IDInventarioSemen = ?"),
                                        {IDInventarioSemen})
                                 .isNull();
        if (existe)
            EscritorTabla::Actualizar(m_c, kTabla, v, QStringLiteral("IDInventarioSemen = ?"), {IDInventarioSemen});
        else
            IDInventarioSemen = EscritorTabla::Insertar(m_c, kTabla, v);
        t.commit();
    });
    if (!ok)
        m_error = QStringLiteral("No se pudo guardar el inventario de semen.");
    return ok;
}

bool CSemenInventario::EliminarDesdeInventarioKardex(const CKardexInventario& inventario)
{
    m_error.clear();
    if (inventario.IDInventarioSemen <= 0)
        return true;
    CSemenInventario s(m_c);
    s.Init(inventario.IDInventarioSemen);
    if (s.IDInventarioSemen <= 0)
        return true;
    const bool ok =
        AtraparErrores(QStringLiteral("EliminarDesdeInventarioKardex"), QStringLiteral("CINVENTARIOSEMEN"), [&] {
            EscritorTabla::Borrar(m_c, kTabla, QStringLiteral("IDInventarioSemen = ?"), {s.IDInventarioSemen});
        });
    if (!ok)
        m_error = QStringLiteral("Error eliminando inventario de semen");
    return ok;
}

bool CSemenInventario::Validar()
{
    m_error = basFunciones::ValidarFechaCompleta(Fecha);
    if (IDElemento == 0)
        m_error += QStringLiteral("Debe seleccionar un semen") + kCrLf;
    if (Cantidad <= 0)
        m_error += QStringLiteral("Debe ingresar una cantidad mayor a cero") + kCrLf;
    if (!(m_valor > 0))
        m_error += QStringLiteral("Debe ingresar un valor mayor a cero") + kCrLf;
    return m_error.isEmpty();
}

double CSemenInventario::ObtenerExistenciasSemenPorFecha(qint64 idSemen, const QDate& dia) const
{
    double r = 0;
    AtraparErrores(QStringLiteral("ObtenerExistenciasSemenPorFecha"), kModulo,
                   [&] { r = ReglasKardex::Disponible(m_c, idSemen, dia, ReglasKardex::kSemen); });
    return r;
}

ParKardex CSemenInventario::ObtenerValorYCantidadInventarioPorFecha(qint64 idSemen, const QDate& dia) const
{
    ParKardex r;
    AtraparErrores(QStringLiteral("ObtenerValorYCantidadInventarioPorFecha"), kModulo,
                   [&] { r = ReglasKardex::ParInventario(m_c, idSemen, dia, ReglasKardex::kSemen); });
    return r;
}

QString CSemenInventario::ObtenerFechaInventarioPorElemento(qint64 idSemen, const QDate& dia) const
{
    QString r;
    AtraparErrores(QStringLiteral("ObtenerFechaInventarioPorElemento"), kModulo, [&] {
        const auto f = ReglasKardex::FechaInventario(m_c, idSemen, dia, ReglasKardex::kSemen);
        r = f ? f->toString(Qt::ISODate) : QString();
    });
    return r;
}
