/*
 * Keeps the straw counts of InventarioSemen and turns one month's figures into the opening counts
 * of the next. The monthly work is static: it needs no loaded row and replaces or clears whole
 * date ranges through the table writer. Loading, checking and deleting a single count goes through
 * the shared base, guided by this class's column list.
 */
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

// kFila is built from kTabla at start-up, and constants of one source file are initialised in the
// order written, so kTabla has to stay above it.
const QString kTabla = QStringLiteral("InventarioSemen");
const FilaLibro::Tabla kFila{kTabla, QStringLiteral("IDInventarioSemen"), QStringLiteral("CINVENTARIOSEMEN"),
                             QStringLiteral("el inventario de semen"), 1};

}  // namespace

CSemenInventario::CSemenInventario(db::Connection& c) : Registro(c) {}

QString CSemenInventario::ModuloFiguras()
{
    return QStringLiteral("CSemenInventario");
}

double CSemenInventario::ObtenerExistenciasSemenPorFecha(qint64 idSemen, const QDate& dia) const
{
    // r changes only once Disponible has returned, so a failed read gives the same 0 as a sire
    // with no straws.
    double r = 0;
    AtraparFigura(QStringLiteral("ObtenerExistenciasSemenPorFecha"),
                  [&] { r = LibroSemen::Disponible(conexion(), idSemen, dia); });
    return r;
}

void CSemenInventario::GenerarInventarioSiguiente(db::Connection& c, const QDate& primerDia)
{
    const QDate dia1 = primerDia.addMonths(1);
    // The old opening counts go first, even when the month yields no figures, so closing a month
    // again does not leave two sets. For primerDia 2024-03-01 the range is 2024-04-01 up to, but
    // not including, 2024-04-02.
    EscritorTabla::Borrar(c, kTabla, QStringLiteral("Fecha >= ? AND Fecha < ?"), {dia1, dia1.addDays(1)});
    const auto figuras = LibroSemen::FigurasDelMes(c, primerDia);
    if (figuras.empty())
        return;
    EscritorTabla::Insercion conteo(c, kTabla,
                                    {QStringLiteral("Fecha"), QStringLiteral("IDElemento"), QStringLiteral("Cantidad"),
                                     QStringLiteral("Valor"), QStringLiteral("Observaciones")});
    // A sire counted at 10 straws worth 100, with entries of 5 worth 60 and exits of 3 worth 30,
    // opens the next month with 12 straws worth 130.
    for (const ReglasKardex::Figuras& f : figuras)
        conteo.Insertar({dia1, f.id, f.inventario.Cantidad + f.entradas.Cantidad - f.salidas.Cantidad,
                         ReglasKardex::Redondear(f.inventario.Valor + f.entradas.Valor - f.salidas.Valor, 2),
                         QStringLiteral("Costeo automático")});
}

void CSemenInventario::EliminarMes(db::Connection& c, const QDate& primerDia)
{
    // The upper bound is left out: clearing March removes the counts dated March 1, but the
    // closing of March, dated April 1, stays.
    EscritorTabla::Borrar(c, kTabla, QStringLiteral("Fecha >= ? AND Fecha < ?"),
                          {primerDia, primerDia.addMonths(1)});
}

const LibroSemen::Columnas<CSemenInventario>& CSemenInventario::Columnas()
{
    using U = LibroSemen::Uso;
    // Valor is tied to m_valor and not to the rounding accessor, which is what keeps a loaded
    // fraction intact when the row is saved.
    static const LibroSemen::Columnas<CSemenInventario> k{
        {"IDInventarioSemen", &CSemenInventario::IDInventarioSemen, U::Clave},
        {"Fecha", &CSemenInventario::Fecha, U::Fecha},
        {"IDElemento", &CSemenInventario::IDElemento},
        {"Cantidad", &CSemenInventario::Cantidad},
        {"Valor", &CSemenInventario::m_valor},
        {"Observaciones", &CSemenInventario::Observaciones},
        {"Modificado", &CSemenInventario::Modificado, U::Sello},
        {"Creado", &CSemenInventario::Creado, U::Sello},
        {"GuidInventarioSemen", &CSemenInventario::GuidInventarioSemen, U::Sello},
    };
    return k;
}

const FilaLibro::Tabla& CSemenInventario::Fila()
{
    return kFila;
}

qint64 CSemenInventario::Valor() const
{
    // Under the default rounding mode 2.5 reads as 2 and 3.5 as 4.
    return qint64(std::nearbyint(m_valor));
}

void CSemenInventario::Init(qint64 idInventarioSemen)
{
    Cargar(QStringLiteral("Init"), QStringLiteral("IDInventarioSemen = ?"), idInventarioSemen);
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
    const bool ok = BorrarFila(QStringLiteral("EliminarDesdeInventarioKardex"), s.IDInventarioSemen);
    if (!ok)
        m_error = QStringLiteral("Error eliminando inventario de semen");
    return ok;
}

bool CSemenInventario::Validar()
{
    // The check sees the stored value, so 0.4 is judged as 0.4 although Valor() would read 0.
    m_error = basKardexSemen::ValidarFila(Fecha, IDElemento, Cantidad, m_valor);
    return m_error.isEmpty();
}

CSemenInventario::Filas::Filas() : FilasSemen(QStringLiteral("InventarioSemen")) {}
