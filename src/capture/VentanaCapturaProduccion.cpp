#include "capture/VentanaCapturaProduccion.h"

#include "core/grid/DataGrid.h"

bool VentanaCapturaProduccion::FilaGuardadaSinCambios()
{
    if (fila().esNueva())
        return false;
    const QVariant marca = grdDatos()->Bookmark();
    if (marca.isNull())
        return false;
    const auto it = m_guardadas.find(marca.toLongLong());
    return it != m_guardadas.end() && it->second.first == AnimalDeLaFila() && FechaDeLaFila() == it->second.second;
}

void VentanaCapturaProduccion::AfterUpdate()
{
    const QVariant marca = grdDatos()->Bookmark();
    if (!marca.isNull())
        m_guardadas[marca.toLongLong()] = {AnimalDeLaFila(), FechaDeLaFila().value_or(QDate())};
}
