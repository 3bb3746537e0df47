#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

// The cell square of the drone charts: one raster pixel per cell over axes 0
// to 200, drawn in the middle of the widget. The cell under the mouse is
// found by arithmetic, and the mouse is handed on as signals; each chart
// paints its own cells and marks.
class LienzoDron : public QWidget {
    Q_OBJECT
public:
    // The cell (column, row from 1, row 1 at the bottom) under a point, or
    // nothing outside the axes.
    std::optional<QPoint> CeldaEn(const QPoint& p) const;
    // The centre of a cell, for walks that aim at it.
    QPoint CentroDe(int columna, int fila) const;

signals:
    void presionado(const QPoint& pos);
    void movido(const QPoint& pos);
    void soltado(const QPoint& pos);

protected:
    explicit LienzoDron(QWidget* parent);

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

    QRect Area() const;
    QImage m_imagen;
};
