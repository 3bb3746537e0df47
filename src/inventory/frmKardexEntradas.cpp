/*
 * Fills the entries window of the ledger on top of frmKardexMovimiento, giving it the query, the
 * row owner, the sort keys and the column layout. An edited cell passes through BeforeColUpdate,
 * which checks it, remembers the row's date, invoice, reason and supplier, and settles text typed
 * into a list. OnAddNew puts the remembered values into the next new row, and AlRecargar forgets
 * them. A row is written only once BeforeUpdate has had it checked by ValidaKardex and has stamped
 * it with time and user.
 */
#include "inventory/frmKardexEntradas.h"

#include "inventory/CKardexEntrada.h"
#include "inventory/CListasKardex.h"

#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridFormat.h"
#include "core/grid/basFuncionesGrillaFinca.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Null and text that is no number both give 0, which callers read as "no id": "12" gives 12,
// "Compra" gives 0.
qint64 entero(const QVariant& v)
{
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : 0;
}

}  // namespace

frmKardexEntradas::frmKardexEntradas(QWidget* parent)
    : frmKardexMovimiento(ReglasVentanaKardex::Ventana::Entradas, kNombreVentana, QStringLiteral("Entradas Kardex"),
                          QStringLiteral("Entradas Kardex"), parent)
{
    // The first load starts here and not in the base constructor, because this class's overrides
    // are not in effect until the base is built.
    basFunciones::CrearElementosFaltantes();
    AlistarRejilla(QString());
    m_filaRechazada = false;
}

QString frmKardexEntradas::Consulta(const QString& orden) const
{
    // The end date is exclusive, so a caller passes the day after the last one wanted. The
    // subselects leave a null name where an id matches nothing, and the row still shows. The order
    // goes in as plain text and must be a field or alias: "DescElemento" gives ORDER BY
    // DescElemento COLLATE NOCASE_ES, Fecha, and an empty one gives ORDER BY Fecha.
    return QStringLiteral(
               "SELECT Fecha, IDElemento AS Elemento, Proveedor, Cantidad, Valor, Factura, IDMotivoCompraKardex, "
               "IDProveedor, IDEntradaKardex, Modificado, GuidKardexEntrada, "
               "(SELECT Descripcion FROM ListaElementos AS a WHERE a.IDElemento = EntradasKardex.IDElemento) AS DescElemento, "
               "(SELECT Nombre FROM Proveedores WHERE IDProveedores = EntradasKardex.IDProveedor) AS NombreProveedor, "
               "(SELECT Descripcion FROM ListaMotivosCompraKardex WHERE IDListaMotivosCompraKardex = "
               "EntradasKardex.IDMotivoCompraKardex) AS MotivoCompra, Usuario, IDEntradaSemen "
               "FROM EntradasKardex WHERE Fecha >= ? AND Fecha < ? ORDER BY %1Fecha")
        .arg(orden.isEmpty() ? QString() : orden + QStringLiteral(" COLLATE NOCASE_ES, "));
}

QString frmKardexEntradas::TablaBase() const
{
    return QStringLiteral("EntradasKardex");
}

std::shared_ptr<PropietarioFilas> frmKardexEntradas::Propietario() const
{
    return std::make_shared<CKardexEntrada::Filas>();
}

// List columns hold ids but show names, so sorting on the field itself would follow the ids. These
// three go to the name aliases of Consulta instead.
QString frmKardexEntradas::ClaveOrden(const QString& campo) const
{
    if (campo == QLatin1String("Elemento"))
        return QStringLiteral("DescElemento");
    if (campo == QLatin1String("IDProveedor"))
        return QStringLiteral("NombreProveedor");
    if (campo == QLatin1String("IDMotivoCompraKardex"))
        return QStringLiteral("MotivoCompra");
    return campo;
}

void frmKardexEntradas::DisenarColumnas()
{
    columna(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 1500, -1, QStringLiteral("dd-MMM-yyyy"));
    columna(QStringLiteral("Elemento"), QStringLiteral("Elemento (Referencia)"), 4000, dbgLeft);
    grdKardex->Columns()[col(QStringLiteral("Elemento"))].setDataWidth(60);
    CargarComboElementos(4000);
    columna(QStringLiteral("Cantidad"), QStringLiteral("Cantidad (Und, ml o Kg)"), 1800, dbgRight);
    columna(QStringLiteral("Valor"), QStringLiteral("Valor"), 1800, dbgRight, QStringLiteral("Currency"));
    columna(QStringLiteral("Factura"), QStringLiteral("Factura"), 1800, dbgRight);
    columna(QStringLiteral("IDMotivoCompraKardex"), QStringLiteral("Motivo"), 1800);
    // The reason and the supplier stand right-aligned, as the invoice.
    lista(QStringLiteral("IDMotivoCompraKardex"), QStringLiteral("ListaMotivosCompraKardex"),
          QStringLiteral("IDListaMotivosCompraKardex"), QStringLiteral("Descripcion"), 1800, QString(), dbgRight);
    columna(QStringLiteral("IDProveedor"), QStringLiteral("Proveedor"), 4000);
    lista(QStringLiteral("IDProveedor"), QStringLiteral("Proveedores"), QStringLiteral("IDProveedores"),
          QStringLiteral("Nombre"), 4000, QString(), dbgRight);
    grdKardex->Columns()[col(QStringLiteral("IDProveedor"))].setDataWidth(255);
    columna(QStringLiteral("Usuario"), QStringLiteral("Usuario"), 1500);
    // Locked because BeforeUpdate fills it with the logged-in user.
    grdKardex->Columns()[col(QStringLiteral("Usuario"))].setLocked(true);
    // Hidden, yet needed in the query: the row's id serves the checks and the delete, Modificado
    // takes the stamp, and the names serve the sort.
    ocultar({QStringLiteral("Proveedor"), QStringLiteral("IDEntradaKardex"), QStringLiteral("Modificado"),
             QStringLiteral("GuidKardexEntrada"), QStringLiteral("DescElemento"), QStringLiteral("NombreProveedor"),
             QStringLiteral("MotivoCompra"), QStringLiteral("IDEntradaSemen")});
}

// Empty text and 0 are what OnAddNew reads as nothing to carry, so the first new row after a
// reload starts without old values.
void frmKardexEntradas::AlRecargar()
{
    m_fechaAnterior.clear();
    m_fechaAnteriorValor = QVariant();
    m_facturaAnterior.clear();
    m_motivoAnterior = 0;
    m_proveedorAnterior = 0;
}

QString frmKardexEntradas::ValidarEntradaKardex(const QString& campo)
{
    QString r = RevisarCeldaAtrapada(QStringLiteral("IDEntradaKardex"), campo, 0);
    // A row that may not be changed is refused before any login. The test is on the opening words
    // of the message, so rewording it in the rules changes this path.
    if (r.startsWith(QStringLiteral("No se puede modificar el registro")))
        return r;
    if (!Login())
        r += QStringLiteral("No está autorizado para registrar entradas de kárdex.") + kCrLf;
    return r;
}

void frmKardexEntradas::BeforeColUpdate(ColUpdateArgs& a)
{
    const QString campo = grdKardex->Columns()[a.ColIndex].DataField();
    // Done before the check and the carrying below, so that both read the supplier cell as this
    // leaves it.
    if (campo == QLatin1String("IDProveedor") && !m_comboSeleccion)
        SeleccionarEscrito(campo);
    const QString lineas = ValidarEntradaKardex(campo);
    if (!lineas.isEmpty()) {
        a.Cancel = 1;
        // A refused pick must not count as the pick of the next edit.
        m_comboSeleccion = false;
        Dialogos::MsgBox(lineas, Dialogos::vbOKOnly, QStringLiteral("Veskarol"));
        return;
    }
    m_fechaAnteriorValor = valor(QStringLiteral("Fecha"));
    m_fechaAnterior = m_fechaAnteriorValor.isNull() ? QString() : m_fechaAnteriorValor.toString();
    m_facturaAnterior = valor(QStringLiteral("Factura")).toString();
    // A list cell still holding typed text keeps the value carried before.
    const auto llevar = [this](const QString& campo, qint64& anterior) {
        // With 4 carried, a cell holding 7 carries 7, an emptied one carries 0, and one holding
        // "Compra" leaves the 4.
        const QVariant v = valor(campo);
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        if (ok || v.isNull() || v.toString().isEmpty())
            anterior = ok ? n : 0;
    };
    llevar(QStringLiteral("IDMotivoCompraKardex"), m_motivoAnterior);
    llevar(QStringLiteral("IDProveedor"), m_proveedorAnterior);

    if (campo == QLatin1String("Elemento")) {
        if (TomarSeleccion())
            return;
        // Typed, not picked: asked about even when it spells a listed item,
        // blanks too; only a cell left empty names no item.
        const QString escrito = valor(campo).toString();
        if (escrito.isEmpty())
            return;
        const int r = basDatos::CrearEventoInsumoGrillaCnFinca(*grdKardex, escrito, a.ColIndex, false,
                                                               CElementoKardex::Creador(CElementoKardex::Hallado::Conservar));
        // A treatment is no supply: the row has no item until one is picked.
        if (r == Dialogos::vbYes)
            setValor(campo, QVariant());
        grdKardex->setFocus();
    } else if (campo == QLatin1String("IDMotivoCompraKardex")) {
        if (TomarSeleccion())
            return;
        // Typed, not picked: asked about and added as typed, even when it
        // reads as a listed reason or is blanks; an empty cell is no reason.
        const QString escrito = valor(campo).toString();
        if (!escrito.isEmpty())
            basDatos::CrearListaNueva(5, QStringLiteral("el motivo de entrada"), escrito, *grdKardex, a.ColIndex,
                                      QStringLiteral("ListaMotivosCompraKardex"),
                                      QStringLiteral("IDListaMotivosCompraKardex"), CListaGenerica::Alta::ComoEscrito);
        // The carrying above ran while the cell still held the typed text, so a reason just added
        // is picked up here.
        if (const qint64 m = entero(valor(campo)))
            m_motivoAnterior = m;
    } else {
        // The result is not needed: the call uses up a pick made in another list, which would
        // otherwise pass for one in the next item or reason edit.
        TomarSeleccion();
    }
}

void frmKardexEntradas::OnAddNew()
{
    if (!m_facturaAnterior.isEmpty())
        setValor(QStringLiteral("Factura"), m_facturaAnterior);
    if (m_motivoAnterior != 0)
        setValor(QStringLiteral("IDMotivoCompraKardex"), m_motivoAnterior);
    if (m_proveedorAnterior != 0)
        setValor(QStringLiteral("IDProveedor"), m_proveedorAnterior);
    // A row begun in the date column gets no carried date, since the user is typing one there,
    // unless it was begun with the space bar (32). Begun in any other column, it takes the
    // previous date.
    if (grdKardex->Col() != 0 || m_teclaEdicion == 32) {
        if (!m_fechaAnterior.isEmpty())
            setValor(QStringLiteral("Fecha"), m_fechaAnteriorValor);
        if (grdKardex->Col() == 0)
            m_fechaPorEspacio = valor(QStringLiteral("Fecha"));
        m_teclaEdicion = -1;
    }
}

// An untouched row that is not a pending new one passes unchecked. The column reported by the
// rules is used as a grid index, so the field order in Consulta matters here; a negative one
// leaves the cursor where it is.
bool frmKardexEntradas::ValidaKardex()
{
    if (!grdKardex->DataChanged() && !grdKardex->isPendingNewRow(grdKardex->Row()))
        return true;
    const auto r = ReglasVentanaKardex::RevisarFila(c(), m_ventana, FilaActual(QStringLiteral("IDEntradaKardex")));
    if (r.valida())
        return true;
    if (r.columna >= 0)
        grdKardex->setCol(r.columna);
    Dialogos::MsgBox(r.lineas, Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Kardex"));
    return false;
}

void frmKardexEntradas::BeforeUpdate(CancelArgs& a)
{
    if (!ValidaKardex()) {
        a.Cancel = 1;
        m_filaRechazada = true;
        return;
    }
    // Stamped only after the check, so a refused row keeps its former time and user.
    setValor(QStringLiteral("Modificado"), Reloj::Ahora());
    setValor(QStringLiteral("Usuario"), UsuarioLogin());
    m_filaRechazada = false;
}

void frmKardexEntradas::BeforeDelete(CancelArgs& a)
{
    const QString pregunta = QStringLiteral("¿Está seguro que desea eliminar el elemento ") +
                             texto(QStringLiteral("Elemento")) + QStringLiteral(", con fecha ") +
                             texto(QStringLiteral("Fecha")) + QStringLiteral(" y cantidad ") +
                             texto(QStringLiteral("Cantidad")) + QLatin1Char('?');
    if (Dialogos::MsgBox(pregunta, Dialogos::vbYesNo) != Dialogos::vbYes) {
        a.Cancel = 1;
        return;
    }
    // Asked only after the user agrees; an empty answer lets the delete go on, and any text is
    // shown and cancels it.
    const QString embrion = ReglasVentanaKardex::RevisarEliminarEntrada(c(), idFila(QStringLiteral("IDEntradaKardex")));
    if (!embrion.isEmpty()) {
        Dialogos::MsgBox(embrion, Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Veskarol"));
        a.Cancel = 1;
    }
    // The owner takes the semen and embryo entries with the row.
}
