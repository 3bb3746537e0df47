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
    frmCapitalizar ventana(c, parent, frmCapitalizar::Modo::Valorizacion);
    basFunciones::CentrarFormulario(&ventana);
    ventana.exec();
}

void EliminarUltimaCapitalizacion(db::Connection& c, QWidget*)
{
    CAnimalValorizacion valorizacion(c);
    std::pair<int, int> ultima{0, 0};
    try {
        ultima = valorizacion.ObtenerUltimaValorizacion();
    } catch (const db::Error& e) {
        Dialogos::MsgBox(QStringLiteral("No se pudo leer la última valorización: ") + e.description, Dialogos::vbOKOnly);
        return;
    }
    if (ultima.first == 0) {
        Dialogos::MsgBox(QStringLiteral("No existen capitalizaciones o depreciaciones por eliminar."), Dialogos::vbOKOnly);
        return;
    }
    if (Dialogos::MsgBox(QStringLiteral("¿Está seguro que desea eliminar la última capitalización y depreciación de "
                                        "animales (Año: %1, Mes: %2)?")
                             .arg(ultima.first)
                             .arg(basFunciones::DevolverMes(ultima.second)),
                         Dialogos::vbYesNo) != Dialogos::vbYes)
        return;
    if (!valorizacion.EliminarUltimaValorizacion())
        Dialogos::MsgBox(valorizacion.Error(), Dialogos::vbOKOnly);
}

}  // namespace ComandosValorizacion
