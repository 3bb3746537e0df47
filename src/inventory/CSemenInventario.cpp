#include "inventory/CSemenInventario.h"

#include "inventory/CKardexInventario.h"
#include "inventory/FilaLibro.h"
#include "inventory/basKardexSemen.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <cmath>

namespace {

const QString kModulo = QStringLiteral("CSemenInventario");
const QString kTabla = QStringLiteral("InventarioSemen");
const FilaLibro::Tabla kFila{kTabla, QStringLiteral("IDInventarioSemen"), QStringLiteral("CINVENTARIOSEMEN"),
                             QStringLiteral("el inventario de semen")};

}  // namespace

CSemenInventario::CSemenInventario(db::Connection& c) : m_c(c) {}

qint64 CSemenInventario::Valor() const
{
    return qint64(std::nearbyint(m_valor));
}

void CSemenInventario::Init(qint64 idInventarioSemen)
{
    AtraparErrores(QStringLiteral("Init"), QStringLiteral("CINVENTARIOSEMEN"), [&] {
        FilaLibro::Leer(m_c,
                        QStringLiteral("SELECT IDInventarioSemen, Fecha, IDElemento, Cantidad, Valor, "
                                       "Observaciones, Modificado, Creado, GuidInventarioSemen "
                                       "FROM InventarioSemen WHERE IDInventarioSemen = ?"),
                        idInventarioSemen, [&](const FilaLibro::Columnas& f) {
                            IDInventarioSemen = f.n(0);
                            Fecha = f.fecha(1);
                            IDElemento = f.n(2);
                            Cantidad = f.n(3);
                            m_valor = f.d(4);
                            Observaciones = f.t(5);
                            Modificado = f.t(6);
                            Creado = f.t(7);
                            GuidInventarioSemen = f.t(8);
                        });
    });
}

bool CSemenInventario::Guardar()
{
    return FilaLibro::Guardar(m_c, kFila, IDInventarioSemen, Fecha, m_error, [&](const QDate& dia) {
        return EscritorTabla::Valores{{QStringLiteral("Fecha"), dia},
                                      {QStringLiteral("IDElemento"), IDElemento},
                                      {QStringLiteral("Cantidad"), Cantidad},
                                      {QStringLiteral("Valor"), m_valor},
                                      {QStringLiteral("Observaciones"), Observaciones}};
    });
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
    m_error = basKardexSemen::ValidarFila(Fecha, IDElemento, Cantidad, m_valor);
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
