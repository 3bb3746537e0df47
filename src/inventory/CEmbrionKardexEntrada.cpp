#include "inventory/CEmbrionKardexEntrada.h"

#include "inventory/CEmbrion.h"
#include "inventory/FilaLibro.h"
#include "inventory/ReglasEmbrion.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

namespace {

const QString kModulo = QStringLiteral("CEMBRIONKARDEXENTRADA");
const QString kTabla = QStringLiteral("EmbrionKardexEntrada");
const QString kCrLf = QStringLiteral("\r\n");
const FilaLibro::Tabla kFila{kTabla, QStringLiteral("IDEmbrionKardexEntrada"), kModulo,
                             QStringLiteral("la entrada del embrión")};

}  // namespace

const LibroEmbriones::Columnas<CEmbrionKardexEntrada>& CEmbrionKardexEntrada::Columnas()
{
    using U = LibroEmbriones::Uso;
    static const LibroEmbriones::Columnas<CEmbrionKardexEntrada> k{
        {"IDEmbrionKardexEntrada", &CEmbrionKardexEntrada::IDEmbrionKardexEntrada, U::Clave},
        {"IDEmbrion", &CEmbrionKardexEntrada::IDEmbrion},
        {"IDKardexEntrada", &CEmbrionKardexEntrada::IDKardexEntrada},
        {"Fecha", &CEmbrionKardexEntrada::Fecha, U::Fecha},
        {"Valor", &CEmbrionKardexEntrada::Valor},
        {"IDMotivoEntrada", &CEmbrionKardexEntrada::IDMotivoEntrada},
        {"Factura", &CEmbrionKardexEntrada::Factura},
        {"Modificado", &CEmbrionKardexEntrada::Modificado, U::Sello},
        {"Creado", &CEmbrionKardexEntrada::Creado, U::Sello},
        {"GuidEmbrionKardexEntrada", &CEmbrionKardexEntrada::GuidEmbrionKardexEntrada, U::Sello},
    };
    return k;
}

const FilaLibro::Tabla& CEmbrionKardexEntrada::Fila()
{
    return kFila;
}

void CEmbrionKardexEntrada::Init(qint64 id)
{
    Cargar(QStringLiteral("CargarPropiedades"), QStringLiteral("IDEmbrionKardexEntrada = ?"), id);
}

void CEmbrionKardexEntrada::InitByIdKardex(qint64 idEntradaKardex)
{
    Cargar(QStringLiteral("CargarPropiedades"), QStringLiteral("IDKardexEntrada = ?"), idEntradaKardex);
}

bool CEmbrionKardexEntrada::Guardar()
{
    return GuardarFila();
}

bool CEmbrionKardexEntrada::EliminarDesdeEntradaKardex(qint64 idEntradaKardex)
{
    CEmbrionKardexEntrada fila(m_c);
    fila.InitByIdKardex(idEntradaKardex);
    if (fila.IDKardexEntrada <= 0)
        return true;
    const bool ok = Atrapar(QStringLiteral("EliminarDesdeEntradaKardex"), [&] {
        db::Transaction t(m_c.shared_from_this());
        EscritorTabla::Borrar(m_c, kTabla, QStringLiteral("IDKardexEntrada = ?"), {idEntradaKardex});
        CEmbrion embrion(m_c);
        if (!embrion.EliminarUnico(fila.IDEmbrion))
            throw db::Error(db::err::kEngine, QStringLiteral("No se pudo eliminar el embrión."));
        t.commit();
    });
    if (!ok)
        m_error = QStringLiteral("No se pudo eliminar la entrada del embrión.");
    return ok;
}

bool CEmbrionKardexEntrada::Validar()
{
    m_error = ReglasEmbrion::ValidarFila(IDEmbrion, IDKardexEntrada, QStringLiteral("la entrada de kárdex"), Fecha, Valor);
    if (ReglasEmbrion::EmbrionesEnKardexActivo(m_c) && IDMotivoEntrada <= 0)
        m_error += QStringLiteral("Debe ingresar el motivo de entrada") + kCrLf;
    return m_error.isEmpty();
}

CEmbrionKardexEntrada::Filas::Filas() : PropietarioFilas(QStringLiteral("EmbrionKardexEntrada")) {}

void CEmbrionKardexEntrada::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const QVariant embrion = ValorFinal(c, fila, valores, QStringLiteral("IDEmbrion"));
    const QString m = ReglasEmbrion::RevisarFilaGrilla(embrion, ValorFinal(c, fila, valores, QStringLiteral("Fecha")),
                                                       ValorFinal(c, fila, valores, QStringLiteral("Valor")), true);
    if (!m.isEmpty())
        Rechazar(m.trimmed());
}
