/*
 * Draws lines and points into an off-screen image and copies that image to the widget on each
 * paint. Drawing calls take twips and divide by kTwipsPorPixel, while mouse events multiply by it
 * before they are emitted, so callers work in one unit. Limpiar and a resize both replace the
 * image with one of the widget's size.
 */
#include "paddocks/LienzoMapa.h"

#include <QMouseEvent>
#include <QPainter>

LienzoMapa::LienzoMapa(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picMapaPotrero"));
    setMouseTracking(true);
    setAutoFillBackground(false);
    // One pixel at least, because QPainter cannot open a null image.
    m_imagen = QImage(QSize(1, 1), QImage::Format_RGB32);
    m_imagen.fill(Qt::white);
}

QColor LienzoMapa::ColorEmpaquetado(quint32 bgr)
{
    // For example 0xFF8000 gives red 0, green 128 and blue 255.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void LienzoMapa::Limpiar()
{
    m_imagen = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_imagen.fill(Qt::white);
    update();
}

void LienzoMapa::Linea(double x1, double y1, double x2, double y2, quint32 color)
{
    QPainter p(&m_imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ColorEmpaquetado(color), m_ancho));
    // The point (150, 300) lands on pixel (10, 20); the pen width is not divided and stays in
    // pixels.
    p.drawLine(QPointF(x1, y1) / kTwipsPorPixel, QPointF(x2, y2) / kTwipsPorPixel);
    update();
}

void LienzoMapa::Punto(double x, double y, double radio, quint32 color)
{
    QPainter p(&m_imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(ColorEmpaquetado(color));
    p.setBrush(ColorEmpaquetado(color));
    p.drawEllipse(QPointF(x, y) / kTwipsPorPixel, radio / kTwipsPorPixel, radio / kTwipsPorPixel);
    update();
}

void LienzoMapa::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, m_imagen);
}

void LienzoMapa::resizeEvent(QResizeEvent*)
{
    // What is drawn stays; the next drawing fills the new size.
    QImage nueva(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    nueva.fill(Qt::white);
    // The temporary painter ends with this statement, before the image is handed over. Shrinking
    // crops: what falls outside the new size does not return when the widget grows again.
    QPainter(&nueva).drawImage(0, 0, m_imagen);
    m_imagen = nueva;
}

void LienzoMapa::mouseMoveEvent(QMouseEvent* e)
{
    emit MovimientoRaton(e->position().x() * kTwipsPorPixel, e->position().y() * kTwipsPorPixel);
}

void LienzoMapa::mouseDoubleClickEvent(QMouseEvent* e)
{
    emit DobleClic(e->position().x() * kTwipsPorPixel, e->position().y() * kTwipsPorPixel);
}
