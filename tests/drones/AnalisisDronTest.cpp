/*
 * Checks the drone picture analysis from end to end. A small synthetic picture goes through
 * basDrones::AnalizarImagenDron, which samples it into a grid of cells; ClasificarCelda and
 * PintarCeldas then sort the cells into paint groups and estimate nutrients from them, and
 * TextosValores gives the figures as text. Sampling takes its randomness from a source passed in,
 * so a test either uses a picture where the draws cannot matter or replays fixed ones through
 * Secuencia. Rule and rounding tests skip the picture and build their inputs by hand.
 */
#include "drones/GraficaDron.h"
#include "drones/MRGBHSL.h"
#include "drones/basDrones.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace GraficaDron;

// A picture of w × h filled with one colour (0xRRGGBB).
ImagenRGB Uniforme(int w, int h, std::uint32_t color)
{
    ImagenRGB im;
    im.ancho = w;
    im.alto = h;
    im.pixeles.assign(static_cast<std::size_t>(w * h), color);
    return im;
}

// Replays a fixed sequence of draws, round and round.
basDrones::FuenteAzar Secuencia(std::vector<double> valores)
{
    // The counter is on the heap and shared, so copies of the returned function continue one
    // sequence instead of each restarting it. The list must not be empty, because its size is the
    // divisor.
    auto i = std::make_shared<std::size_t>(0);
    return [valores, i]() { return valores[(*i)++ % valores.size()]; };
}

// Nothing is masked, so the parts must lie in 0 to 255: Rgb(60, 120, 40) gives 0x3C7828.
std::uint32_t Rgb(int r, int g, int b) { return static_cast<std::uint32_t>((r << 16) | (g << 8) | b); }

// One row of the table: the input colour, its expected hue, saturation and luminosity, the
// expected adjusted channels, and the class. Hue, saturation and luminosity follow a 240 scale, so
// white has luminosity 240, and greys, which have no hue, expect 160.
struct CasoColor {
    int r, g, b;
    int h, s, l;
    int ra, ga, ba;
    int clase;
};

TEST(ConversionesDron, RgbHslAjusteYClaseDeUnaCeldaUniforme)
{
    const CasoColor casos[] = {
        {0, 0, 0, 160, 0, 0, 106, 106, 106, 7},
        {255, 255, 255, 160, 0, 240, 106, 106, 106, 6},
        {128, 128, 128, 160, 0, 121, 106, 106, 106, 6},
        {255, 0, 0, 0, 240, 120, 213, 0, 0, 4},
        {0, 255, 0, 80, 240, 120, 0, 213, 0, 3},
        {0, 0, 255, 160, 240, 120, 0, 0, 213, -2},
        {205, 0, 5, 239, 240, 97, 213, 0, 7, 13},
        {60, 120, 40, 70, 120, 76, 81, 160, 54, 3},
        {52, 101, 31, 68, 127, 63, 84, 163, 50, 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "RGB " << c.r << "," << c.g << "," << c.b);
        ColorHSL hsl = MRGBHSL::RGBaHSL(MRGBHSL::ColorRGB(c.r, c.g, c.b));
        EXPECT_EQ(hsl.Tono, c.h);
        EXPECT_EQ(hsl.Saturacion, c.s);
        EXPECT_EQ(hsl.Luminosidad, c.l);

        // All samples see the same colour, so the clock's draws cannot change the means and exact
        // comparison is possible.
        const RejillaDron rejilla = basDrones::AnalizarImagenDron(Uniforme(4, 4, Rgb(c.r, c.g, c.b)), 1, 1, 30,
                                                                  basDrones::AzarDelReloj());
        ASSERT_EQ(rejilla.Columnas(), 1);
        const CeldaDron& celda = rejilla.Celda(1, 1);
        EXPECT_DOUBLE_EQ(celda.RojoAjustado, c.ra);
        EXPECT_DOUBLE_EQ(celda.VerdeAjustado, c.ga);
        EXPECT_DOUBLE_EQ(celda.AzulAjustado, c.ba);
        EXPECT_DOUBLE_EQ(celda.VerdeAzulAjustado, c.ga + c.ba);
        EXPECT_DOUBLE_EQ(celda.Tono, c.h);
        EXPECT_DOUBLE_EQ(celda.Clase, c.clase);
        EXPECT_DOUBLE_EQ(celda.Reservado, 0);
    }
}

TEST(MuestreoDron, DosColoresPorCeldaDanLasMediasYLaEstimacion)
{
    // 4 × 2 pixels, 2 × 2 cells of 2 × 1: the left pixel of every cell is
    // (60,120,40), the right one (52,101,31); draws alternate between them.
    ImagenRGB im = Uniforme(4, 2, 0);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            im.pixeles[static_cast<std::size_t>(y * 4 + x)] = x % 2 == 0 ? Rgb(60, 120, 40) : Rgb(52, 101, 31);
    }
    // Draws are used in pairs, across and then down. In a cell 2 pixels wide, 0.1 gives offset 0
    // and 0.6 gives offset 1, while 0.0 and 0.9 stay in its single line. Thirty samples take 60
    // draws, so a cell ends on a whole cycle with 15 samples of each colour.
    const RejillaDron rejilla = basDrones::AnalizarImagenDron(im, 2, 2, 30, Secuencia({0.1, 0.0, 0.6, 0.9}));
    ASSERT_EQ(rejilla.Columnas(), 2);
    ASSERT_EQ(rejilla.Filas(), 2);
    for (int x = 1; x <= 2; ++x) {
        for (int y = 1; y <= 2; ++y) {
            const CeldaDron& c = rejilla.Celda(x, y);
            // Samples are converted first and averaged afterwards: red (60 + 52) / 2 = 56,
            // adjusted red (81 + 84) / 2 = 82.5, green plus blue (214 + 213) / 2 = 213.5.
            // Converting the mean colour would give other figures.
            EXPECT_DOUBLE_EQ(c.Rojo, 56);
            EXPECT_DOUBLE_EQ(c.RojoAjustado, 82.5);
            EXPECT_DOUBLE_EQ(c.VerdeAzulAjustado, 213.5);
            EXPECT_DOUBLE_EQ(c.Tono, 69);
            EXPECT_DOUBLE_EQ(c.Saturacion, 123.5);
            EXPECT_DOUBLE_EQ(c.Luminosidad, 69.5);
            EXPECT_DOUBLE_EQ(c.Clase, 3);  // 2.605
            // Adjusted red 82.5 falls in the eighties, which is band 5.
            EXPECT_EQ(ClasificarCelda(c, 0), 5);
        }
    }
    const Pintura cabras = PintarCeldas(rejilla, 1, 2, 1, 2, 0, kLecheCabras);
    EXPECT_EQ(cabras.celdasBanda, 4);
    EXPECT_EQ(cabras.puntos[5].size(), 4u);
    EXPECT_DOUBLE_EQ(cabras.valores.proteina, 18.488);
    EXPECT_DOUBLE_EQ(cabras.valores.energiaMJ, 5.339);
    EXPECT_NEAR(cabras.valores.fdn, 52.2925, 1e-9);
    EXPECT_NEAR(cabras.valores.fda, 23.96, 0.005);
    const auto textos = TextosValores(cabras.valores);
    EXPECT_EQ(textos[0], QStringLiteral("18.49"));
    EXPECT_EQ(textos[1], QStringLiteral("5.34"));
    // The third text is the energy in Mcal: 5.339 MJ / 4.184 is about 1.28. Trailing zeros are
    // dropped, hence the plain "2" further down.
    EXPECT_EQ(textos[2], QStringLiteral("1.28"));
    EXPECT_EQ(textos[3], QStringLiteral("52.29"));
    EXPECT_EQ(textos[4], QStringLiteral("23.96"));
    EXPECT_EQ(TextosValores(PintarCeldas(rejilla, 1, 2, 1, 2, 0, kCarneOvinos).valores)[2], QStringLiteral("2"));
}

TEST(MuestreoDron, LaFilaUnoEsElFondoYLasMuestrasFueraRepitenLaUltimaLeida)
{
    // Top half red, bottom half green: row 1 samples the bottom rows.
    ImagenRGB im = Uniforme(2, 4, Rgb(255, 0, 0));
    for (std::size_t i = 4; i < 8; ++i)
        im.pixeles[i] = Rgb(0, 255, 0);
    // The analysis takes rows before columns, here 2 and 1, but Celda takes the column first and
    // counts from 1.
    const RejillaDron r = basDrones::AnalizarImagenDron(im, 2, 1, 30, basDrones::AzarDelReloj());
    EXPECT_DOUBLE_EQ(r.Celda(1, 1).Verde, 255);
    EXPECT_DOUBLE_EQ(r.Celda(1, 2).Rojo, 255);

    // 1150 px over 200 cells rounds up to 6: the samples of the last
    // columns lie beyond the picture and repeat the colour last read (the
    // last sample of column 191, at x 1145), not the picture's edge.
    ImagenRGB ancha = Uniforme(1150, 1, Rgb(0, 0, 0));
    ancha.pixeles[1145] = Rgb(0, 255, 0);
    // This red pixel is a decoy: clamping to the picture's edge would read it and turn the last
    // columns red.
    ancha.pixeles[1149] = Rgb(255, 0, 0);
    // Offset 0.99 of 6 pixels is 5, so column 191, starting at x 1140, reads 1145, and column 192,
    // starting at 1146, already asks for 1151.
    const RejillaDron fuera = basDrones::AnalizarImagenDron(ancha, 1, 200, 5, Secuencia({0.99, 0.0}));
    EXPECT_DOUBLE_EQ(fuera.Celda(191, 1).Verde, 255);
    for (int columna = 192; columna <= 200; ++columna) {
        EXPECT_DOUBLE_EQ(fuera.Celda(columna, 1).Verde, 255) << columna;
        EXPECT_DOUBLE_EQ(fuera.Celda(columna, 1).Rojo, 0) << columna;
    }
}

TEST(MuestreoDron, TamanoDeCeldaRedondeaAlPar)
{
    const struct {
        // Exact halves go to the even number: 1100 / 200 = 5.5 and 1300 / 200 = 6.5 both give 6.
        int pixeles, celdas, tamano;
    } casos[] = {{1000, 200, 5}, {1010, 200, 5}, {1090, 200, 5}, {1150, 200, 6}, {1100, 200, 6}, {1300, 200, 6},
                 {320, 20, 16}};
    for (const auto& c : casos)
        EXPECT_EQ(basDrones::TamanoCelda(c.pixeles, c.celdas), c.tamano) << c.pixeles;
    EXPECT_TRUE(basDrones::AnalizarImagenDron(ImagenRGB{}, 200, 200, 30, basDrones::AzarDelReloj()).Vacia());
}

TEST(MuestreoDron, UnaFilaDeMuestraPasadaLaLineaDieciseisBitsTerminaSinRejilla)
{
    // A sample on scan line 32767 still reads; one beyond it overflows the
    // row number and the whole analysis gives no grid.
    const ImagenRGB alta = Uniforme(1, 40000, Rgb(0, 255, 0));
    const RejillaDron cabe = basDrones::AnalizarImagenDron(alta, 1, 1, 3, Secuencia({0.0, 32767.5 / 40000.0}));
    ASSERT_FALSE(cabe.Vacia());
    EXPECT_DOUBLE_EQ(cabe.Celda(1, 1).Verde, 255);
    EXPECT_TRUE(basDrones::AnalizarImagenDron(alta, 1, 1, 3, Secuencia({0.0, 32768.5 / 40000.0})).Vacia());
    EXPECT_TRUE(basDrones::AnalizarImagenDron(alta, 200, 200, 30, basDrones::AzarDelReloj()).Vacia());
}

CeldaDron Celda(double ra, double gb, double clase)
{
    CeldaDron c;
    c.RojoAjustado = ra;
    c.VerdeAzulAjustado = gb;
    c.Clase = clase;
    return c;
}

TEST(PinturaDron, ReglasDeClase)
{
    struct Caso {
        const char* nombre;
        CeldaDron celda;
        int modulador;
        int esperado;
    };
    std::vector<Caso> casos;
    // The adjusted values of a grey, 106 and 106 + 106, decide before the class does.
    casos.push_back({"gris entero", Celda(106, 212, 2), 0, kCielo});
    casos.push_back({"GB 276", Celda(82.5, 276, 3), 0, kInertes});
    casos.push_back({"GB 275", Celda(82.5, 275, 3), 0, kSinPunto});
    // The modulator raises the green plus blue limit: 276 is inert at 0, yet 278 still is not at
    // 5.
    casos.push_back({"m 5, GB 278", Celda(82.5, 278, 3), 5, kSinPunto});
    casos.push_back({"m 5, GB 281", Celda(82.5, 281, 3), 5, kInertes});
    casos.push_back({"clase -1", Celda(82.5, 200, -1), 0, kInertes});
    auto conB = [](double clase, double b) {
        // A sum of 200.5 stays under the green plus blue limits, leaving the class and raw blue to
        // decide.
        CeldaDron c = Celda(82.5, 200.5, clase);
        c.Azul = b;
        return c;
    };
    casos.push_back({"clase 0 B 189", conB(0, 189), 0, kSuelo});
    casos.push_back({"clase 0 B 190", conB(0, 190), 0, kInertes});
    casos.push_back({"clase 4 B 4", conB(4, 4), 0, kInertes});
    casos.push_back({"clase 4 B 50", conB(4, 50), 0, 5});
    CeldaDron c5 = conB(5, 100);
    c5.VerdeAjustado = 99;
    casos.push_back({"clase 5 G' 99", c5, 0, kSuelo});
    // push_back stored a copy, so changing the cell here leaves the previous case as it was.
    c5.VerdeAjustado = 100;
    casos.push_back({"clase 5 G' 100", c5, 0, 5});
    casos.push_back({"clase 12", conB(12, 50), 0, kInertes});
    casos.push_back({"clase 2 GB 213.5", Celda(82.5, 213.5, 2), 0, 5});
    casos.push_back({"clase 2 GB 214.5", Celda(82.5, 214.5, 2), 0, kInertes});
    casos.push_back({"clase 10", conB(10, 250), 0, kSuelo});
    CeldaDron c3 = conB(3, 10);
    c3.Verde = 69;
    casos.push_back({"clase 3 G 69", c3, 0, kInertes});
    c3.Verde = 70;
    c3.Luminosidad = 169;
    casos.push_back({"clase 3 L 169", c3, 0, 5});
    for (const auto& c : casos)
        EXPECT_EQ(ClasificarCelda(c.celda, c.modulador), c.esperado) << c.nombre;

    // Bands are ten units wide from 70 up to 130, with the lower edge included; the ends are open.
    EXPECT_EQ(BandaPorRojoAjustado(69.9), 3);
    EXPECT_EQ(BandaPorRojoAjustado(70), 4);
    EXPECT_EQ(BandaPorRojoAjustado(129.9), 9);
    EXPECT_EQ(BandaPorRojoAjustado(130), 10);
}

TEST(PinturaDron, EstimacionYRectangulos)
{
    const Nutrientes cabras = EstimarNutrientes(80, kLecheCabras);
    EXPECT_DOUBLE_EQ(cabras.proteina, 19.171);
    EXPECT_DOUBLE_EQ(cabras.energiaMJ, 5.424);
    EXPECT_NEAR(cabras.fdn, 51.522, 1e-9);
    EXPECT_EQ(TextosValores(cabras)[4], QStringLiteral("22.62"));
    EXPECT_DOUBLE_EQ(cabras.energiaMcal, 1.3);
    EXPECT_DOUBLE_EQ(EstimarNutrientes(80, kCarneOvinos).energiaMcal, 2.03);
    EXPECT_DOUBLE_EQ(ObtenerEnergia(cabras, 0), 5.424);
    EXPECT_DOUBLE_EQ(ObtenerEnergia(cabras, 1), 1.3);
    // Three decimals, a half to even as the figure reads: 31.4695 and
    // 7.6275 are held a hair below their halves.
    EXPECT_DOUBLE_EQ(EstimarNutrientes(35, kLecheCabras).proteina, 31.47);
    EXPECT_DOUBLE_EQ(EstimarNutrientes(15, kLecheCabras).energiaMJ, 7.628);

    // A grid of black samples paints all "Cielo" and estimates zeros.
    const RejillaDron negra = basDrones::AnalizarImagenDron(Uniforme(20, 20, 0), 10, 10, 30, basDrones::AzarDelReloj());
    // Both ends of the ranges count, so 10 by 5 cells give 50 points. None falls in a band, and
    // the estimate stays at zero.
    const Pintura p = PintarCeldas(negra, 1, 10, 1, 5, 0, kLecheCabras);
    EXPECT_EQ(p.puntos[kCielo].size(), 50u);
    EXPECT_EQ(p.celdasBanda, 0);
    EXPECT_EQ(TextosValores(p.valores)[0], QStringLiteral("0"));
}

TEST(PinturaDron, EtiquetasYProporciones)
{
    // Labels share their index with the paint groups: 3 to 10 are the bands and 11 is the heading.
    // An unknown nutrient leaves the bands blank but keeps the fixed names.
    const auto fdn = AsignarEtiquetas(2);
    EXPECT_EQ(fdn[0], QStringLiteral("Cielo"));
    EXPECT_EQ(fdn[3], QStringLiteral("FDN < 49%"));
    EXPECT_EQ(fdn[10], QStringLiteral("FDN > 70%"));
    EXPECT_EQ(fdn[11], QStringLiteral("FDN%"));
    EXPECT_EQ(AsignarEtiquetas(0)[11], QStringLiteral("Prot.%"));
    EXPECT_TRUE(AsignarEtiquetas(7)[3].isEmpty());
    EXPECT_EQ(AsignarEtiquetas(7)[2], QStringLiteral("Inertes"));

    EXPECT_DOUBLE_EQ(basDrones::CalcularProporcion(0, 200, 200), 0);
    EXPECT_DOUBLE_EQ(basDrones::CalcularProporcion(40000, 200, 200), 100);
    EXPECT_DOUBLE_EQ(basDrones::CalcularProporcion(1, 3, 1), 33.33);
    EXPECT_DOUBLE_EQ(basDrones::CalcularProporcion(2, 3, 1), 66.67);
    EXPECT_DOUBLE_EQ(basDrones::CalcularProporcion(1, 8, 1), 12.5);
    // Here a half goes up, unlike the cell size: rounding to even would give 0.12.
    EXPECT_EQ(basDrones::FormatoDosDecimales(0.125), QStringLiteral("0.13"));
}

}  // namespace
