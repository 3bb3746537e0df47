/*
 * Keeps the monthly counts of the embryo ledger, both as single records and as a month's closing.
 * The closing clears the next month's first day, writes the worth of the embryos that remain, then
 * ties those counts to the supplies counts of the same day, so the supplies counts must already be
 * there. Single records are loaded by their own id, by embryo or by linked supplies count, and the
 * last of these also drives deletion. The static closing methods work straight on the connection
 * they are given and touch no record object.
 */
#include "inventory/CEmbrionKardexInventario.h"

#include "inventory/CEmbrion.h"
#include "inventory/FilaLibro.h"
#include "inventory/ReglasEmbrion.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <utility>
#include <vector>

namespace {

const QString kModulo = QStringLiteral("CEMBRIONKARDEXINVENTARIO");
const QString kTabla = QStringLiteral("EmbrionKardexInventario");
const FilaLibro::Tabla kFila{kTabla, QStringLiteral("IDEmbrionKardexInventario"), kModulo,
                             QStringLiteral("el inventario del embrión")};

}  // namespace

const LibroEmbriones::Columnas<CEmbrionKardexInventario>& CEmbrionKardexInventario::Columnas()
{
    using C = CEmbrionKardexInventario;
    using U = LibroEmbriones::Uso;
    // Built once, on the first call, and shared by the records of this class; it holds member
    // pointers, not values, so it depends on no particular record.
    static const auto k = LibroEmbriones::ConClaveYSellos<C>("IDEmbrionKardexInventario", &C::IDEmbrionKardexInventario,
        {{"IDEmbrion", &C::IDEmbrion},
         {"IDKardexInventario", &C::IDKardexInventario},
         {"Fecha", &C::Fecha, U::Fecha},
         {"Valor", &C::Valor}},
        "GuidEmbrionKardexInventario", &C::GuidEmbrionKardexInventario);
    return k;
}

const FilaLibro::Tabla& CEmbrionKardexInventario::Fila()
{
    return kFila;
}

void CEmbrionKardexInventario::GenerarInventarioSiguiente(db::Connection& c, const QDate& primerDia)
{
    // With primerDia 2024-01-01, dia1 is 2024-02-01 and the range runs up to, but not including,
    // 2024-02-02. The open end also takes in a count stored with a time of day.
    const QDate dia1 = primerDia.addMonths(1);
    const QVariantList dia{dia1, dia1.addDays(1)};
    // Clearing the day first lets a month be closed again without leaving two counts for one
    // embryo.
    EscritorTabla::Borrar(c, kTabla, QStringLiteral("Fecha >= ? AND Fecha < ?"), dia);
    const auto figuras = LibroEmbriones::FigurasDelMes(c, primerDia);
    if (!figuras.empty()) {
        EscritorTabla::Insercion conteo(c, kTabla, {QStringLiteral("Fecha"), QStringLiteral("IDEmbrion"),
                                                    QStringLiteral("Valor")});
        for (const ReglasKardex::Figuras& f : figuras) {
            // Opening count plus entries less exits: 150 + 0 - 150 gives 0, so no count is
            // written. Rounding comes before the test, so a remainder of 0.004 becomes 0 and does
            // not carry an embryo into the next month.
            const double valor = ReglasKardex::Redondear(f.inventario.Valor + f.entradas.Valor - f.salidas.Valor, 2);
            // An embryo that has left the stock is worth nothing and keeps no count.
            if (valor > 0)
                conteo.Insertar({dia1, f.id, valor});
        }
    }
    // Every embryo count still without its supply count takes the one of its
    // embryo's item on the same day, whichever month it lies in.
    std::vector<std::pair<qint64, qint64>> enlaces;
    // If an item has several supplies counts that day, the lowest id is taken. date() drops the
    // time of day on both sides. With no match the subquery yields NULL; the loop passes over that
    // row and it stays unlinked, to be tried again by a later closing.
    auto st = c.prepare(QStringLiteral(
        "SELECT x.IDEmbrionKardexInventario, (SELECT k.IDInventarioKardex FROM InventarioKardex k "
        "WHERE k.IDElemento = e.IDElemento AND date(k.Fecha) = date(x.Fecha) ORDER BY k.IDInventarioKardex LIMIT 1) "
        "FROM EmbrionKardexInventario x JOIN Embrion e ON e.IDEmbrion = x.IDEmbrion "
        "WHERE x.IDKardexInventario IS NULL AND e.IDElemento IS NOT NULL"));
    while (st.next())
        if (!st.value(1).isNull())
            enlaces.emplace_back(st.value(0).toLongLong(), st.value(1).toLongLong());
    // The links are written after the query has been read to its end, because the updates change
    // the very column the query filters on.
    for (const auto& [conteo, insumo] : enlaces)
        EscritorTabla::Actualizar(c, kTabla, {{QStringLiteral("IDKardexInventario"), insumo}},
                                  QStringLiteral("IDEmbrionKardexInventario = ?"), {conteo});
}

void CEmbrionKardexInventario::EliminarMes(db::Connection& c, const QDate& primerDia)
{
    // Works on the month given, not the one after it: for 2024-04-01 it covers that day up to, but
    // not including, 2024-05-01.
    EscritorTabla::Borrar(c, kTabla, QStringLiteral("Fecha >= ? AND Fecha < ?"), {primerDia, primerDia.addMonths(1)});
}

void CEmbrionKardexInventario::Init(qint64 id)
{
    Cargar(QStringLiteral("CargarPropiedades"), QStringLiteral("IDEmbrionKardexInventario = ?"), id);
}

void CEmbrionKardexInventario::InitByIDEmbrion(qint64 idEmbrion)
{
    // An embryo can have a count in several months, so this condition, unlike the one on the key,
    // may match more than one row.
    Cargar(QStringLiteral("CargarPropiedades"), QStringLiteral("IDEmbrion = ?"), idEmbrion);
}

void CEmbrionKardexInventario::InitByIdKardex(qint64 idInventarioKardex)
{
    Cargar(QStringLiteral("CargarPropiedades"), QStringLiteral("IDKardexInventario = ?"), idInventarioKardex);
}

bool CEmbrionKardexInventario::EliminarDesdeInventarioKardex(qint64 idInventarioKardex)
{
    return EliminarVinculada(QStringLiteral("EliminarDesdeInventarioKardex"), &CEmbrionKardexInventario::InitByIdKardex, &CEmbrionKardexInventario::IDKardexInventario,
                             QStringLiteral("IDKardexInventario"), idInventarioKardex, QStringLiteral("No se pudo eliminar el inventario del embrión."),
                             [&](const CEmbrionKardexInventario& fila) {
                                 // An embryo that other rows still name is left in place and
                                 // counts as success; throwing is kept for a deletion that failed.
                                 CEmbrion embrion(m_c);
                                 if (!embrion.EliminarUnico(fila.IDEmbrion))
                                     throw db::Error(db::err::kEngine, QStringLiteral("No se pudo eliminar el embrión."));
                             });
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
    // The rule texts end in a line break meant for joining them, so it is trimmed before the
    // message is shown alone.
    if (!m.isEmpty())
        Rechazar(m.trimmed());
}
