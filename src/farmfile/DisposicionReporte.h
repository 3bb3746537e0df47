#pragma once

#include <QList>

// The measures of the report window, in twips (1/1440 inch): the columns
// measured at 90 twips per character of their longest value and spread over
// a wider grid in proportion; the controls placed from the window's outer
// size.
namespace DisposicionReporte {

inline constexpr int kTwipsPorCaracter = 90;

// Widths for the visible columns from their longest values' lengths.
QList<int> AnchosColumnas(const QList<int>& longitudes, int anchoGrid);

struct Disposicion {
    int altoGrid = 0;
    int anchoGrid = 0;
    int izquierdaCerrar = 0;
    int arribaCerrar = 0;
    int arribaOtros = 0;  // "Ver Detalle..." and "Ingresar Datos..."
};

Disposicion Calcular(int anchoVentana, int altoVentana);

}  // namespace DisposicionReporte
