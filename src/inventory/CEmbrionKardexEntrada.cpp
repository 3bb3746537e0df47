/*
 * Binds an embryo's entry in the embryo ledger to its table and states its rules. The column map
 * and the table record feed the inherited loading and deleting code, so most methods here supply
 * just a condition, a key or a message. Deletion starts from the id of the supplies entry and goes
 * on to the embryo itself. Validar checks the record's own fields and gathers its complaints in
 * m_error, while the nested Filas judges a grid row from its pending values.
 */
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
// Must stay below the strings it is built from: constants like these are initialised in order of
// definition within one file.
const FilaLibro::Tabla kFila{kTabla, QStringLiteral("IDEmbrionKardexEntrada"), kModulo,
                             QStringLiteral("la entrada del embrión")};

}  // namespace

const LibroEmbriones::Columnas<CEmbrionKardexEntrada>& CEmbrionKardexEntrada::Columnas()
{
    using C = CEmbrionKardexEntrada;
    using U = LibroEmbriones::Uso;
    static const auto k = LibroEmbriones::ConClaveYSellos<C>("IDEmbrionKardexEntrada", &C::IDEmbrionKardexEntrada,
        {{"IDEmbrion", &C::IDEmbrion},
         {"IDKardexEntrada", &C::IDKardexEntrada},
         {"Fecha", &C::Fecha, U::Fecha},
         {"Valor", &C::Valor},
         {"IDMotivoEntrada", &C::IDMotivoEntrada},
         {"Factura", &C::Factura}},
        "GuidEmbrionKardexEntrada", &C::GuidEmbrionKardexEntrada);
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

bool CEmbrionKardexEntrada::EliminarDesdeEntradaKardex(qint64 idEntradaKardex)
{
    return EliminarVinculada(QStringLiteral("EliminarDesdeEntradaKardex"), &CEmbrionKardexEntrada::InitByIdKardex, &CEmbrionKardexEntrada::IDKardexEntrada,
                             QStringLiteral("IDKardexEntrada"), idEntradaKardex, QStringLiteral("No se pudo eliminar la entrada del embrión."),
                             [&](const CEmbrionKardexEntrada& fila) {
                                 // EliminarUnico also answers true when other ledger rows keep the
                                 // embryo, so that case passes quietly. A real failure is thrown,
                                 // since this callback returns nothing that could report it.
                                 CEmbrion embrion(m_c);
                                 if (!embrion.EliminarUnico(fila.IDEmbrion))
                                     throw db::Error(db::err::kEngine, QStringLiteral("No se pudo eliminar el embrión."));
                             });
}

bool CEmbrionKardexEntrada::Validar()
{
    m_error = ReglasEmbrion::ValidarFila(IDEmbrion, IDKardexEntrada, QStringLiteral("la entrada de kárdex"), Fecha, Valor);
    // The reason is required while embryos are kept in the supplies ledger. Its line is appended,
    // so one pass can report several faults; an empty text means valid.
    if (ReglasEmbrion::EmbrionesEnKardexActivo(m_c) && IDMotivoEntrada <= 0)
        m_error += QStringLiteral("Debe ingresar el motivo de entrada") + kCrLf;
    return m_error.isEmpty();
}

CEmbrionKardexEntrada::Filas::Filas() : PropietarioFilas(QStringLiteral("EmbrionKardexEntrada")) {}

void CEmbrionKardexEntrada::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const QVariant embrion = ValorFinal(c, fila, valores, QStringLiteral("IDEmbrion"));
    // The closing true asks for a value above zero too, which the exit grid does not.
    const QString m = ReglasEmbrion::RevisarFilaGrilla(embrion, ValorFinal(c, fila, valores, QStringLiteral("Fecha")),
                                                       ValorFinal(c, fila, valores, QStringLiteral("Valor")), true);
    if (!m.isEmpty())
        Rechazar(m.trimmed());
}
