#pragma once

#include "userlistings/AsistenteReporteVentana.h"

namespace personalizado {

// "Asistente de reportes personalizados": a report over time of the farmer's own lines, saved under a name.
class frmPersonalizadoAsistente : public AsistenteReporteVentana {
    Q_OBJECT
public:
    static inline const char* kNombreVentana = "frmPersonalizadoAsistente";
    explicit frmPersonalizadoAsistente(QWidget* parent = nullptr);
};

// The ribbon's command: one wizard, shown beside the other windows.
void mnuLiPersonalizado_Click(QWidget* principal);

}  // namespace personalizado
