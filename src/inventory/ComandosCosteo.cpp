/*
 * Runs the supply costing commands on the caller's connection. The monthly close and the undo of
 * the last costing ask PuertaContabilidad first and return at once on false, while the transfer
 * window opens without asking it.
 */
#include "inventory/ComandosCosteo.h"

#include "inventory/CKardexInventario.h"
#include "inventory/frmCapitalizar.h"
#include "inventory/frmTransferirElemento.h"

#include "core/DialogService.h"
#include "core/ui/basFuncionesVentanas.h"

namespace ComandosCosteo {

namespace {

Puerta& puerta()
{
    // One gate for all commands, built at first use; a later installation replaces the earlier
    // one.
    static Puerta p;
    return p;
}

}  // namespace

void InstalarPuertaContabilidad(Puerta p)
{
    puerta() = std::move(p);
}

// An empty function tests false, and the && then avoids calling it, which would throw
// std::bad_function_call.
bool PuertaContabilidad(QWidget* parent)
{
    // No gate installed: the accounting section stays shut.
    return puerta() && puerta()(parent);
}

void AbrirCierreInventarioMensual(db::Connection& c, QWidget* parent)
{
    if (!PuertaContabilidad(parent))
        return;
    frmCapitalizar ventana(c, parent);
    basFunciones::CentrarFormulario(&ventana);
    ventana.exec();
}

void EliminarUltimoCosteoKardex(db::Connection& c, QWidget* parent)
{
    if (!PuertaContabilidad(parent))
        return;
    if (Dialogos::MsgBox(QStringLiteral("¿Está seguro que desea eliminar el último costeo de kardex?"),
                         Dialogos::vbYesNo) != Dialogos::vbYes)
        return;
    CKardexInventario costeo(c);
    costeo.EliminarUltimoCosteo();
}

void AbrirTransferenciaElementos(db::Connection& c, QWidget* parent)
{
    frmTransferirElemento ventana(c, parent);
    basFunciones::CentrarFormulario(&ventana);
    ventana.exec();
}

}  // namespace ComandosCosteo
