/*
 * Records entries of the supplies ledger and keeps the linked semen and embryo entries in step
 * with them. An entry can be created from ids or from descriptions; the second way finds or
 * creates the item, supplier and reason, then calls the first inside one transaction. In the
 * entries window, saving stores the row first and copies it to the semen ledger afterwards, while
 * deleting goes the other way round, linked entries first and the row last. The link between the
 * two ledgers is IDEntradaSemen, which is written back once the semen entry has an id.
 */
#include "inventory/CKardexEntrada.h"

#include "inventory/CListasKardex.h"
#include "inventory/CSemenEntrada.h"
#include "inventory/FilaLibro.h"
#include "inventory/ReglasKardex.h"
#include "inventory/basKardexEmbrion.h"
#include "inventory/basKardexSemen.h"

#include "core/AtraparErrores.h"
#include "core/CListaGenerica.h"
#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/basFuncionesConsultas.h"
#include "core/basLoginInterno.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <cmath>

namespace {

const QString kModulo = QStringLiteral("CKardexEntrada");
const QString kTabla = QStringLiteral("EntradasKardex");
const QString kCrLf = QStringLiteral("\r\n");
const FilaLibro::Tabla kFila{kTabla, QStringLiteral("IDEntradaKardex"), kModulo, QStringLiteral("la entrada de kárdex")};

}  // namespace

CKardexEntrada::CKardexEntrada(db::Connection& c) : Registro(c) {}

const LibroInsumos::Columnas<CKardexEntrada>& CKardexEntrada::Columnas()
{
    using C = CKardexEntrada;
    using U = LibroInsumos::Uso;
    // The purchase reason alone is marked NuloSiCero, so a zero there is stored as an empty cell
    // and not as a reference to reason 0.
    static const auto k = LibroInsumos::ConClaveYSellos<C>("IDEntradaKardex", &C::IDEntradaKardex,
        {{"IDElemento", &C::IDElemento},
         {"Fecha", &C::Fecha, U::Fecha},
         {"Proveedor", &C::Proveedor},
         {"Cantidad", &C::Cantidad},
         {"Valor", &C::Valor},
         {"Restante", &C::Restante},
         {"Factura", &C::Factura},
         {"IDMotivoCompraKardex", &C::IDMotivoCompraKardex, U::NuloSiCero},
         {"IDProveedor", &C::IDProveedor},
         {"IDEntradaSemen", &C::IDEntradaSemen},
         {"Usuario", &C::Usuario}},
        "GuidKardexEntrada", &C::GuidKardexEntrada);
    return k;
}

const FilaLibro::Tabla& CKardexEntrada::Fila()
{
    return kFila;
}

void CKardexEntrada::Init(qint64 idEntradaKardex)
{
    IDEntradaKardex = idEntradaKardex;
    Cargar(QStringLiteral("Init"), QStringLiteral("IDEntradaKardex = ?"), idEntradaKardex);
}

void CKardexEntrada::InitByIDEntradaSemen(qint64 idEntradaSemen)
{
    Cargar(QStringLiteral("InitByIDEntradaSemen"), QStringLiteral("IDEntradaSemen = ?"), idEntradaSemen);
}

bool CKardexEntrada::Validar(std::shared_ptr<CLoginInterno>& login)
{
    // The shared check of ledger movements does the common part; this class passes in its
    // closed-date text and its own rule on the value.
    return ValidarMovimiento(
        login, IDElemento, Cantidad, [] { return QStringLiteral("La fecha de entrada ingresada ya fue cerrada."); },
        [&] {
            // Written as a negation so that a value that is not a number is refused too; a test
            // for Valor <= 0 would let it through.
            if (!(Valor > 0))
                m_error += QStringLiteral("Debe ingresar un valor mayor a cero") + kCrLf;
        },
        QStringLiteral("entradas"));
}

bool CKardexEntrada::EliminarDesdeEntradaSemen(qint64 idEntradaSemen)
{
    // Finds the supplies entry by its semen entry and removes it; the text is the answer given
    // when the entry's date is already closed.
    return EliminarEspejo(&CKardexEntrada::InitByIDEntradaSemen, idEntradaSemen,
                          QStringLiteral("No puede eliminar la entrada de kárdex porque la fecha ya esta cerrada"));
}

bool CKardexEntrada::CrearEntradaKardexDesdeElementos(qint64 idElemento, const QString& fecha, const QString& proveedor,
                                                      double valor, qint64 idMotivoCompra, double cantidad,
                                                      qint64 idProveedor, const QString& usuario)
{
    // The key, Restante, Factura and IDEntradaSemen are not set here, so what the object already
    // holds in them goes along to Guardar. Start from a fresh object to record a new entry.
    IDElemento = idElemento;
    Fecha = fecha;
    Proveedor = proveedor;
    Valor = ReglasKardex::Moneda(valor);  // the entry's money: four decimals, a half to even
    IDMotivoCompraKardex = idMotivoCompra;
    Cantidad = cantidad;
    IDProveedor = idProveedor;
    Usuario = usuario;
    // Has to follow the assignments, because the date to be judged is the one just set. On a
    // closed date nothing is stored.
    if (!EsModificable()) {
        m_error = QStringLiteral(
            "No se puede registrar la entrada de kárdex, pues "
            "la fecha ya fue cerrada.");
        return false;
    }
    return Guardar();
}

bool CKardexEntrada::CrearEntradaKardexDesdeElementosPorDescripcion(const QString& elemento, const QString& fecha,
                                                                    const QString& origen, double valor,
                                                                    const QString& motivoCompra, double cantidad,
                                                                    const QString& usuario)
{
    m_error.clear();
    bool ok = false;
    const bool termino = AtraparErrores(QStringLiteral("CrearEntradaKardexDesdeElementosPorDescripcion"), kModulo, [&] {
        // Covers the lookups as well as the entry: each return before commit leaves the
        // transaction uncommitted, so an item or supplier created on the way does not remain
        // without its entry.
        db::Transaction t(m_c.shared_from_this());
        CElementoKardex item(m_c);
        item.VerificarElementoExiste(elemento);
        CProveedor proveedor(m_c);
        proveedor.VerificarProveedorExiste(origen);
        CListaGenerica motivo;
        motivo.setListaActual(5);
        motivo.setConexion(m_c.shared_from_this());
        // The tests run from left to right, so the reason is not looked up or created unless the
        // item and the supplier have ids. IDLista is read last because the lookup before it sets
        // it.
        if (item.IDElemento <= 0 || proveedor.IDProveedores <= 0 || !motivo.VerificarListaGenericaExiste(motivoCompra) ||
            motivo.IDLista() <= 0) {
            m_error = QStringLiteral("No se pudo crear el insumo, el proveedor o el motivo de la entrada.");
            return;
        }
        // On a refusal m_error already holds the reason from the inner call, so it is left as it
        // is.
        if (!CrearEntradaKardexDesdeElementos(item.IDElemento, fecha, origen, valor, motivo.IDLista(), cantidad,
                                              proveedor.IDProveedores, usuario))
            return;
        t.commit();
        ok = true;
    });
    // termino is false after an exception, whereas a plain refusal ends normally with ok false.
    // The general text fills in when nothing more precise was recorded.
    if (!termino && m_error.isEmpty())
        m_error = QStringLiteral("No se pudo registrar la entrada de kárdex.");
    return ok;
}

// ---- The entries window's rows ----------------------------------------------

CKardexEntrada::Filas::Filas() : PropietarioFilas(kTabla) {}

qint64 CKardexEntrada::Filas::Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // The row is stored first because a new one has no id until then, and because the steps below
    // read the stored values back, including cells the grid did not send.
    const qint64 id = PropietarioFilas::Guardar(c, fila, valores);
    if (!basKardexSemen::SemenEnKardexActivo(c))
        return id;
    CKardexEntrada e(c);
    e.Init(id);
    // An empty cell is 0 to the semen entry (the record reads a Null number
    // as -1, which its checks would take for a reason or a supplier).
    const auto ceroSiVacio = [&](const char* columna) {
        // The column name is put into the text, as it cannot be bound; the callers pass literals.
        // A NULL cell comes back as 0.
        return c.scalar(QStringLiteral("SELECT IFNULL(%1, 0) FROM EntradasKardex WHERE IDEntradaKardex = ?")
                            .arg(QLatin1String(columna)),
                        {id})
            .toLongLong();
    };
    const qint64 enlace = ceroSiVacio("IDEntradaSemen");
    // The mirrored entry, when there is one, is the one updated.
    CSemenEntrada semen(c);
    semen.Init(enlace);
    semen.Fecha = e.Fecha;
    // The name is looked up from the supplier's code, so the semen entry follows that code and not
    // the free text in the row's own Proveedor.
    semen.Proveedor = basFunciones::NombreDeCodigo(c, QStringLiteral("Proveedores"), QStringLiteral("IDProveedores"),
                                                   QStringLiteral("Nombre"), e.IDProveedor)
                          .toString();
    semen.IDProveedor = ceroSiVacio("IDProveedor");
    semen.IDMotivoEntrada = ceroSiVacio("IDMotivoCompraKardex");
    // For example 2.5 becomes 2 and 3.5 becomes 4 in the default rounding mode.
    semen.Cantidad = qint64(std::nearbyint(e.Cantidad));  // whole straws, halves to even
    semen.Valor = e.Valor;
    semen.Factura = e.Factura;
    const qint64 espejo = basKardexSemen::CrearEntradaSemen(semen, e.IDElemento);
    // The link is written when it is new or has changed. If the row already points to 40 and 40
    // comes back there is nothing to write, and a result of zero or less leaves the link as it
    // was.
    if (espejo > 0 && espejo != enlace)
        EscritorTabla::Actualizar(c, kTabla, {{QStringLiteral("IDEntradaSemen"), espejo}},
                                  QStringLiteral("IDEntradaKardex = ?"), {id});
    return id;
}

void CKardexEntrada::Filas::Eliminar(db::Connection& c, qint64 fila)
{
    CKardexEntrada e(c);
    e.Init(fila);
    // The item's description is fetched while the row is still there to give its IDElemento; the
    // semen step takes it along with the entry.
    const QString elemento = basFunciones::NombreDeCodigo(c, QStringLiteral("ListaElementos"),
                                                          QStringLiteral("IDElemento"), QStringLiteral("Descripcion"),
                                                          e.IDElemento)
                                 .toString();
    bool cancelar = false;
    basKardexSemen::EliminarEntradaSemenDeKardex(e, elemento, cancelar);
    // Once the semen step has cancelled, the embryo step is not started, so it cannot delete
    // anything for an entry that stays.
    if (!cancelar)
        basKardexEmbrion::EliminarEntradaEmbrionDeKardex(c, fila, cancelar);
    // The deletion below relies on Rechazar not returning. The row goes last because the steps
    // above still find their linked entries through it.
    if (cancelar)
        Rechazar(QStringLiteral("La entrada de kárdex no se eliminó."));
    PropietarioFilas::Eliminar(c, fila);
}
