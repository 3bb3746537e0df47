#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The summary of one cell of a drone photo: the means of its samples.
struct CeldaDron {
    double Rojo = 0;
    double RojoAjustado = 0;
    double Verde = 0;
    double VerdeAjustado = 0;
    double Azul = 0;
    double AzulAjustado = 0;
    double VerdeAzulAjustado = 0;
    double Reservado = 0;  // never filled; kept so the fields keep their places
    double Tono = 0;
    double Saturacion = 0;
    double Luminosidad = 0;
    double Clase = 0;
};

// Cells indexed (column, row) from 1; row 1 is the bottom of the picture.
class RejillaDron {
public:
    RejillaDron() = default;
    RejillaDron(int columnas, int filas);

    int Columnas() const { return columnas_; }
    int Filas() const { return filas_; }
    bool Vacia() const { return celdas_.empty(); }
    CeldaDron& Celda(int columna, int fila);
    const CeldaDron& Celda(int columna, int fila) const;

private:
    int columnas_ = 0;
    int filas_ = 0;
    std::vector<CeldaDron> celdas_;
};

// A decoded picture, scan lines from the top as they are stored in memory,
// each pixel 0xRRGGBB (any alpha byte is ignored).
struct ImagenRGB {
    int ancho = 0;
    int alto = 0;
    std::vector<std::uint32_t> pixeles;

    // The pixel at x, row y counted from the bottom as the cells count
    // them; false (the colour untouched) for a point beyond the picture.
    bool DesdeAbajo(int x, int y, std::uint32_t& color) const;
};

namespace basDrones {

// Uniform on [0, 1). The program draws from a generator seeded from the
// clock; tests pass a fixed sequence.
using FuenteAzar = std::function<double()>;
FuenteAzar AzarDelReloj();

// Cell size: the picture's size over the cell count, halves to even.
int TamanoCelda(int pixeles, int celdas);

// The class index of a cell from its means (a fixed linear fit).
double CalcularClase(const CeldaDron& celda);

// Cuts the picture into columnas × filas cells and averages `muestras`
// random pixels of each (with repetition). A sample beyond the picture,
// when the cell size was rounded up, is taken at the nearest pixel.
// `avance` is called once per finished column.
RejillaDron AnalizarImagenDron(const ImagenRGB& imagen, int filas, int columnas, int muestras,
                               const FuenteAzar& azar, const std::function<void(int)>& avance = {});

// A class's share of the cells on display, in percent to two decimals.
double CalcularProporcion(std::int64_t cuenta, int filas, int columnas);

// VB's pattern "##0.##" (and "###.##", which differs only for 0): halves away
// from zero to two decimals, no trailing zeros.
QString FormatoDosDecimales(double valor);
double RedondearDosDecimales(double valor);

}  // namespace basDrones
