/*
 * Carries semen movements between the two ledgers in both directions. When a supply row is saved,
 * the three creators turn its item into an animal, check and save the semen row, and hand back its
 * number. When a service uses a straw, the supply exit is prepared first, because it gives the
 * value, and the semen exit is saved before it, because it gives the link. The deletion functions
 * remove the semen side before the supply row goes and let the user stop. Items and animals are
 * tied only by the item's text, so the two look-ups near the middle underlie both directions. One
 * kardex login is shared by the whole run.
 */
#include "inventory/basKardexSemen.h"

#include "inventory/CKardexEntrada.h"
#include "inventory/CKardexInventario.h"
#include "inventory/CKardexSalida.h"
#include "inventory/CSemenEntrada.h"
#include "inventory/CSemenInventario.h"
#include "inventory/CSemenSalida.h"

#include "core/basFuncionesConsultas.h"
#include "core/AtraparErrores.h"
#include "core/CLoginInterno.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "records/CCalorServicio.h"

#include <cmath>
#include <optional>

namespace basKardexSemen {

namespace {

// The bridge's own traps report step 1.
const QString kModulo = QStringLiteral("basKardexSemen");
// Both look-ups depend on this text: one puts it before the animal's name, the other strips it
// from the item's. Items already stored carry it, so after a change here they would no longer be
// found.
const QString kPrefijo = QStringLiteral("Semen_");
const QString kDosLineas = QStringLiteral("\r\n\r\n");

// A setting that cannot be read counts as off. The caller's own save then goes on without a mirror
// instead of ending in an exception.
bool Activo(db::Connection& c, bool (*ajuste)(db::Connection&))
{
    try {
        return ajuste(c);
    } catch (const std::exception&) {
        return false;
    }
}

void Aviso(const QString& texto)
{
    Dialogos::MsgBox(texto, Dialogos::vbOKOnly | Dialogos::vbExclamation);
}

// Only a plain Yes goes on; any other answer from the box counts as No, the side that deletes
// nothing.
bool PreguntarSiDeTodosModos(const QString& texto, const QString& titulo)
{
    return Dialogos::MsgBox(texto, Dialogos::vbYesNo | Dialogos::vbExclamation, titulo) == Dialogos::vbYes;
}

// The shared shape of the three creators: no mirror unless the switch is on
// and the item is a sire's; a refused record is told and left unsaved.
template <class Registro>
qint64 Crear(Registro& semen, qint64 idElemento, const QString& encabezado, qint64 Registro::*clave)
{
    db::Connection& c = semen.conexion();
    if (!SemenEnKardexActivo(c))
        return 0;
    // The look-up answers 0 both for an item that is no animal's and for a failed read, so the two
    // cases end alike here: no semen row and no box.
    const qint64 sire = ObtenerIDSemenDeIDElemento(c, idElemento);
    if (sire <= 0)
        return 0;
    // In a semen record IDElemento holds the animal's number, not the supply item's. It has to be
    // replaced before Validar, which would otherwise check the wrong number.
    semen.IDElemento = sire;
    if (!semen.Validar()) {
        Aviso(encabezado + kDosLineas + semen.Error());
        return 0;
    }
    if (!semen.Guardar()) {
        Aviso(encabezado + kDosLineas + semen.Error());
        return 0;
    }
    // The key has a different name in each record type, so the caller passes a pointer to the
    // member. It is read only after Guardar has succeeded; every refusal above answers 0 instead.
    return semen.*clave;
}

}  // namespace

bool SemenEnKardexActivo(db::Connection& c)
{
    return Activo(c, &CParametrosVarios::SemenEnKardex);
}

bool MovimientosKardexActivos(db::Connection& c)
{
    return Activo(c, &CParametrosVarios::GrabarMovimientosKardex);
}

// Messages are gathered rather than stopping at the first, so the user sees all that is wrong at
// once. With a good date, idSemen 0, cantidad 0 and valor 5, the result is two lines: the missing
// semen and the quantity.
QString ValidarFila(const QString& fecha, qint64 idSemen, qint64 cantidad, double valor)
{
    const QString crLf = QStringLiteral("\r\n");
    QString error = basFunciones::ValidarFechaCompleta(fecha);
    if (idSemen == 0)
        error += QStringLiteral("Debe seleccionar un semen") + crLf;
    if (cantidad <= 0)
        error += QStringLiteral("Debe ingresar una cantidad mayor a cero") + crLf;
    // Written as a negated comparison so that a NaN is refused too; valor <= 0 would let it pass.
    if (!(valor > 0))
        error += QStringLiteral("Debe ingresar un valor mayor a cero") + crLf;
    return error;
}

// Answers the holder itself, not a copy of the pointer, so code given this reference sees the new
// login after a renewal. It is built at the first call.
std::shared_ptr<CLoginInterno>& LoginKardex()
{
    static std::shared_ptr<CLoginInterno> login = std::make_shared<CLoginInterno>();
    return login;
}

void ReiniciarLoginKardex()
{
    // Only the holder changes: a copy of the pointer taken earlier still keeps the old login
    // alive.
    LoginKardex() = std::make_shared<CLoginInterno>();
}

// Goes from animal to name to item text. An animal "Lucero" is looked for as "Semen_Lucero" and
// also finds an item stored as " semen_lucero ", since both sides are trimmed and letter case is
// ignored.
qint64 ObtenerElementoDeIDSemen(db::Connection& c, qint64 idSemen, QString* descripcion)
{
    qint64 id = 0;
    QString texto = kPrefijo;
    AtraparErrores(QStringLiteral("ObtenerElementoDeIDSemen"), kModulo, [&] {
        // An unknown animal gives an empty name, so what is looked for is the bare prefix.
        texto =
            kPrefijo + c.scalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {idSemen}).toString();
        // Should several items share the text, the lowest number wins, so repeated calls agree on
        // the same item.
        auto st = c.prepare(QStringLiteral("SELECT IDElemento, Descripcion FROM ListaElementos "
                                           "WHERE trim(Descripcion) = trim(?) COLLATE NOCASE_ES "
                                           "ORDER BY IDElemento LIMIT 1"));
        st.bindAll({texto});
        if (st.next()) {
            id = st.value(0).toLongLong();
            texto = st.value(1).toString();
        }
    }, 1);
    // Filled even when nothing was found or the read failed, so the caller has a text to show or
    // store. It is then the text looked for, or the bare prefix when the name could not be read.
    if (descripcion)
        *descripcion = texto;
    return id;
}

// The reverse look-up: "Semen_Lucero" becomes "Lucero", and the animal of that name gives the
// number. When two animals share the name, the lowest IDAnimal is taken.
qint64 ObtenerIDSemenDeIDElemento(db::Connection& c, qint64 idElemento)
{
    qint64 id = 0;
    AtraparErrores(QStringLiteral("ObtenerIDSemenDeIDElemento"), kModulo, [&] {
        const QString texto =
            basFunciones::NombreDeCodigo(c, QStringLiteral("ListaElementos"), QStringLiteral("IDElemento"),
                                         QStringLiteral("Descripcion"), idElemento)
                .toString();
        // Any item whose text, without every "Semen_", is an animal's name is
        // that animal's semen; an empty rest names no animal. The name is
        // matched as the animal look-up by name matches it: whole and
        // untrimmed, letter case aside.
        const QString nombre = QString(texto).remove(kPrefijo);
        // This leaves only the lambda, which counts as a step done without error; the function
        // then answers 0.
        if (nombre.isEmpty())
            return;
        const QVariant v = c.scalar(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = ? "
                                                   "ORDER BY IDAnimal LIMIT 1"),
                                    {nombre});
        id = v.isNull() ? 0 : v.toLongLong();
    }, 1);
    return id;
}

qint64 CrearInventarioSemen(CSemenInventario& semen, qint64 idElemento)
{
    return Crear(semen, idElemento, QStringLiteral("Errores al intentar crear el inventario de semen"),
                 &CSemenInventario::IDInventarioSemen);
}

qint64 CrearEntradaSemen(CSemenEntrada& semen, qint64 idElemento)
{
    return Crear(semen, idElemento, QStringLiteral("Errores al intentar crear la entrada de semen"),
                 &CSemenEntrada::IDEntradaSemen);
}

qint64 CrearSalidaSemen(CSemenSalida& semen, qint64 idElemento)
{
    return Crear(semen, idElemento, QStringLiteral("Errores al intentar crear la salida de semen"),
                 &CSemenSalida::IDSalidaSemen);
}

// True means that nothing stands in the way, not that an exit was made: with the switch off it
// answers true and leaves the record untouched. A refusal leaves its reason in salida.Error(),
// which the caller reads.
bool CrearSalida(CKardexSalida& salida, qint64 idSemen)
{
    db::Connection& c = salida.conexion();
    if (!SemenEnKardexActivo(c))
        return true;
    QString descripcion;
    // When the animal has no item this stores 0, and Motivo gets the text that was looked for; it
    // is left to Validar to judge the record.
    salida.setIDElemento(ObtenerElementoDeIDSemen(c, idSemen, &descripcion));
    salida.Motivo = descripcion;
    const auto rechazo = [&] {
        Aviso(QStringLiteral("Errores al intentar crear la salida de kárdex:") + kDosLineas + salida.Error() +
              kDosLineas + QStringLiteral("La salida de semen y/o servicio se hará en todo caso."));
        return false;
    };
    // The shared login is passed, so services saved one after another use the same one until
    // ReiniciarLoginKardex is called.
    if (!salida.Validar(LoginKardex()))
        return rechazo();
    if (!salida.CrearSalidaKardexDesdeSemen())
        return rechazo();
    return true;
}

bool CrearSalidaSemenDeServicio(CSemenSalida& semen, bool* rechazada)
{
    db::Connection& c = semen.conexion();
    // The optional lets the transaction be opened inside the trap and still live to the end of the
    // function. Each early return below leaves without reaching the commit.
    std::optional<db::Transaction> t;
    if (!AtraparErrores(QStringLiteral("CrearSalidaSemenDeServicio"), kModulo,
                        [&] { t.emplace(c.shared_from_this()); })) {
        semen.setError(QStringLiteral("No se pudo abrir la transacción de la salida de semen."));
        return false;
    }
    // A semen exit that already has a number starts from the supply exit tied to it. The
    // assignments that follow must come after this load, or it would overwrite them with the
    // stored data.
    CKardexSalida salida(c);
    if (semen.IDSalidaSemen > 0)
        salida.InitByIDSalidaSemen(semen.IDSalidaSemen);
    salida.Cantidad = double(semen.Cantidad);
    salida.Fecha = semen.Fecha;
    salida.IDListaCuentasKardex = semen.IDCuentaKardex;
    salida.IDMotivoSalidaKardex = semen.IDMotivoSalida;
    if (!CrearSalida(salida, semen.IDElemento)) {
        // Refused and told: nothing of the straw is kept.
        semen.setError(salida.Error());
        // Set only for a refused supply exit, already told in a box. The other failures leave it
        // as the caller had it, so the caller should start it at false.
        if (rechazada)
            *rechazada = true;
        return false;
    }
    // The value is known only once CrearSalida has run. It is rounded to a whole number, halves
    // going to the even side in the default rounding mode: 12500.5 becomes 12500 and 12501.5
    // becomes 12502.
    semen.setValor(qint64(std::nearbyint(salida.Valor)));
    if (!semen.Guardar())
        return false;
    // The link needs the semen exit's number, so that row is saved first and the supply exit after
    // it.
    salida.IDSalidaSemen = semen.IDSalidaSemen;
    if (!salida.Guardar()) {
        semen.setError(salida.Error());
        return false;
    }
    // The commit is trapped as well: if it fails the answer is false, like any other failed write.
    return AtraparErrores(QStringLiteral("CrearSalidaSemenDeServicio"), kModulo, [&] { t->commit(); });
}

// Sets cancelar only to true and never clears it, so the caller must pass it in as false. It stays
// untouched when the semen row goes and when the user chooses to go on after a failure.
void EliminarInventarioSemenDeKardex(const CKardexInventario& inventario, const QString&, bool& cancelar)
{
    CSemenInventario semen(inventario.conexion());
    if (semen.EliminarDesdeInventarioKardex(inventario))
        return;
    if (!PreguntarSiDeTodosModos(semen.Error() + kDosLineas +
                                     QStringLiteral("¿Desea eliminar el inventario de kárdex de todos modos?"),
                                 QStringLiteral("Error eliminando inventario semen")))
        cancelar = true;
}

void EliminarEntradaSemenDeKardex(const CKardexEntrada& entrada, const QString&, bool& cancelar)
{
    CSemenEntrada semen(entrada.conexion());
    if (semen.EliminarDesdeEntradaKardex(entrada))
        return;
    if (!PreguntarSiDeTodosModos(semen.Error() + kDosLineas +
                                     QStringLiteral("¿Desea eliminar la entrada de kárdex de todos modos?"),
                                 QStringLiteral("Error eliminando entrada semen")))
        cancelar = true;
}

void EliminarSalidaSemenDeKardex(const CKardexSalida& salida, const QString& elemento, bool& cancelar,
                                 const QString& fechaMostrada)
{
    // An item without the prefix has no semen side: no question is asked and the caller's deletion
    // goes on.
    if (!elemento.contains(kPrefijo))
        return;
    // The wider ending warns that the service will go too; it appears under the same condition
    // that deletes the service below.
    const QString final = salida.IDSalidaSemen > 0
                              ? QStringLiteral(" y el servicio que esta asociado a esta salida de semen?")
                              : QStringLiteral("?");
    const QString pregunta = QStringLiteral("¿Está seguro que desea eliminar el elemento ") + elemento +
                             QStringLiteral(", con fecha ") + (fechaMostrada.isEmpty() ? salida.Fecha : fechaMostrada) +
                             QStringLiteral(" y cantidad ") +
                             ReglasKardex::Numero(salida.Cantidad) + final;
    if (Dialogos::MsgBox(pregunta, Dialogos::vbYesNo) != Dialogos::vbYes) {
        cancelar = true;
        return;
    }
    CCalorServicio servicio(salida.conexion());
    // The service goes before the semen exit it is found by. If it cannot be deleted and the user
    // answers Yes, the work still continues with the semen exit.
    if (salida.IDSalidaSemen > 0 && !servicio.EliminarDesdeIDSalidaSemen(qint32(salida.IDSalidaSemen))) {
        if (!PreguntarSiDeTodosModos(QStringLiteral("Error eliminando el servicio asociado a esta salida de kárdex:") +
                                         QStringLiteral("\r\n") + servicio.Error + kDosLineas +
                                         QStringLiteral("¿Desea eliminar la salida de kárdex de todos modos?"),
                                     QStringLiteral("Error eliminando servicio"))) {
            cancelar = true;
            return;
        }
    }
    CSemenSalida semen(salida.conexion());
    if (semen.EliminarDesdeSalidaKardex(salida))
        return;
    if (!PreguntarSiDeTodosModos(
            QStringLiteral("Error eliminando la salida de semen asociada a esta salida de kárdex:") +
                QStringLiteral("\r\n") + semen.Error() + kDosLineas +
                QStringLiteral("¿Desea eliminar la salida de kárdex de todos modos?"),
            QStringLiteral("Error eliminando salida semen")))
        cancelar = true;
}

// Both deletions report failure by answering false. Turning that into a throw takes them down the
// same path as a database error: the transaction is left without its commit and the trap makes the
// answer false.
bool EliminarSalidasYServicioDeServicio(db::Connection& c, const QString& guidServicio)
{
    return AtraparErrores(QStringLiteral("EliminarSalidasYServicioDeServicio"), kModulo, [&] {
        db::Transaction t(c.shared_from_this());
        CKardexSalida salida(c);
        if (!salida.EliminarSalidaKardexDeServicio(guidServicio))
            throw db::Error(db::err::kEngine, salida.Error());
        CSemenSalida semen(c);
        if (!semen.EliminarSalidaSemenDeServicio(guidServicio))
            throw db::Error(db::err::kEngine, semen.Error());
        t.commit();
    }, 1);
}

}  // namespace basKardexSemen
