#pragma once

#include "userlistings/AsistenteReporteVentana.h"

namespace personalizado {

// "Asistente de reportes personalizados por categoría": a report of the farmer's own lines for every value of one categorical field.
class frmPersonalizadoAsistenteCategoria : public AsistenteReporteVentana {
    Q_OBJECT
public:
    static inline const char* kNombreVentana = "frmPersonalizadoAsistenteCategoria";
    explicit frmPersonalizadoAsistenteCategoria(QWidget* parent = nullptr);
};

// The ribbon's command: one wizard, shown beside the other windows.
void mnuLiPersonalizadoCategoria_Click(QWidget* principal);

}  // namespace personalizado
