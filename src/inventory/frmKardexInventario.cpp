#include "inventory/frmKardexInventario.h"

#include "inventory/CKardexInventario.h"
#include "inventory/CListasKardex.h"
#include "inventory/ReglasKardex.h"
#include "inventory/basKardexSemen.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basFunciones.h"
#include "core/basFuncionesDatos.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridFormat.h"
#include "core/grid/basFuncionesGrillaFinca.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

frmKardexInventario::frmKardexInventario(QWidget* parent)
    : frmKardexMovimiento(ReglasVentanaKardex::Ventana::Inventario, kNombreVentana, QStringLiteral("Inventario Kardex"),
                          QStringLiteral("Inventario Kardex"), parent)
{
    basFunciones::CrearElementosFaltantes();
    CKardexInventario semen(c());
    semen.ActualizarListaElementosConSemen(QStringLiteral("Semen_"));
    basKardexSemen::ReiniciarLoginKardex();
    ActualizarGrilla();
    m_filaRechazada = false;
    m_fechaPorDefecto = Reloj::Hoy();
}

QString frmKardexInventario::Consulta(const QString& orden) const
{
    return QStringLiteral(
               "SELECT Fecha, IDElemento AS Elemento, Observaciones, Cantidad, Valor, Usuario, IDInventarioKardex, "
               "Modificado, GuidKardexInventario, IDInventarioSemen, "
               "(SELECT Descripcion FROM ListaElementos AS a WHERE a.IDElemento = InventarioKardex.IDElemento) AS DescElemento "
               "FROM InventarioKardex WHERE Fecha >= ? AND Fecha < ? ORDER BY %1Fecha")
        .arg(orden.isEmpty() ? QString() : orden + QStringLiteral(" COLLATE NOCASE_ES, "));
}

QString frmKardexInventario::TablaBase() const
{
    return QStringLiteral("InventarioKardex");
}

std::shared_ptr<PropietarioFilas> frmKardexInventario::Propietario() const
{
    return std::make_shared<CKardexInventario::Filas>();
}

QString frmKardexInventario::ClaveOrden(const QString& campo) const
{
    return campo == QLatin1String("Elemento") ? QStringLiteral("DescElemento") : campo;
}

void frmKardexInventario::DisenarColumnas()
{
    columna(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 1500, -1, QStringLiteral("dd-MMM-yyyy"));
    columna(QStringLiteral("Elemento"), QStringLiteral("Elemento"), 2000, dbgLeft);
    grdKardex->Columns()[col(QStringLiteral("Elemento"))].setDataWidth(60);
    CargarComboElementos(2000);
    columna(QStringLiteral("Observaciones"), QStringLiteral("Observaciones"), 2000, dbgLeft);
    columna(QStringLiteral("Cantidad"), QStringLiteral("Cantidad (Und o Kg)"), 1800, dbgRight);
    columna(QStringLiteral("Valor"), QStringLiteral("Valor"), 1800, dbgRight, QStringLiteral("Currency"));
    columna(QStringLiteral("Usuario"), QStringLiteral("Usuario"), 1800, dbgRight);
    grdKardex->Columns()[col(QStringLiteral("Usuario"))].setLocked(true);
    ocultar({QStringLiteral("IDInventarioKardex"), QStringLiteral("Modificado"), QStringLiteral("GuidKardexInventario"),
             QStringLiteral("IDInventarioSemen"), QStringLiteral("DescElemento")});
}

QString frmKardexInventario::ValidarEntradaKardex(const QString& campo)
{
    return RevisarCeldaAtrapada(QStringLiteral("IDInventarioKardex"), campo, 1);
}

void frmKardexInventario::BeforeColUpdate(ColUpdateArgs& a)
{
    const QString campo = grdKardex->Columns()[a.ColIndex].DataField();
    const QString lineas = ValidarEntradaKardex(campo);
    if (!lineas.isEmpty()) {
        a.Cancel = 1;
        m_comboSeleccion = false;
        Dialogos::MsgBox(lineas, Dialogos::vbOKOnly, QStringLiteral("Veskarol"));
        return;
    }
    if (campo != QLatin1String("Elemento"))
        return;
    if (TomarSeleccion())
        return;
    // Typed, not picked: asked about even when it spells a listed item,
    // blanks too; only a cell left empty names no item.
    const QString escrito = valor(campo).toString();
    if (escrito.isEmpty())
        return;
    const int r = basDatos::CrearEventoInsumoGrillaCnFinca(*grdKardex, escrito, a.ColIndex, false,
                                                           CElementoKardex::Creador(CElementoKardex::Hallado::Conservar));
    if (r == Dialogos::vbYes)
        setValor(campo, QVariant());
    grdKardex->setFocus();
}

void frmKardexInventario::OnAddNew()
{
    if (grdKardex->Col() != 0 || m_teclaEdicion == 32) {
        setValor(QStringLiteral("Fecha"), m_fechaPorDefecto);
        if (grdKardex->Col() == 0)
            m_fechaPorEspacio = valor(QStringLiteral("Fecha"));
        m_teclaEdicion = -1;
    }
    setValor(QStringLiteral("GuidKardexInventario"), basFunciones::GenerarGuid(false, true));
}

bool frmKardexInventario::ValidaKardex()
{
    if (!grdKardex->DataChanged() && !grdKardex->isPendingNewRow(grdKardex->Row()))
        return true;
    auto r = ReglasVentanaKardex::RevisarFila(c(), m_ventana, FilaActual(QStringLiteral("IDInventarioKardex")));
    // The login is asked whatever the fields gave.
    if (!Login())
        r.lineas += QStringLiteral("No está autorizado para registrar inventario de kárdex.") + kCrLf;
    if (r.valida())
        return true;
    if (r.columna >= 0)
        grdKardex->setCol(r.columna);
    Dialogos::MsgBox(r.lineas, Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Kardex"));
    return false;
}

void frmKardexInventario::BeforeUpdate(CancelArgs& a)
{
    if (!ValidaKardex()) {
        a.Cancel = 1;
        m_filaRechazada = true;
        return;
    }
    if (const auto dia = ReglasVentanaKardex::Dia(valor(QStringLiteral("Fecha")), texto(QStringLiteral("Fecha"))))
        m_fechaPorDefecto = *dia;
    setValor(QStringLiteral("Modificado"), Reloj::Ahora());
    setValor(QStringLiteral("Usuario"), UsuarioLogin());
    m_filaRechazada = false;
}

void frmKardexInventario::BeforeDelete(CancelArgs& a)
{
    const qint64 id = idFila(QStringLiteral("IDInventarioKardex"));
    const auto dia = ReglasVentanaKardex::Dia(valor(QStringLiteral("Fecha")), texto(QStringLiteral("Fecha")));
    bool abierta = true;
    if (dia && !AtraparErrores(QStringLiteral("grdKardex_BeforeDelete"), objectName(), [&] {
            abierta = ReglasKardex::EsModificable(c(), dia->toString(Qt::ISODate));
        }, 1)) {
        // A closing date that cannot be read deletes nothing.
        a.Cancel = 1;
        return;
    }
    if (!abierta) {
        Dialogos::MsgBox(QStringLiteral("No puede eliminar este inventario, pues ya está cerrado."),
                         Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Veskarol"));
        a.Cancel = 1;
        return;
    }
    const QString pregunta = QStringLiteral("¿Está seguro que desea eliminar el elemento ") +
                             texto(QStringLiteral("Elemento")) + QStringLiteral(", con Fecha ") +
                             texto(QStringLiteral("Fecha")) + QStringLiteral(" y cantidad ") +
                             texto(QStringLiteral("Cantidad")) + QLatin1Char('?');
    if (Dialogos::MsgBox(pregunta, Dialogos::vbYesNo) != Dialogos::vbYes) {
        a.Cancel = 1;
        return;
    }
    const QString embrion = ReglasVentanaKardex::RevisarEliminarInventario(c(), id);
    if (!embrion.isEmpty()) {
        Dialogos::MsgBox(embrion, Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Veskarol"));
        a.Cancel = 1;
    }
}
