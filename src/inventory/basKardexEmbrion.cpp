#include "inventory/basKardexEmbrion.h"

#include "inventory/CEmbrion.h"
#include "inventory/CEmbrionKardexEntrada.h"
#include "inventory/CEmbrionKardexInventario.h"
#include "inventory/CEmbrionKardexSalida.h"
#include "inventory/CKardexEntrada.h"
#include "inventory/CKardexInventario.h"
#include "inventory/CKardexSalida.h"
#include "inventory/CListasKardex.h"
#include "inventory/ReglasEmbrion.h"

#include "core/basFuncionesConsultas.h"
#include "core/AtraparErrores.h"
#include "core/CTransferenciaEmbriones.h"
#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <optional>

namespace basKardexEmbrion {

namespace {

const QString kModulo = QStringLiteral("basKardexEmbrion");
const QString kPrefijo = QStringLiteral("Embrion_");
const QString kDosLineas = QStringLiteral("\r\n\r\n");

QString Proveedor(db::Connection& c, qint64 idProveedor)
{
    return basFunciones::NombreDeCodigo(c, QStringLiteral("Proveedores"), QStringLiteral("IDProveedores"),
                                        QStringLiteral("Nombre"), idProveedor)
        .toString();
}

bool SeguirDeTodosModos(const QString& texto, const QString& titulo, bool& cancelar)
{
    if (Dialogos::MsgBox(texto, Dialogos::vbYesNo | Dialogos::vbExclamation, titulo) == Dialogos::vbYes)
        return true;
    cancelar = true;
    return false;
}

// The mirror's writes in one savepoint: a refusal or a failure leaves none.
template <class Paso>
bool EnUnaTransaccion(db::Connection& c, const QString& procedimiento, Paso&& paso)
{
    bool ok = false;
    AtraparErrores(procedimiento, kModulo, [&] {
        db::Transaction t(c.shared_from_this());
        if (!paso())
            return;
        t.commit();
        ok = true;
    });
    return ok;
}

bool Rechazo(const QString& error)
{
    Dialogos::MsgBox(error, Dialogos::vbOKOnly | Dialogos::vbExclamation);
    return false;
}

// Asks the exit's question, then the embryo's transfers of the day go.
bool PreguntarYEliminarTransferencia(db::Connection& c, const QString& nombre, const QString& fechaTexto,
                                     const QDate& dia, bool& cancelar)
{
    const QString pregunta = QStringLiteral("¿Está seguro que desea eliminar la salida del embrión ") + nombre +
                             QStringLiteral(", con fecha ") + fechaTexto +
                             QStringLiteral(" y la transferencia de embriones que esta asociada a esta salida de "
                                            "embrión?");
    if (Dialogos::MsgBox(pregunta, Dialogos::vbYesNo) != Dialogos::vbYes) {
        cancelar = true;
        return false;
    }
    CTransferenciaEmbriones t(c);
    if (dia.isValid() && t.EliminarDesdeEmbrionFecha(nombre, dia))
        return true;
    return SeguirDeTodosModos(
        QStringLiteral("Error eliminando la transferencia de embriones asociada a esta salida de kárdex:\r\n") +
            t.Error + kDosLineas + QStringLiteral("¿Desea eliminar la salida de kárdex de todos modos?"),
        QStringLiteral("Error eliminando transferencia de embriones"), cancelar);
}

}  // namespace

bool EmbrionesEnKardexActivo(db::Connection& c)
{
    return ReglasEmbrion::EmbrionesEnKardexActivo(c);
}

qint64 ObtenerIDElementoDeEmbrion(db::Connection& c, const QString& nombreEmbrion)
{
    qint64 id = 0;
    AtraparErrores(QStringLiteral("ObtenerIDElementoDeEmbrion"), kModulo, [&] {
        // The whole description trimmed: blanks inside, after the prefix, count.
        const QVariant v = c.scalar(QStringLiteral("SELECT IDElemento FROM ListaElementos WHERE trim(Descripcion) = "
                                                   "trim(?) COLLATE NOCASE_ES ORDER BY IDElemento LIMIT 1"),
                                    {kPrefijo + nombreEmbrion});
        id = v.isNull() ? 0 : v.toLongLong();
    });
    return id;
}

qint64 ObtenerIDElementoDeIDEmbrion(db::Connection& c, qint64 idEmbrion)
{
    CEmbrion e(c);
    e.Init(idEmbrion);
    if (e.IDEmbrion <= 0)
        return 0;
    return ObtenerIDElementoDeEmbrion(c, e.Nombre);
}

bool CrearElementoKardexDesdeEmbrion(CEmbrion& embrion)
{
    if (!embrion.Validar()) {
        Dialogos::MsgBox(embrion.Error(), Dialogos::vbOKOnly | Dialogos::vbInformation);
        return false;
    }
    db::Connection& c = embrion.conexion();
    return EnUnaTransaccion(c, QStringLiteral("CrearElementoKardexDesdeEmbrion"), [&] {
        qint64 id = 0;
        if (embrion.IDElemento > 0 &&
            !c.scalar(QStringLiteral("SELECT 1 FROM ListaElementos WHERE IDElemento = ?"), {embrion.IDElemento})
                 .isNull())
            id = embrion.IDElemento;
        else
            id = ObtenerIDElementoDeEmbrion(c, embrion.Nombre);
        const QString texto = kPrefijo + embrion.Nombre;
        if (id > 0) {
            CListaElementos item(c);
            item.IDElemento = id;
            item.Descripcion = texto;
            if (!item.Guardar())
                return false;
        } else {
            // A list entry alone: an embryo is no treatment to be given.
            id = CElementoKardex::Agregar(c, texto);
        }
        embrion.IDElemento = id;
        return embrion.Guardar();
    });
}

bool CrearInventarioKardexDesdeEmbrion(CEmbrionKardexInventario& inventario, std::shared_ptr<CLoginInterno>& login)
{
    db::Connection& c = inventario.conexion();
    if (!EmbrionesEnKardexActivo(c))
        return true;
    return EnUnaTransaccion(c, QStringLiteral("CrearInventarioKardexDesdeEmbrion"), [&] {
        CEmbrion embrion(c);
        embrion.Init(inventario.IDEmbrion);
        CrearElementoKardexDesdeEmbrion(embrion);
        CKardexInventario k(c);
        if (inventario.IDKardexInventario > 0)
            k.Init(inventario.IDKardexInventario);
        k.Fecha = inventario.Fecha;
        k.IDElemento = ObtenerIDElementoDeEmbrion(c, embrion.Nombre);
        k.Cantidad = 1;
        k.Valor = inventario.Valor;
        k.Observaciones = Proveedor(c, embrion.IDProveedor);
        if (!k.Validar(login))
            return Rechazo(k.Error());
        if (!k.Guardar())
            return Rechazo(k.Error());
        inventario.IDKardexInventario = k.IDInventarioKardex;
        return true;
    });
}

bool CrearEntradaKardexDesdeEmbrion(CEmbrionKardexEntrada& entrada, std::shared_ptr<CLoginInterno>& login)
{
    db::Connection& c = entrada.conexion();
    if (!EmbrionesEnKardexActivo(c))
        return true;
    return EnUnaTransaccion(c, QStringLiteral("CrearEntradaKardexDesdeEmbrion"), [&] {
        CEmbrion embrion(c);
        embrion.Init(entrada.IDEmbrion);
        CrearElementoKardexDesdeEmbrion(embrion);
        CKardexEntrada k(c);
        if (entrada.IDKardexEntrada > 0)
            k.Init(entrada.IDKardexEntrada);
        k.Fecha = entrada.Fecha;
        k.IDElemento = ObtenerIDElementoDeEmbrion(c, embrion.Nombre);
        k.Cantidad = 1;
        k.Valor = ReglasKardex::Moneda(entrada.Valor);  // the ledger's money: four decimals, a half to even
        k.IDProveedor = embrion.IDProveedor;
        k.Proveedor = Proveedor(c, embrion.IDProveedor);
        k.Factura = entrada.Factura;
        k.IDMotivoCompraKardex = entrada.IDMotivoEntrada;
        if (!k.Validar(login))
            return Rechazo(k.Error());
        if (!k.Guardar())
            return Rechazo(k.Error());
        entrada.IDKardexEntrada = k.IDEntradaKardex;
        return true;
    });
}

bool CrearSalidaKardexDesdeEmbrion(CEmbrionKardexSalida& salida, std::shared_ptr<CLoginInterno>& login)
{
    db::Connection& c = salida.conexion();
    if (!EmbrionesEnKardexActivo(c))
        return true;
    return EnUnaTransaccion(c, QStringLiteral("CrearSalidaKardexDesdeEmbrion"), [&] {
        CKardexSalida k(c);
        k.Fecha = salida.Fecha;
        k.setIDElemento(ObtenerIDElementoDeIDEmbrion(c, salida.IDEmbrion));
        k.Motivo.clear();
        k.Cantidad = 1;
        k.Valor = ReglasKardex::Moneda(salida.Valor);
        k.IDMotivoSalidaKardex = salida.IDMotivoSalida;
        k.IDListaCuentasKardex = salida.IDCuentaKardex;
        if (!k.Validar(login))
            return Rechazo(k.Error());
        if (!k.Guardar())
            return Rechazo(k.Error());
        salida.IDKardexSalida = k.IDSalidaKardex;
        return true;
    });
}

bool EliminarInventarioEmbrionDeKardex(db::Connection& c, qint64 idInventarioKardex, bool& cancelar)
{
    CEmbrionKardexInventario i(c);
    if (i.EliminarDesdeInventarioKardex(idInventarioKardex))
        return true;
    return SeguirDeTodosModos(QStringLiteral("Error eliminando inventario de embriones:") + kDosLineas + i.Error() +
                                  kDosLineas +
                                  QStringLiteral("¿Desea eliminar el inventario de kárdex de todos modos?"),
                              QStringLiteral("Error eliminando inventario embriones"), cancelar);
}

bool EliminarEntradaEmbrionDeKardex(db::Connection& c, qint64 idEntradaKardex, bool& cancelar)
{
    CEmbrionKardexEntrada e(c);
    if (e.EliminarDesdeEntradaKardex(idEntradaKardex))
        return true;
    return SeguirDeTodosModos(QStringLiteral("Error eliminando entrada de embriones:") + kDosLineas + e.Error() +
                                  kDosLineas + QStringLiteral("¿Desea eliminar la entrada de kárdex de todos modos?"),
                              QStringLiteral("Error eliminando entrada embriones"), cancelar);
}

void EliminarSalidaEmbrionDeKardex(const CKardexSalida& salida, const QString& elemento, bool& cancelar,
                                   const QString& fechaMostrada)
{
    db::Connection& c = salida.conexion();
    const QString nombre = CEmbrion::NombreDeElemento(elemento);
    if (nombre.isEmpty())
        return;
    CEmbrion embrion(c);
    embrion.InitByNombre(nombre);
    if (embrion.IDEmbrion <= 0)
        return;
    const auto dia = ReglasKardex::Dia(salida.Fecha);
    if (!PreguntarYEliminarTransferencia(c, embrion.Nombre, fechaMostrada.isEmpty() ? salida.Fecha : fechaMostrada,
                                         dia.value_or(QDate()), cancelar))
        return;
    CEmbrionKardexSalida s(c);
    if (s.EliminarDesdeSalidaKardex(salida))
        return;
    SeguirDeTodosModos(QStringLiteral("Error eliminando la salida de embriones asociada a esta salida de kárdex:\r\n") +
                           s.Error() + kDosLineas +
                           QStringLiteral("¿Desea eliminar la salida de kárdex de todos modos?"),
                       QStringLiteral("Error eliminando salida de embriones"), cancelar);
}

void EliminarSalidaYTransferenciaEmbrion(db::Connection& c, qint64 idEmbrion, qint64 idKardexSalida, bool& cancelar)
{
    CEmbrion embrion(c);
    embrion.Init(idEmbrion);
    if (embrion.IDEmbrion <= 0)
        return;
    CKardexSalida k(c);
    if (idKardexSalida > 0)
        k.Init(idKardexSalida);
    QString fecha = k.IDSalidaKardex > 0 ? k.Fecha : QString();
    if (fecha.isEmpty()) {
        // Saved while embryos were not mirrored: the embryo exit's own day.
        AtraparErrores(QStringLiteral("EliminarSalidaYTransferenciaEmbrion"), kModulo, [&] {
            fecha = ReglasKardex::TextoFecha(c.scalar(QStringLiteral("SELECT Fecha FROM EmbrionKardexSalida WHERE "
                                                                     "IDEmbrion = ? ORDER BY IDEmbrionKardexSalida "
                                                                     "LIMIT 1"),
                                                      {idEmbrion}));
        });
    }
    const auto dia = ReglasKardex::Dia(fecha);
    PreguntarYEliminarTransferencia(c, embrion.Nombre, fecha, dia.value_or(QDate()), cancelar);
}

}  // namespace basKardexEmbrion
