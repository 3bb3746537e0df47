/*
 * Records embryo exits and keeps each one in step with its supply exit in the ledger. A save goes
 * through BeforeUpdate: ValidaFila collects the failures and puts the computed value into the row,
 * then Guardar creates or rewrites the supply exit and leaves its id in IDKardexSalida. That cell
 * is the link the other handlers follow: BeforeColUpdate uses it to refuse edits once the supply
 * exit is closed, and BeforeDelete to remove the supply exit. The embryo row itself is written and
 * deleted by the grid's row owner, not here.
 */
#include "entry/CGridEmbrionSalida.h"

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
#include "inventory/CEmbrionKardexSalida.h"
#include "inventory/CKardexSalida.h"
#include "inventory/basKardexEmbrion.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
using ReglasEntradaUtil::EsNumerico;
using ReglasEntradaUtil::EsVacio;
using ReglasEntradaUtil::Val;

}  // namespace

CGridEmbrionSalida::CGridEmbrionSalida(DataGrid& grid, frmDatos& contexto)
    : CGridEmbrionLibro(grid, contexto, QStringLiteral("CGridEmbrionSalida"))
{
}

void CGridEmbrionSalida::AlistarRejilla(QString&, const QVariantList&)
{
    // The order of the selected fields must match the Columna enum, since the layout below
    // addresses columns by position. The two placeholders take the window's initial and final
    // dates; a row dated on the final day is left out.
    if (!abrir(QStringLiteral("SELECT Fecha, IDEmbrion, Valor, IDMotivoSalida, IDCuentaKardex, IDKardexSalida, Modificado,"
                              " GuidEmbrionKardexSalida FROM EmbrionKardexSalida a WHERE Fecha >= ? AND Fecha < ?"
                              " ORDER BY Fecha"),
               QStringLiteral("EmbrionKardexSalida"), std::make_shared<CEmbrionKardexSalida::Filas>(),
               QStringLiteral("AlistarRejilla")))
        return;
    AtraparErrores(QStringLiteral("AlistarRejilla"), m_clase, [&] {
        columna(kFecha, QStringLiteral("Fecha"), 1100).setNumberFormat(QStringLiteral("yyyy-MM-dd"));
        columna(kEmbrion, QStringLiteral("ID Embrión"), 1800).setVisible(true);
        // The condition "1" holds for any row, so the list is not narrowed to embryos in stock;
        // availability and earlier use are checked in ValidaFila.
        lista(kEmbrion, QStringLiteral("Embrion"), QStringLiteral("IDEmbrion"), QStringLiteral("Nombre"), 2000,
              QStringLiteral("1"));
        DataGridColumn& v = columna(kValor, QStringLiteral("Valor"), 1300);
        v.setVisible(false);
        v.setAlignment(dbgLeft);
        v.setNumberFormat(QStringLiteral("Currency"));
        // Hidden and locked because ValidaFila computes the value and overwrites the cell at each
        // save.
        v.setLocked(true);
        columna(kMotivo, QStringLiteral("Motivo salida"), 1800).setAlignment(dbgLeft);
        lista(kMotivo, QStringLiteral("ListaMotivosSalidaKardex"), QStringLiteral("IDListaMotivosSalidaKardex"),
              QStringLiteral("Descripcion"), 2000, QStringLiteral("1"));
        columna(kCuenta, QStringLiteral("Cuenta kárdex"), 1800).setAlignment(dbgLeft);
        lista(kCuenta, QStringLiteral("ListaCuentasKardex"), QStringLiteral("IDListaCuentasKardex"),
              QStringLiteral("Descripcion"), 2000, QStringLiteral("1"));
        for (int c : {kIDKardex, kModificado, kGuid})
            m_g.Columns()[c].setVisible(false);
        terminarDiseno();
    }, 6);
}

void CGridEmbrionSalida::OnAddNew()
{
    // The GUID is given as soon as the new line starts, before any check has run.
    AtraparErrores(QStringLiteral("IGrid_OnAddNew"), m_clase, [&] { nuevaGuid(QStringLiteral("GuidEmbrionKardexSalida")); });
}

void CGridEmbrionSalida::BeforeColUpdate(ColUpdateArgs& a)
{
    // This flag lives outside the class, so it is cleared first; otherwise the refusal of an
    // earlier cell would carry over to this one.
    EstadoEntrada::bCancelar = false;
    // The refusal depends on the column's presentation alone, not on the text, so the checks below
    // are reached just by columns that are not lists. It travels through the shared flag and
    // leaves a.Cancel as it was.
    if (esLista(a.ColIndex)) {
        Dialogos::MsgBox(QStringLiteral("Debe seleccionar un registro de la lista desplegable."),
                         Dialogos::vbOKOnly | Dialogos::vbInformation);
        EstadoEntrada::bCancelar = true;
        return;
    }
    QString m;
    bool error = false;
    AtraparErrores(QStringLiteral("IGrid_BeforeColUpdate"), m_clase, [&] {
        CKardexSalida k(c());
        const qint64 enlace = id(QStringLiteral("IDKardexSalida"));
        // A row without a link has nothing to load, and EsModificable is then asked of a freshly
        // constructed exit.
        if (enlace > 0)
            k.Init(enlace);
        if (!k.EsModificable()) {
            m += QStringLiteral("No se puede modificar el registro, pues la salida de kárdex asociada ya está cerrada.") + kCrLf;
            error = true;
        }
        if (a.ColIndex == kFecha && !validarFecha())
            error = true;
        // Written as a negated comparison so that zero, negatives and a value that is not a number
        // are all refused: 0 fails, 0.01 passes.
        if (a.ColIndex == kValor && !(Val(valor(QStringLiteral("Valor"))) > 0)) {
            m += QStringLiteral("El valor debe ser una cantidad mayor a cero") + kCrLf;
            error = true;
        }
    }, 1);
    if (error) {
        EstadoEntrada::bCancelar = true;
        // A refused date adds no line to m, so on its own it raises the shared flag without
        // setting a.Cancel or opening this box.
        if (!m.isEmpty()) {
            a.Cancel = 1;
            mostrarErrorDatos(m);
        }
    }
}

// Gathers the failures into one message instead of stopping at the first. It also changes the row:
// Valor is recomputed here, and Guardar later copies it from the cell to the supply exit.
void CGridEmbrionSalida::ValidaFila(CancelArgs& error)
{
    error.Cancel = 0;
    QString m;
    auto falla = [&](const QString& t) {
        m += t + kCrLf;
        error.Cancel = 1;
    };
    AtraparErrores(QStringLiteral("IGrid_ValidaFila"), m_clase, [&] {
        const QVariant fecha = valor(QStringLiteral("Fecha"));
        // dia is empty both for a blank cell and for text that is no date; the test on the raw
        // value below tells the two apart.
        const auto dia = ReglasEntradaUtil::Fecha(fecha);
        if (EsVacio(fecha)) {
            falla(QStringLiteral("Debe ingresar la fecha de salida del embrión."));
        } else {
            // A parsed day goes to the check in one fixed form, 5 March as 05/03 and the year;
            // anything else goes as it was typed, so that the check can word the refusal.
            const QString t = basFunciones::ValidarFechaCompleta(dia ? dia->toString(QStringLiteral("dd/MM/yyyy"))
                                                                     : fecha.toString());
            if (!t.isEmpty())
                falla(t.trimmed());
        }
        // The embryo is valued at the day from the supplies ledger, every time.
        const qint64 embrion = id(QStringLiteral("IDEmbrion"));
        // With no embryo chosen the item stays 0, and with no item or no day the value becomes
        // 0.0, which replaces any amount left from an earlier choice.
        const qint64 item = embrion > 0 ? basKardexEmbrion::ObtenerIDElementoDeIDEmbrion(c(), embrion) : 0;
        setValor(QStringLiteral("Valor"), item > 0 && dia ? CKardexSalida(c()).ObtenerValorPonderadoEnFecha(item, *dia) : 0.0);
        const QVariant v = valor(QStringLiteral("Valor"));
        if (EsVacio(v))
            falla(QStringLiteral("Debe ingresar el valor del embrión."));
        else if (!EsNumerico(v))
            falla(QStringLiteral("Debe ingresar un valor válido para el embrión."));

        if (embrion <= 0) {
            falla(QStringLiteral("Debe seleccionar un embrión para la salida."));
        } else if (dia) {
            // Use is checked only after availability has passed, so an embryo adds at most one of
            // these two lines. Both need its id, and availability needs a valid day too.
            CEmbrionKardexSalida s(c());
            if (!s.ValidarSalidaEmbrionEnFecha(embrion, *dia)) {
                falla(s.Error().trimmed());
            } else if (!s.ValidarEmbrionUsado(embrion)) {
                // Any exit of the embryo, a stored row's own included: a
                // stored exit passes again only for an embryo without one.
                falla(s.Error().trimmed());
            }
        }
        // Runs even when other checks have failed. The login is held in m_login, which Guardar
        // passes on when it creates the supply exit.
        if (!basLoginInterno::ValidarLoginInterno(m_login))
            falla(QStringLiteral("No está autorizado para registrar salidas de kárdex."));
    }, 1);
    if (error.Cancel != 0)
        mostrarErrores(QStringLiteral("Error al intentar crear la salida de embriones: "), m);
}

void CGridEmbrionSalida::BeforeUpdate(CancelArgs& a)
{
    CancelArgs error;
    // Validation must come first: it fills the Valor cell that Guardar reads, and a refused row
    // must not reach the ledger.
    ValidaFila(error);
    if (error.Cancel != 0 || !Guardar())
        a.Cancel = 1;
}

// In the grid's row transaction: the supply exit that mirrors the row is
// made, or the row's own one rewritten. A new mirror the ledger refuses
// has shown its message; the row is saved without a link.
bool CGridEmbrionSalida::Guardar()
{
    const bool ok = AtraparErrores(QStringLiteral("IGrid_Guardar"), m_clase, [&] {
        const auto dia = ReglasEntradaUtil::Fecha(valor(QStringLiteral("Fecha")));
        // This object only carries the row's values to the ledger functions and is never saved
        // here; the grid writes the row from its cells, which is why the link is put back with
        // setValor.
        CEmbrionKardexSalida r(c());
        r.Fecha = dia ? dia->toString(Qt::ISODate) : QString();
        r.IDEmbrion = id(QStringLiteral("IDEmbrion"));
        r.Valor = Val(valor(QStringLiteral("Valor")));
        r.IDCuentaKardex = id(QStringLiteral("IDCuentaKardex"));
        r.IDMotivoSalida = id(QStringLiteral("IDMotivoSalida"));
        r.IDKardexSalida = id(QStringLiteral("IDKardexSalida"));
        // When embryos are not kept in the supplies ledger there is nothing to mirror, and the row
        // keeps the link it had.
        if (!basKardexEmbrion::EmbrionesEnKardexActivo(c())) {
            setValor(QStringLiteral("IDKardexSalida"), r.IDKardexSalida);
            return;
        }
        if (r.IDKardexSalida > 0) {
            // The row's own supply exit follows the row (the embryo's
            // availability was checked above).
            CKardexSalida k(c());
            k.Init(r.IDKardexSalida);
            // Tells whether the linked exit was really loaded. If it was not, control falls
            // through and a new supply exit is created, whose id replaces the old link.
            if (k.IDSalidaKardex > 0) {
                k.Fecha = r.Fecha;
                k.setIDElemento(basKardexEmbrion::ObtenerIDElementoDeIDEmbrion(c(), r.IDEmbrion));
                k.Valor = r.Valor;
                k.IDMotivoSalidaKardex = r.IDMotivoSalida;
                k.IDListaCuentasKardex = r.IDCuentaKardex;
                // Guardar reports refusal by its result; throwing turns it into a failure that
                // AtraparErrores catches, so this method returns false and BeforeUpdate cancels
                // the row.
                if (!k.Guardar())
                    throw db::Error(3146, k.Error());
                return;
            }
        }
        basKardexEmbrion::CrearSalidaKardexDesdeEmbrion(r, m_login);
        setValor(QStringLiteral("IDKardexSalida"), r.IDKardexSalida);
    }, 1);
    return ok;
}

void CGridEmbrionSalida::BeforeDelete(CancelArgs& a)
{
    // The question and the transfer's removal are one step, the supply
    // exit's deletion the next: a retry runs the failed one again without
    // asking twice. A step that did not run keeps the row, with its supply
    // exit.
    bool cancelar = false;
    const bool preguntado = AtraparErrores(QStringLiteral("IGrid_BeforeDelete"), m_clase, [&] {
        basKardexEmbrion::EliminarSalidaYTransferenciaEmbrion(c(), id(QStringLiteral("IDEmbrion")),
                                                               id(QStringLiteral("IDKardexSalida")), cancelar);
    }, 1);
    // Two different reasons to keep the row: the step failed, or it ran and came back with
    // cancelar set.
    if (!preguntado || cancelar) {
        a.Cancel = 1;
        return;
    }
    // The row's owner deletes it with its tombstone.
    const qint64 enlace = id(QStringLiteral("IDKardexSalida"));
    // Without a link there is no supply exit to remove, and the row's deletion goes ahead.
    if (enlace <= 0)
        return;
    const bool borrado = AtraparErrores(QStringLiteral("IGrid_BeforeDelete"), m_clase, [&] {
        CKardexSalida k(c());
        // A refusal is thrown so that it counts as a failed step; otherwise the row would go while
        // its supply exit stayed behind.
        if (!k.Eliminar(enlace))
            throw db::Error(3146, k.Error());
    }, 1);
    if (!borrado)
        a.Cancel = 1;
}
