#pragma once

#include "paddocks/basPoligonoPotrero.h"

#include <QImage>
#include <QWidget>

#include <functional>

// The map's picture: a widget that keeps what is drawn on it (a back buffer
// that survives repaints) and works in twips, 15 to a pixel, as the plan
// does. Mouse positions come out in the same units.
class LienzoMapa : public QWidget, public ILienzo {
    Q_OBJECT
public:
    static constexpr double kTwipsPorPixel = 15.0;

    explicit LienzoMapa(QWidget* parent = nullptr);

    double Ancho() const override { return width() * kTwipsPorPixel; }
    double Alto() const override { return height() * kTwipsPorPixel; }
    void Limpiar() override;
    void AnchoLinea(int ancho) override { m_ancho = ancho; }
    void Linea(double x1, double y1, double x2, double y2, quint32 color) override;
    void Punto(double x, double y, double radio, quint32 color) override;

    // Packed blue-green-red (red in the lowest byte) as a colour.
    static QColor ColorEmpaquetado(quint32 bgr);

signals:
    void MovimientoRaton(double x, double y);
    void DobleClic(double x, double y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QImage m_imagen;
    int m_ancho = 1;
};
