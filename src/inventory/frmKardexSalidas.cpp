/*
 * Loads the SalidasKardex rows of a date range into an editable grid and controls each edit until
 * the row is saved. BeforeColUpdate checks a changed cell first and settles text that was typed
 * instead of picked; AfterColEdit then refreshes the stock label. BeforeUpdate checks the row as a
 * whole and fills in its value, time and user, so a refused row gets none of these. The methods
 * share the last accepted date, which OnAddNew copies into new rows, and one row owner, which
 * BeforeDelete prepares before a deletion.
 */
#include "inventory/frmKardexSalidas.h"

#include "inventory/CKardexSalida.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridFormat.h"
#include "core/grid/basFuncionesGrillaFinca.h"

#include <QLabel>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

frmKardexSalidas::frmKardexSalidas(QWidget* parent)
    : frmKardexMovimiento(ReglasVentanaKardex::Ventana::Salidas, kNombreVentana, QStringLiteral("Salidas Kardex"),
                          QStringLiteral("Salidas Kardex"), parent)
{
    // Runs in this constructor because virtual calls made while the base is being built would not
    // reach the overrides below, and m_filas would not exist yet.
    AlistarRejilla(QString());
    m_filaRechazada = false;
}

// The two placeholders take the start of the range, included, and its end, excluded: from 1 March
// to 1 April covers all of 31 March, whatever the time of day. The order is spliced in as SQL
// text, so it must be a column or alias of this query. DescElemento gives "ORDER BY DescElemento
// COLLATE NOCASE_ES, Fecha"; an empty order leaves "ORDER BY Fecha".
QString frmKardexSalidas::Consulta(const QString& orden) const
{
    // The names come from subqueries, so an exit whose item, reason or account has no match keeps
    // its row with a null name.
    return QStringLiteral(
               "SELECT Fecha, IDElemento AS Elemento, Cantidad, Valor, IDMotivoSalidaKardex, IDListaCuentasKardex, "
               "Usuario, IDSalidaKardex, Modificado, GuidKardexSalida, "
               "(SELECT Descripcion FROM ListaElementos AS a WHERE a.IDElemento = SalidasKardex.IDElemento) AS DescElemento, "
               "(SELECT Descripcion FROM ListaMotivosSalidaKardex AS a WHERE a.IDListaMotivosSalidaKardex = "
               "SalidasKardex.IDMotivoSalidaKardex) AS NombreMotivo, "
               "(SELECT Descripcion FROM ListaCuentasKardex AS a WHERE a.IDListaCuentasKardex = "
               "SalidasKardex.IDListaCuentasKardex) AS NombreCuenta, IDSalidaSemen "
               "FROM SalidasKardex WHERE Fecha >= ? AND Fecha < ? ORDER BY %1Fecha")
        .arg(orden.isEmpty() ? QString() : orden + QStringLiteral(" COLLATE NOCASE_ES, "));
}

QString frmKardexSalidas::TablaBase() const
{
    return QStringLiteral("SalidasKardex");
}

std::shared_ptr<PropietarioFilas> frmKardexSalidas::Propietario() const
{
    // The same object is handed out on each call, which is how the date set in BeforeDelete
    // reaches the owner.
    return m_filas;
}

// These three columns hold ids, so sorting on them directly would follow the numbers. With reasons
// 3 "Venta" and 7 "Ajuste", the id puts Venta first and NombreMotivo puts Ajuste first. The names
// returned must match the aliases in Consulta.
QString frmKardexSalidas::ClaveOrden(const QString& campo) const
{
    if (campo == QLatin1String("Elemento"))
        return QStringLiteral("DescElemento");
    if (campo == QLatin1String("IDMotivoSalidaKardex"))
        return QStringLiteral("NombreMotivo");
    if (campo == QLatin1String("IDListaCuentasKardex"))
        return QStringLiteral("NombreCuenta");
    return campo;
}

void frmKardexSalidas::DisenarColumnas()
{
    columna(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 1500, -1, QStringLiteral("dd-MMM-yyyy"));
    columna(QStringLiteral("Elemento"), QStringLiteral("Elemento"), 2000, dbgLeft);
    grdKardex->Columns()[col(QStringLiteral("Elemento"))].setDataWidth(60);
    CargarComboElementos(2000);
    columna(QStringLiteral("Cantidad"), QStringLiteral("Cantidad (Und, ml o Kg)"), 1800, dbgRight);
    columna(QStringLiteral("Valor"), QStringLiteral("Valor"), 1800, dbgRight, QStringLiteral("Currency"));
    columna(QStringLiteral("IDMotivoSalidaKardex"), QStringLiteral("Motivo"), 2000);
    lista(QStringLiteral("IDMotivoSalidaKardex"), QStringLiteral("ListaMotivosSalidaKardex"),
          QStringLiteral("IDListaMotivosSalidaKardex"), QStringLiteral("Descripcion"), 2000);
    columna(QStringLiteral("IDListaCuentasKardex"), QStringLiteral("Cuenta kardex"), 2000);
    lista(QStringLiteral("IDListaCuentasKardex"), QStringLiteral("ListaCuentasKardex"),
          QStringLiteral("IDListaCuentasKardex"), QStringLiteral("Descripcion"), 2000);
    grdKardex->Columns()[col(QStringLiteral("IDListaCuentasKardex"))].setDataWidth(250);
    columna(QStringLiteral("Usuario"), QStringLiteral("Usuario"), 1500, dbgLeft);
    // BeforeUpdate writes the user on each accepted save, so the cell is not for typing.
    grdKardex->Columns()[col(QStringLiteral("Usuario"))].setLocked(true);
    // Hidden fields must stay in the query: BeforeUpdate writes Valor and Modificado, the row
    // checks name IDSalidaKardex, and the three name fields serve the sort.
    ocultar({QStringLiteral("Valor"), QStringLiteral("IDSalidaKardex"), QStringLiteral("Modificado"),
             QStringLiteral("GuidKardexSalida"), QStringLiteral("DescElemento"), QStringLiteral("NombreMotivo"),
             QStringLiteral("NombreCuenta"), QStringLiteral("IDSalidaSemen")});
}

QString frmKardexSalidas::ValidarEntradaKardex(const QString& campo)
{
    QString r = RevisarCeldaAtrapada(QStringLiteral("IDSalidaKardex"), campo, 0);
    // Recognised by its opening words, so this text must change together with the message it
    // matches. Returning here skips the login and adds no second reason.
    if (r.startsWith(QStringLiteral("No se puede modificar el registro")))
        return r;
    if (!Login())
        r += QStringLiteral("No está autorizado para registrar salidas de kárdex.") + kCrLf;
    return r;
}

void frmKardexSalidas::BeforeColUpdate(ColUpdateArgs& a)
{
    const QString campo = grdKardex->Columns()[a.ColIndex].DataField();
    const QString lineas = ValidarEntradaKardex(campo);
    if (!lineas.isEmpty()) {
        // This window empties a refused cell instead of restoring it.
        setValor(campo, QVariant());
        // Cleared here because this path returns before TomarSeleccion is called.
        m_comboSeleccion = false;
        Dialogos::MsgBox(lineas, Dialogos::vbOKOnly, QStringLiteral("Veskarol"));
        return;
    }
    // Kept for OnAddNew. It is taken before the pick is handled, so picked and typed cells both
    // update it, and a refused cell does not.
    m_fechaAnterior = valor(QStringLiteral("Fecha"));
    if (TomarSeleccion())
        return;
    // A typed value is no entry of its list, even when it reads as one: an
    // item is refused, a reason or an account offered as a new one, as typed.
    const QString escrito = valor(campo).toString();
    if (escrito.isEmpty())
        return;
    // Text typed in other columns, such as Cantidad, matches no branch and stays in the cell.
    if (campo == QLatin1String("Elemento")) {
        Dialogos::MsgBox(QStringLiteral("El registro no existe. Si desea registrarlo debe hacerlo con una entrada a kardex."),
                         Dialogos::vbOKOnly, QStringLiteral("Veskarol"));
        setValor(campo, QVariant());
    } else if (campo == QLatin1String("IDMotivoSalidaKardex")) {
        basDatos::CrearListaNueva(6, QStringLiteral("el motivo de salida"), escrito, *grdKardex, a.ColIndex,
                                  QStringLiteral("ListaMotivosSalidaKardex"), QStringLiteral("IDListaMotivosSalidaKardex"),
                                  CListaGenerica::Alta::ComoEscrito);
    } else if (campo == QLatin1String("IDListaCuentasKardex")) {
        basDatos::CrearListaNueva(4, QStringLiteral("la cuenta de kardex"), escrito, *grdKardex, a.ColIndex,
                                  QStringLiteral("ListaCuentasKardex"), QStringLiteral("IDListaCuentasKardex"),
                                  CListaGenerica::Alta::ComoEscrito);
    }
}

void frmKardexSalidas::AfterColEdit(int)
{
    // The stock depends on both the day and the item, so an edit in any column refreshes it once
    // both cells are filled.
    if (!texto(QStringLiteral("Fecha")).isEmpty() && !texto(QStringLiteral("Elemento")).isEmpty())
        CargarDisponible();
}

void frmKardexSalidas::CargarDisponible()
{
    const auto f = FilaActual(QStringLiteral("IDSalidaKardex"));
    const auto dia = ReglasVentanaKardex::Dia(f.fecha, f.fechaTexto);
    // An item cell that holds no item leaves the label as it was.
    if (!dia || f.idElemento <= 0)
        return;
    // A failed read is this routine's for the handler: the count day is
    // read at step 2, the quantity summed at step 8 (the available query's
    // run). Past a failure the label keeps what it showed rather than a
    // figure never read.
    const QString procedimiento = QStringLiteral("CargarDisponible");
    // The day read here is not kept; the call lets a failure be reported as its own step and end
    // the routine before the sum.
    if (!AtraparErrores(procedimiento, objectName(),
                        [&] { LibroInsumos::FechaInventario(c(), f.idElemento, *dia); }, 2).siguio())
        return;
    double disponible = 0;
    if (!AtraparErrores(procedimiento, objectName(),
                        [&] { disponible = LibroInsumos::Disponible(c(), f.idElemento, *dia, false); }, 8))
        return;
    lblDisponible->setText(ReglasVentanaKardex::TextoCantidadDisponible(disponible));
}

void frmKardexSalidas::OnAddNew()
{
    // A new row started outside the date column takes the last accepted date. In the date column
    // only a space (key 32) copies it, so starting with "7" leaves the typed date alone.
    if (grdKardex->Col() != 0 || m_teclaEdicion == 32) {
        if (!m_fechaAnterior.isNull() && !m_fechaAnterior.toString().isEmpty())
            setValor(QStringLiteral("Fecha"), m_fechaAnterior);
        if (grdKardex->Col() == 0)
            m_fechaPorEspacio = valor(QStringLiteral("Fecha"));
        // Forgets the key, so one space does not count again for the next new row.
        m_teclaEdicion = -1;
    }
}

bool frmKardexSalidas::ValidaKardex()
{
    // Every row is checked but the empty line that begins a new one.
    if (grdKardex->isAddNewLine(grdKardex->Row()))
        return true;
    const auto r = ReglasVentanaKardex::RevisarFila(c(), m_ventana, FilaActual(QStringLiteral("IDSalidaKardex")));
    if (r.valida())
        return true;
    // A negative column means no single cell is at fault, and the cursor stays where it is.
    if (r.columna >= 0)
        grdKardex->setCol(r.columna);
    Dialogos::MsgBox(r.lineas, Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Kardex"));
    return false;
}

void frmKardexSalidas::BeforeUpdate(CancelArgs& a)
{
    if (!ValidaKardex()) {
        a.Cancel = 1;
        m_filaRechazada = true;
        return;
    }
    const auto f = FilaActual(QStringLiteral("IDSalidaKardex"));
    const auto dia = ReglasVentanaKardex::Dia(f.fecha, f.fechaTexto);
    // Dereferencing dia relies on ValidaKardex having passed a row with a readable day. A quantity
    // that yields no number is valued as 0.
    setValor(QStringLiteral("Valor"),
             ReglasVentanaKardex::ValorSalida(c(), f.idElemento, *dia, ReglasVentanaKardex::Cantidad(f).value_or(0)));
    setValor(QStringLiteral("Modificado"), Reloj::Ahora());
    setValor(QStringLiteral("Usuario"), UsuarioLogin());
    m_filaRechazada = false;
}

// The cancel argument is left alone, so this handler stops no deletion; it only has to set the
// date before the owner asks.
void frmKardexSalidas::BeforeDelete(CancelArgs&)
{
    // No question for an ordinary item; the owner asks for a semen or embryo
    // exit, naming the day as the date cell shows it, and takes its linked
    // rows with it, or nothing at all.
    m_filas->setFechaMostrada(texto(QStringLiteral("Fecha")));
}
