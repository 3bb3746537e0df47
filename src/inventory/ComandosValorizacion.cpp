/*
 * Opens the valuation window and undoes the latest valuation. The undo reads the latest year and
 * month, stops if that read failed or found none, and deletes only after a Yes.
 */
#include "inventory/ComandosValorizacion.h"

#include "inventory/frmCapitalizar.h"

#include "animals/CAnimalValorizacion.h"
#include "core/DialogService.h"
#include "core/basFunciones.h"
#include "core/db/DbError.h"
#include "core/ui/basFuncionesVentanas.h"

namespace ComandosValorizacion {

void AbrirProcesoCapitalizacion(db::Connection& c, QWidget* parent)
{
    // The mode matters: the monthly inventory close opens this same window class without it.
    frmCapitalizar ventana(c, parent, frmCapitalizar::Modo::Valorizacion);
    basFunciones::CentrarFormulario(&ventana);
    ventana.exec();
}

void EliminarUltimaCapitalizacion(db::Connection& c, QWidget*)
{
    CAnimalValorizacion valorizacion(c);
    const std::pair<int, int> ultima = valorizacion.ObtenerUltimaValorizacion();
    // A read the handler has reported: nothing is said to be missing.
    if (!valorizacion.Error().isEmpty())
        return;
    // Year 0 stands for no valuation. The error test has to come first, so that a failed read is
    // not announced as an empty history.
    if (ultima.first == 0) {
        Dialogos::MsgBox(QStringLiteral("No existen capitalizaciones o depreciaciones por eliminar."), Dialogos::vbOKOnly);
        return;
    }
    // %1 takes the year and %2 the month as DevolverMes words it.
    if (Dialogos::MsgBox(QStringLiteral("¿Está seguro que desea eliminar la última capitalización y depreciación de "
                                        "animales (Año: %1, Mes: %2)?")
                             .arg(ultima.first)
                             .arg(basFunciones::DevolverMes(ultima.second)),
                         Dialogos::vbYesNo) != Dialogos::vbYes)
        return;
    // Its failure is the central handler's; nothing follows it.
    valorizacion.EliminarUltimaValorizacion();
}

}  // namespace ComandosValorizacion
