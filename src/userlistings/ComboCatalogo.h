#pragma once

#include "userlistings/ElementoLista.h"

#include <QList>

#include <functional>

class QComboBox;
class QObject;
class QTableWidget;

namespace personalizado {

// A drop-down of a catalogue, without a blank entry, in the grid's cell,
// showing `elegido` (no entry when it is not in the catalogue); `alElegir`
// gets the number the farmer chose. `filtro` hears the drop-down's keys.
QComboBox* ComboCatalogo(QTableWidget* grid, int fila, int col, const QString& nombre,
                         const QList<ElementoLista>& catalogo, qint32 elegido, QObject* filtro,
                         std::function<void(qint32)> alElegir);

}  // namespace personalizado
