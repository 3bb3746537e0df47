/*
 * Samples random pixels in each cell of a grid laid over a picture, averages their colours and
 * derives a class for the cell from those averages. AnalizarImagenDron drives the work:
 * TamanoCelda fixes the cell size in pixels, DesdeAbajo reads the samples and CalcularClase runs
 * once the averages are stored. Randomness and progress reporting come in as functions, so a
 * repeatable source gives a repeatable grid. The rounding and percentage helpers at the end work
 * without the grid.
 */
#include "drones/basDrones.h"

#include "drones/MRGBHSL.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>

// Negative sizes become 0. The size of celdas_ is computed from the two clamped members, so the
// class must declare them before it.
RejillaDron::RejillaDron(int columnas, int filas)
    : columnas_(std::max(columnas, 0)), filas_(std::max(filas, 0)),
      celdas_(static_cast<std::size_t>(columnas_) * static_cast<std::size_t>(filas_))
{
}

// Columns and rows count from 1 and cells are stored column by column: with 4 rows, column 2, row
// 3 is index 1 * 4 + 2 = 6. There is no range check; the caller must stay inside the grid.
CeldaDron& RejillaDron::Celda(int columna, int fila)
{
    return celdas_[static_cast<std::size_t>(columna - 1) * static_cast<std::size_t>(filas_)
                   + static_cast<std::size_t>(fila - 1)];
}

const CeldaDron& RejillaDron::Celda(int columna, int fila) const
{
    return celdas_[static_cast<std::size_t>(columna - 1) * static_cast<std::size_t>(filas_)
                   + static_cast<std::size_t>(fila - 1)];
}

// y counts from the bottom while the rows are stored from the top: in a picture 10 high, y = 0
// reads stored row 9. Outside the picture `color` is left untouched, which the sampling loop
// relies on.
bool ImagenRGB::DesdeAbajo(int x, int y, std::uint32_t& color) const
{
    if (x < 0 || y < 0 || x >= ancho || y >= alto)
        return false;
    color = pixeles[static_cast<std::size_t>(alto - 1 - y) * static_cast<std::size_t>(ancho)
                    + static_cast<std::size_t>(x)];
    return true;
}

namespace basDrones {

// The engine is shared by pointer, so copies of the returned function continue one sequence
// instead of each repeating it. Values are at least 0 and below 1.
FuenteAzar AzarDelReloj()
{
    auto motor = std::make_shared<std::mt19937>(
        static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
    auto reparto = std::make_shared<std::uniform_real_distribution<double>>(0.0, 1.0);
    return [motor, reparto]() { return (*reparto)(*motor); };
}

// The size is rounded, so the cells together may fall short of the picture or pass its edge: 500
// pixels over 300 cells give 2 each, 600 in all.
int TamanoCelda(int pixeles, int celdas)
{
    if (celdas <= 0)
        return 0;
    return static_cast<int>(MRGBHSL::RedondearPar(static_cast<double>(pixeles) / celdas));
}

// A linear formula over nine of the averages; VerdeAzulAjustado takes no part. The result is not
// clamped: a cell of zeros gives -2.807104, hence class -3.
double CalcularClase(const CeldaDron& c)
{
    const double suma = 0.0009704 * c.Verde + 0.0041811 * c.Rojo - 0.032891 * c.Azul + 0.020874 * c.RojoAjustado
        + 0.0041989 * c.VerdeAjustado + 0.0053926 * c.AzulAjustado + 0.0402382 * c.Tono - 0.0082424 * c.Saturacion
        + 0.0258883 * c.Luminosidad - 2.807104;
    return MRGBHSL::RedondearPar(suma);
}

RejillaDron AnalizarImagenDron(const ImagenRGB& imagen, int filas, int columnas, int muestras,
                               const FuenteAzar& azar, const std::function<void(int)>& avance)
{
    if (imagen.ancho <= 0 || imagen.alto <= 0 || filas <= 0 || columnas <= 0 || muestras <= 0)
        return {};
    RejillaDron rejilla(columnas, filas);
    const int ancho = TamanoCelda(imagen.ancho, columnas);
    const int alto = TamanoCelda(imagen.alto, filas);
    const double n = muestras;
    // A sample beyond the picture repeats the last one read (black before any).
    std::uint32_t p = 0;
    for (int i = 1; i <= columnas; ++i) {
        for (int j = 1; j <= filas; ++j) {
            double r = 0, g = 0, b = 0, h = 0, s = 0, l = 0, ra = 0, ga = 0, ba = 0, gba = 0;
            for (int k = 0; k < muestras; ++k) {
                // Two draws per sample, x before y; changing this order or that of the loops
                // changes the grid a given source yields. With cells 10 wide, column 3 and u =
                // 0.57 give x = 20 + 5 = 25.
                const double u = azar();
                const double v = azar();
                const int x = (i - 1) * ancho + static_cast<int>(std::floor(u * ancho));
                const int y = (j - 1) * alto + static_cast<int>(std::floor(v * alto));
                // The scan line is a 16-bit number: a picture taller than
                // that overflows and the analysis ends with no grid.
                if (y > std::numeric_limits<std::int16_t>::max())
                    return {};
                imagen.DesdeAbajo(x, y, p);
                const int pr = static_cast<int>((p >> 16) & 0xFF);
                const int pg = static_cast<int>((p >> 8) & 0xFF);
                const int pb = static_cast<int>(p & 0xFF);
                ColorHSL hsl = MRGBHSL::RGBaHSL(MRGBHSL::ColorRGB(pr, pg, pb));
                r += pr;
                g += pg;
                b += pb;
                h += hsl.Tono;
                s += hsl.Saturacion;
                l += hsl.Luminosidad;
                // The measured luminosity is already summed, so it can now be replaced: the
                // adjusted colours compare hue and saturation at one common luminosity.
                hsl.Luminosidad = 100;
                const std::int32_t c = MRGBHSL::HSLaRGB(hsl);
                // Here red is the low byte, the reverse of the picture's pixels: 66051 splits into
                // blue 1, green 2, red 3.
                const std::int32_t azul = c / 65536;
                const std::int32_t verde = (c - 65536 * azul) / 256;
                const std::int32_t rojo = c - 65536 * azul - 256 * verde;
                ra += rojo;
                ga += verde;
                ba += azul;
                gba += verde + azul;
            }
            CeldaDron& celda = rejilla.Celda(i, j);
            celda.Rojo = r / n;
            celda.RojoAjustado = ra / n;
            celda.Verde = g / n;
            celda.VerdeAjustado = ga / n;
            celda.Azul = b / n;
            celda.AzulAjustado = ba / n;
            celda.VerdeAzulAjustado = gba / n;
            celda.Tono = h / n;
            celda.Saturacion = s / n;
            celda.Luminosidad = l / n;
            // Must come last, as it reads the averages just stored.
            celda.Clase = CalcularClase(celda);
        }
        if (avance)
            avance(i);
    }
    return rejilla;
}

// 1.275 * 100 is held as slightly under 127.5; six decimals of text restore 127.5, which rounds to
// 128 and gives 1.28. Halves go away from zero.
double RedondearDosDecimales(double valor)
{
    // Through the decimal text, so 1.275 goes up as the pattern shows it.
    const double centesimas = std::round(QString::number(valor * 100.0, 'f', 6).toDouble());
    return centesimas / 100.0;
}

QString FormatoDosDecimales(double valor)
{
    QString texto = QString::number(RedondearDosDecimales(valor), 'f', 2);
    // Trimming stops at the point, so zeros of the whole part survive: "12.50" becomes "12.5" and
    // "10.00" becomes "10".
    if (texto.contains(QLatin1Char('.'))) {
        while (texto.endsWith(QLatin1Char('0')))
            texto.chop(1);
        if (texto.endsWith(QLatin1Char('.')))
            texto.chop(1);
    }
    // A small negative such as -0.001 rounds to negative zero, which can print with its sign.
    if (texto == QLatin1String("-0"))
        texto = QStringLiteral("0");
    return texto;
}

// The share of the grid's cells as a percentage: 7 of 4 x 5 cells give 35. The product is taken in
// double so large grids cannot overflow an int, and an empty grid answers 0 instead of dividing by
// zero.
double CalcularProporcion(std::int64_t cuenta, int filas, int columnas)
{
    const double celdas = static_cast<double>(filas) * static_cast<double>(columnas);
    if (cuenta <= 0 || celdas <= 0)
        return 0.0;
    return RedondearDosDecimales(static_cast<double>(cuenta) / celdas * 100.0);
}

}  // namespace basDrones
