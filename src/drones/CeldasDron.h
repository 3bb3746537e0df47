#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cstddef>
#include <optional>

// The square of cells the drone charts draw a photo on: 200 columns by 200
// rows, row 1 at the bottom, kept square in the middle of its widget. The
// cell under the mouse is found by arithmetic.
namespace CeldasDron {

inline constexpr int kEjes = 200;

inline bool Dentro(int columna, int fila) { return columna >= 1 && columna <= kEjes && fila >= 1 && fila <= kEjes; }

// A cell's place in a column-major vector of kEjes × kEjes.
inline std::size_t Indice(int columna, int fila) { return static_cast<std::size_t>((columna - 1) * kEjes + fila - 1); }

// Where the square stands in a widget of that size.
inline QRect Area(const QSize& tam)
{
    const int lado = std::max(1, std::min(tam.width(), tam.height()) - 10);
    return {(tam.width() - lado) / 2, (tam.height() - lado) / 2, lado, lado};
}

// The cell (column, row from 1) under a point, or nothing outside the square.
inline std::optional<QPoint> CeldaEn(const QRect& a, const QPoint& p)
{
    if (!a.contains(p))
        return std::nullopt;
    const int columna = (p.x() - a.left()) * kEjes / a.width() + 1;
    const int fila = kEjes - (p.y() - a.top()) * kEjes / a.height();
    return QPoint(std::clamp(columna, 1, kEjes), std::clamp(fila, 1, kEjes));
}

inline QPoint CentroDe(const QRect& a, int columna, int fila)
{
    return {a.left() + static_cast<int>((columna - 0.5) * a.width() / kEjes),
            a.top() + static_cast<int>((kEjes - fila + 0.5) * a.height() / kEjes)};
}

}  // namespace CeldasDron
