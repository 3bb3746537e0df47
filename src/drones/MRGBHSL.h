#pragma once

#include <cstdint>

// Colours between RGB (red + 256 × green + 65536 × blue) and hue, saturation
// and lightness on a 0 to 240 scale. The drone classes were fitted on these
// exact integer steps, so every rounding (halves to even) stays where it is.
struct ColorHSL {
    std::int16_t Tono = 0;
    std::int16_t Saturacion = 0;
    std::int16_t Luminosidad = 0;
};

namespace MRGBHSL {

std::int16_t ObtenerRojo(std::int32_t color);
std::int16_t ObtenerVerde(std::int32_t color);
std::int16_t ObtenerAzul(std::int32_t color);
std::int32_t ColorRGB(int rojo, int verde, int azul);

ColorHSL RGBaHSL(std::int32_t color);
std::int32_t HSLaRGB(const ColorHSL& hsl);
std::int32_t TonoARGB(std::int32_t m1, std::int32_t m2, std::int32_t tono);

// Halves to even, as every whole-number conversion of the drone analysis.
double RedondearPar(double x);

}  // namespace MRGBHSL
