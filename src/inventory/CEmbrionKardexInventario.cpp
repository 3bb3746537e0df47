#include "inventory/CEmbrionKardexInventario.h"

#include "inventory/CEmbrion.h"
#include "inventory/FilaLibro.h"
#include "inventory/ReglasEmbrion.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

namespace {

const QString kModulo = QStringLiteral("CEMBRIONKARDEXINVENTARIO");
const QString kTabla = QStringLiteral("EmbrionKardexInventario");
const FilaLibro::Tabla kFila{kTabla, QStringLiteral("IDEmbrionKardexInventario"), kModulo,
                             QStringLiteral("el inventario del embrión")};

}  // namespace

void CEmbrionKardexInventario::Cargar(const QString& donde, qint64 valor)
{
    AtraparErrores(QStringLiteral("CargarPropiedades"), kModulo, [&] {
        FilaLibro::Leer(m_c,
                        QStringLiteral("SELECT IDEmbrionKardexInventario, IDEmbrion, IDKardexInventario, Fecha, "
                                       "Valor, Modificado, Creado, GuidEmbrionKardexInventario "
                                       "FROM EmbrionKardexInventario WHERE %1 "
                                       "ORDER BY IDEmbrionKardexInventario LIMIT 1")
                            .arg(donde),
                        valor, [&](const FilaLibro::Columnas& f) {
                            IDEmbrionKardexInventario = f.n(0);
                            IDEmbrion = f.n(1);
                            IDKardexInventario = f.n(2);
                            Fecha = f.fecha(3);
                            Valor = f.d(4);
                            Modificado = f.t(5);
                            Creado = f.t(6);
                            GuidEmbrionKardexInventario = f.t(7);
                        });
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
    return FilaLibro::Guardar(m_c, kFila, IDEmbrionKardexInventario, Fecha, m_error, [&](const QDate& dia) {
        return EscritorTabla::Valores{{QStringLiteral("IDEmbrion"), IDEmbrion},
                                      {QStringLiteral("IDKardexInventario"), IDKardexInventario},
                                      {QStringLiteral("Fecha"), dia},
                                      {QStringLiteral("Valor"), Valor}};
    });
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
    m_error = ReglasEmbrion::ValidarFila(IDEmbrion, IDKardexInventario, QStringLiteral("el inventario de kárdex"), Fecha, Valor);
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

CEmbrionKardexInventario::Filas::Filas() : PropietarioFilas(QStringLiteral("EmbrionKardexInventario")) {}

void CEmbrionKardexInventario::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const QVariant embrion = ValorFinal(c, fila, valores, QStringLiteral("IDEmbrion"));
    const QString m = ReglasEmbrion::RevisarFilaGrilla(embrion, ValorFinal(c, fila, valores, QStringLiteral("Fecha")),
                                                       ValorFinal(c, fila, valores, QStringLiteral("Valor")), true);
    if (!m.isEmpty())
        Rechazar(m.trimmed());
}
