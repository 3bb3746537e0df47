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

const LibroEmbriones::Columnas<CEmbrionKardexInventario>& CEmbrionKardexInventario::Columnas()
{
    using U = LibroEmbriones::Uso;
    static const LibroEmbriones::Columnas<CEmbrionKardexInventario> k{
        {"IDEmbrionKardexInventario", &CEmbrionKardexInventario::IDEmbrionKardexInventario, U::Clave},
        {"IDEmbrion", &CEmbrionKardexInventario::IDEmbrion},
        {"IDKardexInventario", &CEmbrionKardexInventario::IDKardexInventario},
        {"Fecha", &CEmbrionKardexInventario::Fecha, U::Fecha},
        {"Valor", &CEmbrionKardexInventario::Valor},
        {"Modificado", &CEmbrionKardexInventario::Modificado, U::Sello},
        {"Creado", &CEmbrionKardexInventario::Creado, U::Sello},
        {"GuidEmbrionKardexInventario", &CEmbrionKardexInventario::GuidEmbrionKardexInventario, U::Sello},
    };
    return k;
}

const FilaLibro::Tabla& CEmbrionKardexInventario::Fila()
{
    return kFila;
}

void CEmbrionKardexInventario::Init(qint64 id)
{
    Cargar(QStringLiteral("CargarPropiedades"), QStringLiteral("IDEmbrionKardexInventario = ?"), id);
}

void CEmbrionKardexInventario::InitByIDEmbrion(qint64 idEmbrion)
{
    Cargar(QStringLiteral("CargarPropiedades"), QStringLiteral("IDEmbrion = ?"), idEmbrion);
}

void CEmbrionKardexInventario::InitByIdKardex(qint64 idInventarioKardex)
{
    Cargar(QStringLiteral("CargarPropiedades"), QStringLiteral("IDKardexInventario = ?"), idInventarioKardex);
}

bool CEmbrionKardexInventario::Guardar()
{
    return GuardarFila();
}

bool CEmbrionKardexInventario::EliminarDesdeInventarioKardex(qint64 idInventarioKardex)
{
    CEmbrionKardexInventario fila(m_c);
    fila.InitByIdKardex(idInventarioKardex);
    if (fila.IDKardexInventario <= 0)
        return true;
    const bool ok = Atrapar(QStringLiteral("EliminarDesdeInventarioKardex"), [&] {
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

CEmbrionKardexInventario::Filas::Filas() : PropietarioFilas(QStringLiteral("EmbrionKardexInventario")) {}

void CEmbrionKardexInventario::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const QVariant embrion = ValorFinal(c, fila, valores, QStringLiteral("IDEmbrion"));
    const QString m = ReglasEmbrion::RevisarFilaGrilla(embrion, ValorFinal(c, fila, valores, QStringLiteral("Fecha")),
                                                       ValorFinal(c, fila, valores, QStringLiteral("Valor")), true);
    if (!m.isEmpty())
        Rechazar(m.trimmed());
}
