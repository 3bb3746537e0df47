/*
 * Builds and guards the editable grid for embryo counts and purchases, with m_tipo choosing the
 * table, key fields, SELECT and messages. AlistarRejilla opens the rows and lays out the columns;
 * BeforeColUpdate then judges one cell at a time. When a row is written, BeforeUpdate runs
 * ValidaFila over the whole of it and calls Guardar only if that passes. Guardar saves the embryo
 * first, because the ledger mirror needs its id, and puts both ids back into the row. BeforeDelete
 * makes its refusal checks before it removes the embryo or the mirrored supply row.
 */
#include "entry/CGridEmbrionIngreso.h"
#include "entry/TextoTecleado.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/basFunciones.h"
#include "core/basLoginInterno.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridFormat.h"
#include "entry/ReglasEntradaEstado.h"
#include "entry/ReglasEntradaUtil.h"
#include "inventory/CEmbrion.h"
#include "inventory/CEmbrionKardexEntrada.h"
#include "inventory/CEmbrionKardexInventario.h"
#include "inventory/CEmbrionKardexSalida.h"
#include "inventory/CKardexEntrada.h"
#include "inventory/CKardexInventario.h"
#include "inventory/CListasKardex.h"
#include "inventory/basKardexEmbrion.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
using ReglasEntradaUtil::EsNumerico;
using ReglasEntradaUtil::EsVacio;
using ReglasEntradaUtil::Val;

// Positions in the SELECT lists of AlistarRejilla. Those up to kValor hold for both types;
// kFactura and kMotivo hold only for purchases, since in a count positions 6 and 7 are Modificado
// and the GUID.
enum : int { kFecha = 0, kNombre = 1, kPadre = 2, kMadre = 3, kProveedor = 4, kValor = 5, kFactura = 6, kMotivo = 7 };

// Alias that both SELECTs give to Embrion.Nombre. The name belongs to the embryo, not to the
// ledger table, so Guardar stores it through CEmbrion.
const QString kNombreCampo = QStringLiteral("NombreEmbrion");

}  // namespace

CGridEmbrionIngreso::CGridEmbrionIngreso(DataGrid& grid, frmDatos& contexto, Tipo tipo)
    : CGridEmbrionLibro(grid, contexto,
                        tipo == Tipo::Inventario ? QStringLiteral("CGridEmbrionInventario") : QStringLiteral("CGridEmbrionEntrada")),
      m_tipo(tipo)
{
}

QString CGridEmbrionIngreso::tabla() const
{
    return m_tipo == Tipo::Inventario ? QStringLiteral("EmbrionKardexInventario") : QStringLiteral("EmbrionKardexEntrada");
}

QString CGridEmbrionIngreso::campoGuid() const
{
    return m_tipo == Tipo::Inventario ? QStringLiteral("GuidEmbrionKardexInventario")
                                      : QStringLiteral("GuidEmbrionKardexEntrada");
}

// Field linking the row to its mirrored supply row. BeforeDelete takes a value of zero or less as
// having no mirror.
QString CGridEmbrionIngreso::campoKardex() const
{
    return m_tipo == Tipo::Inventario ? QStringLiteral("IDKardexInventario") : QStringLiteral("IDKardexEntrada");
}

void CGridEmbrionIngreso::AlistarRejilla(QString&, const QVariantList&)
{
    // Both parameters are ignored: the SQL is built here for the type. If abrir fails, the method
    // ends before any column is touched.
    const bool inv = m_tipo == Tipo::Inventario;
    // The field order must stay in step with the column numbers. The LEFT JOIN keeps a ledger row
    // whose embryo is not found, with its name and parents null. The date range is half open: with
    // bounds 2024-01-01 and 2024-02-01, all of 31 January is included and 1 February is not.
    const QString sql =
        inv ? QStringLiteral("SELECT a.Fecha, e.Nombre AS NombreEmbrion, e.IDPadre, e.IDMadre, e.IDProveedor, a.Valor,"
                             " a.Modificado, a.GuidEmbrionKardexInventario, a.IDKardexInventario, a.IDEmbrion,"
                             " a.IDEmbrionKardexInventario FROM EmbrionKardexInventario a"
                             " LEFT JOIN Embrion e ON e.IDEmbrion = a.IDEmbrion WHERE a.Fecha >= ? AND a.Fecha < ?")
            : QStringLiteral("SELECT a.Fecha, e.Nombre AS NombreEmbrion, e.IDPadre, e.IDMadre, e.IDProveedor, a.Valor,"
                             " a.Factura, a.IDMotivoEntrada, a.Modificado, a.GuidEmbrionKardexEntrada, a.IDKardexEntrada,"
                             " a.IDEmbrion FROM EmbrionKardexEntrada a"
                             " LEFT JOIN Embrion e ON e.IDEmbrion = a.IDEmbrion WHERE a.Fecha >= ? AND a.Fecha < ?");
    // The row owner has to match the table opened, because it takes part in deleting its rows.
    std::shared_ptr<PropietarioFilas> filas;
    if (inv)
        filas = std::make_shared<CEmbrionKardexInventario::Filas>();
    else
        filas = std::make_shared<CEmbrionKardexEntrada::Filas>();
    if (!abrir(sql, tabla(), std::move(filas)))
        return;
    AtraparErrores(QStringLiteral("IGrid_AlistarRejilla"), m_clase, [&] {
        columna(kFecha, QStringLiteral("Fecha"), 1100).setNumberFormat(QStringLiteral("yyyy-MM-dd"));
        columna(kNombre, QStringLiteral("ID Embrión"), 1800).setVisible(true);
        // The counts' lists end at 1300 twips: their loader sets the width it is given.
        const int anchoPadres = inv ? 1300 : 1800;
        columna(kPadre, QStringLiteral("Padre"), 1800).setVisible(true);
        // The two parent lists draw on the same table and differ only in the filter: Sexo 0 for
        // the sire, -1 for the dam.
        lista(kPadre, QStringLiteral("Animales"), QStringLiteral("IDAnimal"), QStringLiteral("Nombre"), anchoPadres,
              QStringLiteral("Sexo = 0"));
        columna(kMadre, QStringLiteral("Madre"), 1800).setVisible(true);
        lista(kMadre, QStringLiteral("Animales"), QStringLiteral("IDAnimal"), QStringLiteral("Nombre"), anchoPadres,
              QStringLiteral("Sexo = -1"));
        columna(kProveedor, QStringLiteral("Proveedor"), 2000).setVisible(true);
        lista(kProveedor, QStringLiteral("Proveedores"), QStringLiteral("IDProveedores"), QStringLiteral("Nombre"),
              inv ? 1300 : 2000, QStringLiteral("1"));
        DataGridColumn& v = columna(kValor, QStringLiteral("Valor"), 1300);
        v.setAlignment(dbgLeft);
        v.setNumberFormat(QStringLiteral("Currency"));
        // First column to hide, just after the last one the user sees. A count hides from 6 on
        // (Modificado, GUID, ids); a purchase also shows invoice and reason, so it hides from 8.
        int oculta = kValor + 1;
        if (!inv) {
            columna(kFactura, QStringLiteral("Factura"), 1400).setAlignment(dbgLeft);
            columna(kMotivo, QStringLiteral("Motivo entrada"), 1800).setAlignment(dbgLeft);
            lista(kMotivo, QStringLiteral("ListaMotivosCompraKardex"), QStringLiteral("IDListaMotivosCompraKardex"),
                  QStringLiteral("Descripcion"), 1800, QStringLiteral("1"));
            oculta = kMotivo + 1;
        }
        // Hidden columns must stay in the SELECT: the other methods read and write the GUID and
        // the ids through them by field name.
        for (int i = oculta; i < m_g.Columns().Count(); ++i)
            m_g.Columns()[i].setVisible(false);
        terminarDiseno();
    }, 6);
}

void CGridEmbrionIngreso::OnAddNew()
{
    AtraparErrores(QStringLiteral("IGrid_OnAddNew"), m_clase, [&] { nuevaGuid(campoGuid()); });
}

// ---- cells ------------------------------------------------------------------------------------

void CGridEmbrionIngreso::BeforeColUpdate(ColUpdateArgs& a)
{
    // The flag is shared state, so it is cleared on entry; otherwise the refusal of an earlier
    // cell would carry over to this one.
    EstadoEntrada::bCancelar = false;
    const int columna = a.ColIndex;
    // The supplier of a purchase is the one list column that accepts typed text; proveedorEscrito
    // turns the name into an id.
    const bool proveedorEntrada = m_tipo == Tipo::Entrada && columna == kProveedor;
    // Text typed into any other list column is refused before the closed-month test and the cell
    // checks run.
    if (esLista(columna) && !proveedorEntrada) {
        TextoTecleado::Rechazar();
        EstadoEntrada::bCancelar = true;
        return;
    }
    QString m;
    bool error = false;
    AtraparErrores(QStringLiteral("IGrid_BeforeColUpdate"), m_clase, [&] {
        // A row whose supply row lies in a closed month stays as it is.
        bool cerrado = false;
        if (m_tipo == Tipo::Inventario) {
            CKardexInventario k(c());
            k.Init(id(campoKardex()));
            cerrado = !k.EsModificable();
        } else {
            CKardexEntrada k(c());
            k.Init(id(campoKardex()));
            // The supply row is loaded by its id, but its date is replaced with the one now in the
            // grid row, so the closed test judges the purchase by that date. A date that can't be
            // read is passed as empty.
            const auto dia = ReglasEntradaUtil::Fecha(valor(QStringLiteral("Fecha")));
            k.Fecha = dia ? dia->toString(Qt::ISODate) : QString();
            cerrado = !k.EsModificable();
        }
        if (cerrado) {
            m += (m_tipo == Tipo::Inventario
                      ? QStringLiteral("No se puede modificar el registro, pues el inventario de kárdex asociado ya está cerrado.")
                      : QStringLiteral("No se puede modificar el registro, pues la entrada de kárdex asociada ya está cerrada."))
                 + kCrLf;
            error = true;
        }
        switch (columna) {
        // Renaming needs a Yes. A first name is looked up only in counts, where it may point to an
        // embryo already stored.
        case kNombre:
            // A name of blanks is a name: only an empty one is new.
            if (!EsVacio(a.OldValue, ReglasEntradaUtil::Vacio::Texto)) {
                // Written with the row, after the embryo's own check.
                if (Dialogos::MsgBox(QStringLiteral("Desea cambiar el nombre del embrión?."), Dialogos::vbYesNo)
                    != Dialogos::vbYes)
                    error = true;
            } else if (m_tipo == Tipo::Inventario && !ValidarEmbrionExistente()) {
                error = true;
            }
            break;
        case kFecha:
            if (!validarFecha())
                error = true;
            break;
        // A filled value must be both numeric and above zero, so 0 and -5 are refused. ValidaFila
        // tests only presence and numeric form, so the sign rule rests here.
        case kValor:
            // An emptied value is the row check's ("Debe ingresar el valor del
            // embrión."), not the cell's.
            if (!EsVacio(valor(QStringLiteral("Valor")), ReglasEntradaUtil::Vacio::Texto)
                && (!(Val(valor(QStringLiteral("Valor"))) > 0) || !EsNumerico(valor(QStringLiteral("Valor"))))) {
                m += QStringLiteral("El valor debe ser una cantidad mayor a cero") + kCrLf;
                error = true;
            }
            break;
        case kProveedor:
            if (proveedorEntrada && !proveedorEscrito())
                error = true;
            break;
        default:
            break;
        }
    }, 1);
    // There are two grades of refusal. A No to a question leaves m empty and sets only bCancelar,
    // as the user has already answered; a value of 0 leaves a message, so a.Cancel is set as well
    // and the message is shown.
    if (error) {
        EstadoEntrada::bCancelar = true;
        if (!m.isEmpty()) {
            a.Cancel = 1;
            mostrarErrorDatos(m);
        }
    }
}

// A supplier typed by name (TextoTecleado::NuevaEntrada): the question
// always comes, even for a supplier stored already; Yes saves the supplier
// by its name as typed (a new one is added, a stored one kept) and the
// cell takes it.
bool CGridEmbrionIngreso::proveedorEscrito()
{
    const QString nombre = valor(QStringLiteral("IDProveedor")).toString();
    // Only an emptied cell is no supplier (a Yes would add one with no
    // name); blanks, a tab or a no-break space are typed text.
    if (nombre.isEmpty())
        return false;
    if (!TextoTecleado::PreguntarCrear())
        return false;
    CProveedor p(c());
    p.Nombre = nombre;
    if (!p.Guardar())
        return false;
    // Reads the supplier back by name, so the cell gets the stored id whether the record was just
    // added or already there. An id of 0 means it was not found and the cell is refused.
    p.ObtenerProveedor(nombre);
    if (p.IDProveedores == 0)
        return false;
    GridValueItems& items = m_g.Columns()[kProveedor].ValueItems();
    // The list needs an entry for the id so the cell can show the name; the lookup first avoids a
    // duplicate for a supplier already listed.
    if (items.indexOfValue(p.IDProveedores) < 0)
        items.Add(p.IDProveedores, p.Nombre);
    // Replaces the typed name with the id, which is what ValidaFila and Guardar later read from
    // IDProveedor.
    m_g.Columns()[kProveedor].setValue(p.IDProveedores);
    return true;
}

// Returns true when the name is free or the user accepts the stored embryo, and false only when
// the user says No.
bool CGridEmbrionIngreso::ValidarEmbrionExistente()
{
    bool resultado = true;
    AtraparErrores(QStringLiteral("ValidarEmbrionExistente"), m_clase, [&] {
        CEmbrion e(c());
        // As typed: "E1 " is not "E1", and its Yes would rename "E1" with the row.
        e.InitByNombre(valor(kNombreCampo).toString());
        if (e.IDEmbrion <= 0)
            return;
        // Yes ties the row to the stored embryo. If "E1" has id 7, IDEmbrion becomes 7 and Guardar
        // loads and updates embryo 7 instead of creating a second one.
        if (Dialogos::MsgBox(QStringLiteral("El embrión con nombre ") + e.Nombre + QStringLiteral(" ya existe.") + kCrLf
                                 + kCrLf
                                 + QStringLiteral("¿Está haciendo referencia a este mismo embrión en este inventario?"),
                             Dialogos::vbYesNo | Dialogos::vbExclamation)
            == Dialogos::vbYes)
            setValor(QStringLiteral("IDEmbrion"), e.IDEmbrion);
        else
            resultado = false;
    }, 1);
    return resultado;
}

// ---- the row ----------------------------------------------------------------------------------

void CGridEmbrionIngreso::ValidaFila(CancelArgs& error)
{
    error.Cancel = 0;
    QString m;
    // Records a failure without stopping, so the user sees all the row's problems in one message.
    auto falla = [&](const QString& t) {
        m += t + kCrLf;
        error.Cancel = 1;
    };
    const bool inv = m_tipo == Tipo::Inventario;
    AtraparErrores(QStringLiteral("IGrid_ValidaFila"), m_clase, [&] {
        const QVariant fecha = valor(QStringLiteral("Fecha"));
        if (EsVacio(fecha)) {
            falla(QStringLiteral("Debe ingresar la fecha de compra del embrión."));
        } else {
            const auto dia = ReglasEntradaUtil::Fecha(fecha);
            // A readable date is checked in day/month/year form; otherwise the raw text is passed
            // on, so the validator can judge what was typed.
            const QString t = basFunciones::ValidarFechaCompleta(dia ? dia->toString(QStringLiteral("dd/MM/yyyy"))
                                                                     : fecha.toString());
            if (!t.isEmpty())
                falla(t.trimmed());
            // At this point m can hold only date failures, so an empty m means the date passed.
            // The closed test therefore runs on a valid date only, and only for purchases.
            if (!inv && m.isEmpty() && dia) {
                CEmbrionKardexEntrada entrada(c());
                entrada.Fecha = dia->toString(Qt::ISODate);
                if (!entrada.EsModificable())
                    falla(QStringLiteral("La fecha de entrada del embrión ya está cerrada."));
            }
        }
        const QVariant v = valor(QStringLiteral("Valor"));
        if (EsVacio(v, ReglasEntradaUtil::Vacio::Texto))
            falla(QStringLiteral("Debe ingresar el valor del embrión."));
        else if (!EsNumerico(v))
            falla(QStringLiteral("Debe ingresar un valor válido para el embrión."));
        // A purchase reason is required only while embryos are kept in the supplies ledger.
        if (!inv && basKardexEmbrion::EmbrionesEnKardexActivo(c()) && id(QStringLiteral("IDMotivoEntrada")) == 0)
            falla(QStringLiteral("Debe ingresar un motivo de compra."));
        // Guardar hands this same m_login to the mirror calls, which is one reason the row check
        // must come first.
        if (!basLoginInterno::ValidarLoginInterno(m_login))
            falla(inv ? QStringLiteral("No está autorizado para registrar inventario de kárdex.")
                      : QStringLiteral("No está autorizado para registrar entradas de kárdex."));
        // A temporary embryo filled from the row, used only to run its own rules before anything
        // is saved. Its errors join the others in m.
        CEmbrion e(c());
        e.IDEmbrion = id(QStringLiteral("IDEmbrion"));
        e.Nombre = valor(kNombreCampo).toString();
        e.IdPadre = id(QStringLiteral("IDPadre"));
        e.IdMadre = id(QStringLiteral("IDMadre"));
        e.IDProveedor = id(QStringLiteral("IDProveedor"));
        if (!e.Validar()) {
            m += e.Error();
            error.Cancel = 1;
        }
    }, 1);
    if (error.Cancel != 0)
        mostrarErrores(inv ? QStringLiteral("Error al intentar crear el inventario de embriones: ")
                           : QStringLiteral("Error al intentar crear la entrada de embriones: "),
                       m);
}

void CGridEmbrionIngreso::BeforeUpdate(CancelArgs& a)
{
    // ValidaFila reports into a separate CancelArgs. Guardar is skipped when the check fails, and
    // a failure of either one stops the grid from writing the row.
    CancelArgs error;
    ValidaFila(error);
    if (error.Cancel != 0 || !Guardar())
        a.Cancel = 1;
}

// Inside the grid's row transaction: the embryo, its supply mirror, then
// the grid writes the ledger row. A mirror the ledger refuses has shown its
// message; the row is saved with the link it had.
bool CGridEmbrionIngreso::Guardar()
{
    // A refused embryo leaves the lambda by a plain return, which is not an exception, so it needs
    // its own flag to make the result false.
    bool refusado = false;
    const bool ok = AtraparErrores(QStringLiteral("IGrid_Guardar"), m_clase, [&] {
        CEmbrion e(c());
        const qint64 idEmbrion = id(QStringLiteral("IDEmbrion"));
        // With an id above zero the stored embryo is loaded and then takes the row's values;
        // without one, saving adds a new embryo.
        if (idEmbrion > 0)
            e.Init(idEmbrion);
        e.Nombre = valor(kNombreCampo).toString();
        e.IdPadre = id(QStringLiteral("IDPadre"));
        e.IdMadre = id(QStringLiteral("IDMadre"));
        e.IDProveedor = id(QStringLiteral("IDProveedor"));
        if (!e.Guardar()) {
            Dialogos::MsgBox(e.Error(), Dialogos::vbOKOnly | Dialogos::vbExclamation);
            refusado = true;
            return;
        }
        // Must come before the ledger row is written: for a new embryo the id exists only after
        // e.Guardar, and the row needs it as its link.
        setValor(QStringLiteral("IDEmbrion"), e.IDEmbrion);
        const auto dia = ReglasEntradaUtil::Fecha(valor(QStringLiteral("Fecha")));
        const QString fecha = dia ? dia->toString(Qt::ISODate) : QString();
        if (m_tipo == Tipo::Inventario) {
            CEmbrionKardexInventario r(c());
            r.Fecha = fecha;
            r.IDEmbrion = e.IDEmbrion;
            r.Valor = Val(valor(QStringLiteral("Valor")));
            // The current link goes in with the record, and whatever link the record holds after
            // the call goes back into the row.
            r.IDKardexInventario = id(campoKardex());
            basKardexEmbrion::CrearInventarioKardexDesdeEmbrion(r, m_login);
            setValor(campoKardex(), r.IDKardexInventario);
        } else {
            CEmbrionKardexEntrada r(c());
            r.Fecha = fecha;
            r.IDEmbrion = e.IDEmbrion;
            // ValidaFila has already established that the value is present and numeric, so the
            // conversion works on a checked figure.
            r.Valor = Val(valor(QStringLiteral("Valor")));
            r.Factura = valor(QStringLiteral("Factura")).toString();
            r.IDMotivoEntrada = id(QStringLiteral("IDMotivoEntrada"));
            r.IDKardexEntrada = id(campoKardex());
            basKardexEmbrion::CrearEntradaKardexDesdeEmbrion(r, m_login);
            setValor(campoKardex(), r.IDKardexEntrada);
        }
    }, 1);
    return ok && !refusado;
}

void CGridEmbrionIngreso::BeforeDelete(CancelArgs& a)
{
    const bool inv = m_tipo == Tipo::Inventario;
    const qint64 embrion = id(QStringLiteral("IDEmbrion"));
    const bool ok = AtraparErrores(QStringLiteral("IGrid_BeforeDelete"), m_clase, [&] {
        if (inv) {
            CEmbrionKardexInventario r(c());
            r.Init(id(QStringLiteral("IDEmbrionKardexInventario")));
            if (!r.EsModificable()) {
                Dialogos::MsgBox(QStringLiteral("No puede eliminar este inventario, pues ya está cerrado."),
                                 Dialogos::vbOKOnly | Dialogos::vbExclamation);
                a.Cancel = 1;
                return;
            }
        }
        // An embryo that already has an exit can't lose the row that brought it in. The check
        // comes before any deletion, so a refusal here leaves everything as it was.
        CEmbrionKardexSalida s(c());
        if (!s.ValidarEmbrionConSalida(embrion)) {
            Dialogos::MsgBox(s.Error() + kCrLf + kCrLf
                                 + (inv ? QStringLiteral("Elimine primero la salida para poder eliminar este inventario.")
                                        : QStringLiteral("Elimine primero la salida para poder eliminar esta entrada.")),
                             Dialogos::vbOKOnly | Dialogos::vbExclamation);
            a.Cancel = 1;
            return;
        }
        // The embryo is asked to go while this row still names it, so a
        // count or entry of its own keeps it and its supply item.
        CEmbrion(c()).EliminarUnico(embrion);
        // The row's owner deletes it with its tombstone; the mirrored supply
        // row goes with its own.
        const qint64 kardex = id(campoKardex());
        // Starts true so that a row without a supply mirror passes as nothing to delete.
        bool borrado = true;
        if (kardex > 0) {
            if (inv) {
                CKardexInventario k(c());
                borrado = k.Eliminar(kardex);
            } else {
                CKardexEntrada k(c());
                borrado = k.Eliminar(kardex);
            }
        }
        // Throwing turns a refused mirror deletion into a failed block: ok becomes false and the
        // line after it cancels the row's deletion. The earlier refusals return normally, so they
        // set a.Cancel themselves.
        if (!borrado)
            throw db::Error(3146, QStringLiteral("No se pudo eliminar el registro de kárdex asociado."));
    }, 1);
    if (!ok)
        a.Cancel = 1;
}
