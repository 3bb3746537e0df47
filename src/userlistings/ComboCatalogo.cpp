/*
 * Builds a catalogue drop-down, selects the current element, wires the callback and places it in a
 * grid cell.
 */
#include "userlistings/ComboCatalogo.h"

#include <QComboBox>
#include <QTableWidget>

namespace personalizado {

QComboBox* ComboCatalogo(QTableWidget* grid, int fila, int col, const QString& nombre,
                         const QList<ElementoLista>& catalogo, qint32 elegido, QObject* filtro,
                         std::function<void(qint32)> alElegir)
{
    auto* c = new QComboBox(grid);
    c->setObjectName(nombre);
    // No blank entry: a cell not chosen yet stands on no entry.
    for (const ElementoLista& e : catalogo)
        c->addItem(e.texto, e.id);
    // findData gives -1 for an id outside the catalogue, and index -1 clears the selection.
    c->setCurrentIndex(c->findData(elegido));
    if (filtro)
        c->installEventFilter(filtro);
    // activated fires for user choices only, so setting the index from code never reaches
    // alElegir.
    QObject::connect(c, &QComboBox::activated, c, [c, alElegir = std::move(alElegir)](int) {
        if (const qint32 id = c->currentData().toInt(); id != 0)
            alElegir(id);
    });
    grid->setCellWidget(fila, col, c);
    return c;
}

}  // namespace personalizado
