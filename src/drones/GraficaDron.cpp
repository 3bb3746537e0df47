/*
 * Sorts the cells of an analysed photo into legend classes and turns the mean adjusted red of the
 * band cells into a pasture estimate. PintarCeldas drives it: each cell goes through
 * ClasificarCelda, which settles sky and very high green-blue first and leaves the rest to
 * PorClase, and a cell found to be pasture gets its band from the adjusted red. The mean over
 * those band cells then feeds EstimarNutrientes. Nothing is kept between calls except the constant
 * colour table.
 */
#include "drones/GraficaDron.h"

#include "core/db/SqlFunctions.h"
#include "drones/MRGBHSL.h"

#include <algorithm>
#include <cmath>

namespace GraficaDron {

const std::array<ColorSerie, 12>& ColoresSeries()
{
    static const std::array<ColorSerie, 12> colores = {{{0, 0, 160},
                                                        {211, 177, 132},
                                                        {195, 195, 195},
                                                        {0, 0, 0},
                                                        {0, 36, 0},
                                                        {0, 73, 0},
                                                        {0, 109, 0},
                                                        {0, 146, 0},
                                                        {0, 182, 0},
                                                        {0, 219, 0},
                                                        {184, 254, 0},
                                                        {255, 255, 255}}};
    return colores;
}

// The nine texts of a row fill entries 3 to 11, the ninth being the title. Bands run from the
// lowest adjusted red to the highest, so along a row protein and energy fall while both fibres
// rise, as the slopes in EstimarNutrientes do.
std::array<QString, 12> AsignarEtiquetas(int variable)
{
    static const char* const kBandas[4][9] = {
        {"Prot. > 23%", "Prot. = 20%", "Prot. = 18%", "Prot. = 15%", "Prot. = 12%", "Prot. = 9%", "Prot. = 7%",
         "Prot. = 4%", "Prot.%"},
        {"Enl Mjul > 5.9", "Enl Mjul = 5.6", "Enl Mjul = 5.3", "Enl Mjul = 4.9", "Enl Mjul = 4.6", "Enl Mjul = 4.2",
         "Enl Mjul = 3.9", "Enl Mjul < 3.5", "Enl Mjul"},
        {"FDN < 49%", "FDN = 52%", "FDN = 55%", "FDN = 58%", "FDN = 61%", "FDN = 65%", "FDN = 67%", "FDN > 70%",
         "FDN%"},
        {"FDA < 19.95%", "FDA = 22.8%", "FDA = 24.49%", "FDA = 27.12%", "FDA = 29.75%", "FDA = 32.38%", "FDA = 34%",
         "FDA < 36.69%", "FDA%"},
    };
    std::array<QString, 12> etiquetas;
    etiquetas[0] = QStringLiteral("Cielo");
    etiquetas[1] = QStringLiteral("Suelo");
    etiquetas[2] = QStringLiteral("Inertes");
    if (variable >= 0 && variable < 4) {
        for (int i = 0; i < 9; ++i)
            etiquetas[static_cast<std::size_t>(3 + i)] = QString::fromUtf8(kBandas[variable][i]);
    }
    return etiquetas;
}

// A red equal to a limit belongs to the band above it: 95 passes 70, 80 and 90 and stops at 100,
// giving class 6, while 100 gives 7. From 130 up it is the last band.
int BandaPorRojoAjustado(double r)
{
    static const double kLimites[] = {70, 80, 90, 100, 110, 120, 130};
    int banda = kPrimeraBanda;
    for (double limite : kLimites) {
        if (r < limite)
            return banda;
        ++banda;
    }
    return kUltimaBanda;
}

namespace {

// Lies outside the legend classes 0 to 10, so it must be replaced by a real band before it is used
// as an index; ClasificarCelda does that.
constexpr int kBanda = 100;  // "a band, chosen by R′"

bool Entero(double x) { return x == MRGBHSL::RedondearPar(x); }

// Each class has its own cut points, tested upwards, so every test relies on the ones before it
// having returned. Only classes 1 to 5 can yield a band; a class outside 0 to 11 ends as inert.
int PorClase(const CeldaDron& c)
{
    const double r = c.Rojo, g = c.Verde, b = c.Azul, ga = c.VerdeAjustado, gb = c.VerdeAzulAjustado;
    const double h = c.Tono, s = c.Saturacion, l = c.Luminosidad;
    const double clase = c.Clase;
    if (clase == 0)
        return b < 190 ? kSuelo : kInertes;
    if (clase == 1) {
        if (b < 60)
            return kInertes;
        if (b < 124)
            return kSuelo;
        if (b < 146)
            return ga >= 110 ? kBanda : kInertes;
        return b < 200 ? kSuelo : kInertes;
    }
    if (clase == 2) {
        if (gb < 98)
            return kInertes;
        if (gb < 177)
            return kSuelo;
        if (gb < 184)
            return kInertes;
        if (gb < 210)
            return kSuelo;
        if (gb < 214)
            return kBanda;
        // The reserved field would decide here; it is never filled.
        return c.Reservado >= 235 ? kBanda : kInertes;
    }
    if (clase == 3) {
        if (g < 70)
            return kInertes;
        return l < 170 ? kBanda : kInertes;
    }
    if (clase == 4) {
        if (b < 5)
            return kInertes;
        return b < 105 ? kBanda : kInertes;
    }
    if (clase == 5) {
        if (b < 72 || b >= 135)
            return kInertes;
        return ga >= 100 ? kBanda : kSuelo;
    }
    if (clase == 6) {
        if (l >= 80 || h < 149)
            return kInertes;
        return l >= 55 ? kSuelo : kInertes;
    }
    if (clase == 7)
        return b >= 75 ? kInertes : kSuelo;
    if (clase == 8) {
        if (s < 60)
            return kSuelo;
        return s >= 241 ? kInertes : kSuelo;
    }
    if (clase == 9)
        return r >= 194 ? kInertes : kSuelo;
    if (clase == 10 || clase == 11)
        return kSuelo;
    return kInertes;
}

}  // namespace

int ClasificarCelda(const CeldaDron& c, int modulador)
{
    // Cells of only grey, white or black samples have whole means.
    if (Entero(c.RojoAjustado) && Entero(c.VerdeAzulAjustado))
        return kCielo;
    // The slider widens a gap that starts at 275: with a modulator of 20, values from 275 to 295
    // are not drawn and those above 295 are inert. The higher limit has to be tested first.
    if (c.VerdeAzulAjustado > modulador + 275)
        return kInertes;
    if (c.VerdeAzulAjustado >= 275)
        return kSinPunto;
    if (c.Clase == -1)
        return kInertes;
    const int destino = PorClase(c);
    return destino == kBanda ? BandaPorRojoAjustado(c.RojoAjustado) : destino;
}

// Sheep energy is divided by 0.64 before the change of unit, so 5 MJ gives 1.20 Mcal for goats and
// 1.87 for sheep.
double ObtenerMegaCalorias(double energiaMJ, int tipoAnalisis)
{
    const double mcal = tipoAnalisis == kLecheCabras ? energiaMJ / 4.18 : energiaMJ / 0.64 / 4.18;
    return basDrones::RedondearDosDecimales(mcal);
}

double ObtenerEnergia(const Nutrientes& n, int tipo) { return tipo == 0 ? n.energiaMJ : n.energiaMcal; }

namespace {
// Round(x, 3): a half to even, decided on the figure as it reads.
double TresDecimales(double x) { return db::redondeoPar(x, 3); }
}  // namespace

// FDA is computed from the unrounded FDN, so FDN must come first. With a = 100: protein 13.705,
// energy 4.746 MJ, FDN 57.686 and FDA about 31.29.
Nutrientes EstimarNutrientes(double a, int tipoAnalisis)
{
    Nutrientes n;
    n.proteina = TresDecimales(41.035 - 0.2733 * a);
    n.energiaMJ = TresDecimales(8.136 - 0.0339 * a);
    n.fdn = 26.866 + 0.3082 * a;
    n.fda = -0.0614 * n.fdn * n.fdn + 8.1113 * n.fdn - 232.3;
    n.energiaMcal = ObtenerMegaCalorias(n.energiaMJ, tipoAnalisis);
    return n;
}

Pintura PintarCeldas(const RejillaDron& rejilla, int primeraColumna, int ultimaColumna, int primeraFila,
                     int ultimaFila, int modulador, int tipoAnalisis)
{
    Pintura p;
    double sumaBandas = 0;
    // The rectangle is clipped to the grid, so a selection reaching outside just loses those
    // cells, and one wholly outside gives no points and zero values.
    const int x1 = std::max(primeraColumna, 1), x2 = std::min(ultimaColumna, rejilla.Columnas());
    const int y1 = std::max(primeraFila, 1), y2 = std::min(ultimaFila, rejilla.Filas());
    for (int x = x1; x <= x2; ++x) {
        for (int y = y1; y <= y2; ++y) {
            const CeldaDron& c = rejilla.Celda(x, y);
            const int clase = ClasificarCelda(c, modulador);
            // This class is -1 and would index before the array below.
            if (clase == kSinPunto)
                continue;
            if (clase >= kPrimeraBanda) {
                sumaBandas += c.RojoAjustado;
                ++p.celdasBanda;
            }
            p.puntos[static_cast<std::size_t>(clase)].push_back({x, y});
        }
    }
    if (p.celdasBanda > 0)
        p.valores = EstimarNutrientes(sumaBandas / p.celdasBanda, tipoAnalisis);
    return p;
}

std::array<QString, 5> TextosValores(const Nutrientes& n)
{
    return {basDrones::FormatoDosDecimales(n.proteina), basDrones::FormatoDosDecimales(n.energiaMJ),
            basDrones::FormatoDosDecimales(n.energiaMcal), basDrones::FormatoDosDecimales(n.fdn),
            basDrones::FormatoDosDecimales(n.fda)};
}

}  // namespace GraficaDron
