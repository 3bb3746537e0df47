/*
 * Base widget for the cell charts: it holds a white raster of one pixel per cell and forwards
 * mouse events as signals in widget coordinates. Cell lookups use the current size, so they stay
 * right after a resize.
 */
#include "drones/LienzoDron.h"

#include "drones/CeldasDron.h"

#include <QMouseEvent>

using CeldasDron::kEjes;

LienzoDron::LienzoDron(QWidget* parent) : QWidget(parent), m_imagen(kEjes, kEjes, QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("ChartProteina"));
    m_imagen.fill(Qt::white);
    // Without tracking, movido would come only while a button is held.
    setMouseTracking(true);
    setMinimumSize(300, 300);
}

QRect LienzoDron::Area() const { return CeldasDron::Area(size()); }

std::optional<QPoint> LienzoDron::CeldaEn(const QPoint& p) const { return CeldasDron::CeldaEn(Area(), p); }

QPoint LienzoDron::CentroDe(int columna, int fila) const { return CeldasDron::CentroDe(Area(), columna, fila); }

void LienzoDron::mousePressEvent(QMouseEvent* e) { emit presionado(e->position().toPoint()); }
void LienzoDron::mouseMoveEvent(QMouseEvent* e) { emit movido(e->position().toPoint()); }
void LienzoDron::mouseReleaseEvent(QMouseEvent* e) { emit soltado(e->position().toPoint()); }
