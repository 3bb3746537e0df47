/*
 * Converts packed colours to hue, saturation and lightness in whole steps and back. RGBaHSL works
 * in doubles and rounds only at the end, while HSLaRGB rounds at each stage and gets its channels
 * from TonoARGB at hues 80 apart. All rounding goes through RedondearPar.
 */
#include "drones/MRGBHSL.h"

#include <algorithm>
#include <cmath>

namespace MRGBHSL {

double RedondearPar(double x)
{
    // nearbyint follows the rounding mode, which the program never changes.
    return std::nearbyint(x);
}

std::int16_t ObtenerRojo(std::int32_t color) { return static_cast<std::int16_t>(color & 0xFF); }
std::int16_t ObtenerVerde(std::int32_t color) { return static_cast<std::int16_t>((color >> 8) & 0xFF); }
std::int16_t ObtenerAzul(std::int32_t color) { return static_cast<std::int16_t>((color >> 16) & 0xFF); }

std::int32_t ColorRGB(int rojo, int verde, int azul) { return rojo + 256 * verde + 65536 * azul; }

ColorHSL RGBaHSL(std::int32_t color)
{
    const double r = ObtenerRojo(color);
    const double g = ObtenerVerde(color);
    const double b = ObtenerAzul(color);
    const double max = std::max(std::max(r, g), b);
    const double min = std::min(std::min(r, g), b);
    // The added 255 is half a step, and rounding halves to even keeps the ends in range: white
    // gives 240.5 and becomes 240, black gives 0.5 and becomes 0.
    const double l = ((max + min) * 240.0 + 255.0) / 510.0;
    double h = 160.0;
    double s = 0.0;
    // Greys skip this block and keep hue 160 and saturation 0, which also keeps every divisor in
    // it above zero.
    if (max != min) {
        // The comparison uses the lightness before rounding.
        s = l <= 120.0 ? ((max - min) * 240.0 + 0.5) / (max + min)
                       : ((max - min) * 240.0 + 0.5) / (510.0 - max - min);
        const double dr = ((max - r) * 40.0 + 0.5) / (max - min);
        const double dg = ((max - g) * 40.0 + 0.5) / (max - min);
        const double db = ((max - b) * 40.0 + 0.5) / (max - min);
        // On a tie red wins over green and green over blue. Pure red gives hue 0, green 80 and
        // blue 160.
        if (r == max)
            h = db - dg;
        else if (g == max)
            h = 80.0 + dr - db;
        else
            h = 160.0 + dg - dr;
        if (h < 0.0)
            h += 240.0;
    }
    ColorHSL hsl;
    hsl.Tono = static_cast<std::int16_t>(RedondearPar(h));
    hsl.Saturacion = static_cast<std::int16_t>(RedondearPar(s));
    hsl.Luminosidad = static_cast<std::int16_t>(RedondearPar(l));
    return hsl;
}

std::int32_t TonoARGB(std::int32_t m1, std::int32_t m2, std::int32_t tono)
{
    // Wraps once only, which is enough for a hue of 0 to 240 shifted by 80 either way.
    if (tono < 0)
        tono += 240;
    else if (tono > 240)
        tono -= 240;
    if (tono < 40)
        return static_cast<std::int32_t>(RedondearPar(m1 + ((m2 - m1) * tono + 20) / 40.0));
    if (tono < 120)
        return m2;
    if (tono < 160)
        return static_cast<std::int32_t>(RedondearPar(m1 + ((m2 - m1) * (160 - tono) + 20) / 40.0));
    return m1;
}

std::int32_t HSLaRGB(const ColorHSL& hsl)
{
    const double h = hsl.Tono;
    const double s = hsl.Saturacion;
    const double l = hsl.Luminosidad;
    if (hsl.Saturacion == 0) {
        const auto c = static_cast<std::int32_t>(RedondearPar(l * 255.0 / 240.0));
        return ColorRGB(c, c, c);
    }
    const double m2Real = l <= 120.0 ? (l * (s + 240.0) + 120.0) / 240.0 : l + s - (l * s + 120.0) / 240.0;
    const auto m2 = static_cast<std::int32_t>(RedondearPar(m2Real));
    // The two bounds lie evenly around the lightness, so m1 has to come from the rounded m2.
    const std::int32_t m1 = 2 * hsl.Luminosidad - m2;
    const auto canal = [&](std::int32_t tono) {
        return static_cast<std::int32_t>(RedondearPar((TonoARGB(m1, m2, tono) * 255.0 + 120.0) / 240.0));
    };
    const auto t = static_cast<std::int32_t>(h);
    return ColorRGB(canal(t + 80), canal(t), canal(t - 80));
}

}  // namespace MRGBHSL
