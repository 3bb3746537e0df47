/*
 * Checks the calculations behind the drone map on cells built by hand, without a window or a
 * photo. ClaseBase sorts a cell into sky, no point, soil, inert or vegetation; Pintar turns the
 * vegetation cells of a range into estimates, places them in bands and writes the means into a
 * Cifras that the caller owns. Espectro converts the painted points into percentages. Calibrar
 * takes a painting callback and moves the energy baseline until the result reaches or crosses 0.
 * Since a Cifras is passed in again on later calls, old figures can outlive a painting that yields
 * none.
 */
#include "drones/MapaDron.h"

#include <gtest/gtest.h>

namespace {

using namespace MapaDron;

// A cell the class table sends to vegetation (class 4, blue 50), with a
// G′+B′ that is not whole so it is never sky.
CeldaDron Vegetal(double rojoAjustado)
{
    CeldaDron c;
    c.RojoAjustado = rojoAjustado;
    c.VerdeAzulAjustado = 200.5;
    c.Clase = 4;
    c.Azul = 50;
    return c;
}

// Cells are addressed from 1, so both loops include lado itself.
RejillaDron Uniforme(int lado, const CeldaDron& celda)
{
    RejillaDron r(lado, lado);
    for (int x = 1; x <= lado; ++x)
        for (int y = 1; y <= lado; ++y)
            r.Celda(x, y) = celda;
    return r;
}

// The order of the rules matters: the first cell has a G'+B' of 300, beyond the 281.5 that makes
// another cell inert, yet it is sky because that rule is tried first.
TEST(MapaDronClases, LaPrimeraReglaQueSeCumpleDecide)
{
    const auto celda = [](double r, double gb, double clase, double azul = 50, double verdeAj = 0, double sat = 0) {
        CeldaDron c;
        c.RojoAjustado = r;
        c.VerdeAzulAjustado = gb;
        c.Clase = clase;
        c.Azul = azul;
        c.VerdeAjustado = verdeAj;
        c.Saturacion = sat;
        return c;
    };
    // From the second row on R' is 100.5: not being whole, it rules out sky and lets the later
    // rules be seen. The class table has its say only below 275.
    const struct {
        CeldaDron c;
        int clase;
        const char* que;
    } casos[] = {
        {celda(100, 300, 4), kCielo, "whole R' and G'+B' above the limit"},
        {celda(100.5, 275, 4), kSinPunto, "275"},
        {celda(100.5, 278, 4), kSinPunto, "278"},
        {celda(100.5, 281, 4), kSinPunto, "281"},
        {celda(100.5, 281.5, 4), kInertes, "281.5"},
        {celda(100.5, 274.9, 4), kVegetacion, "274.9 goes on to the table"},
        {celda(100.5, 214, 2), kInertes, "class 2 at 214"},
        {celda(100.5, 274, 2), kInertes, "class 2 below 275"},
        {celda(100.5, 212, 2), kVegetacion, "class 2 below 214"},
        {celda(100.5, 200.5, 5, 100, 100), kVegetacion, "class 5, B 100, G' 100"},
        {celda(100.5, 200.5, 5, 100, 99.9), kSuelo, "class 5, G' below 100"},
        {celda(100.5, 200.5, 8, 50, 0, 0), kSuelo, "class 8, S 0"},
        {celda(100.5, 200.5, 8, 50, 0, 240), kSuelo, "class 8, S 240"},
        {celda(100.5, 200.5, 12), kInertes, "class 12"},
        {celda(100.5, 200.5, -2), kInertes, "class -2"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ClaseBase(c.c, 6), c.clase) << c.que;
}

// A value on a limit goes to the upper band for forage and carbon, so 0.2 is in ".2-.4", but to
// the lower band for minerals, so 4.5 is in "K 4.00 - 4.50". Values under the first limit,
// negatives included, fall into the lowest band.
TEST(MapaDronBandas, ForrajeYCarbonoSubenEnElLimiteMineralesBajan)
{
    // A band is an index into the list from CargarClases. Comparing names catches a shift in
    // either the index or the list.
    const auto nombre = [](Tipo t, int clase, int mineral = 0) {
        return CargarClases(t, mineral)[static_cast<std::size_t>(clase)].toStdString();
    };
    EXPECT_EQ(nombre(Tipo::Aforo, BandaAforo(0.2)), "Kg/mt² .2-.4");
    EXPECT_EQ(nombre(Tipo::Aforo, BandaAforo(1.8)), "Kg/mt² > 1.8");
    EXPECT_EQ(nombre(Tipo::Aforo, BandaAforo(-0.3)), "Kg/mt² < .2");
    EXPECT_EQ(nombre(Tipo::CO2, BandaCarbono(0.05)), "Kg CO2/mt² .05-.1");
    EXPECT_EQ(nombre(Tipo::CO2, BandaCarbono(0.45)), "Kg CO2/mt² >.45");
    EXPECT_EQ(nombre(Tipo::CO2, BandaCarbono(-0.1)), "Kg CO2/mt² < .05");

    // V3 and V4 have separate limits: the lowest potassium band ends at 1.48 in one and at 1.5 in
    // the other.
    const struct {
        Tipo tipo;
        int mineral;
        double valor;
        const char* banda;
    } casos[] = {
        {Tipo::MineralV4, 0, 4.5, "K 4.00 - 4.50"}, {Tipo::MineralV4, 0, 1.5, "K < 1.5"},
        {Tipo::MineralV4, 1, 0.20, "P < 0.20"},     {Tipo::MineralV4, 5, 6, "Fe < 6"},
        {Tipo::MineralV4, 0, 2.543, "K 2.50 - 3.00"}, {Tipo::MineralV3, 0, 4, "K 3.58 - 4.00"},
        {Tipo::MineralV3, 0, 1.48, "K < 1.48"},     {Tipo::MineralV3, 5, -3, "Fe < 6"},
        {Tipo::MineralV3, 0, 2.7499, "K 2.74 - 3.16"}, {Tipo::MineralV3, 7, 30.39, "Mn < 32"},
        {Tipo::MineralV3, 8, 13.2777, "B 12 - 13.5"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(nombre(c.tipo, BandaMineral(c.tipo, c.mineral, c.valor), c.mineral), c.banda) << c.valor;
    // Entry 11 is the title of the legend, not a band.
    EXPECT_EQ(CargarClases(Tipo::MineralV4, 7)[11], QStringLiteral("Manganeso"));
    // One past the ten minerals, numbered 0 to 9, that the estimate test lists; it yields an empty
    // name.
    EXPECT_TRUE(CargarClases(Tipo::MineralV4, 10)[3].isEmpty());
}

TEST(MapaDronEstimacion, LasCadenasDeLasDosVersionesEnRojo100)
{
    const Estimacion v4 = EstimarV4(100);
    EXPECT_DOUBLE_EQ(v4.proteina, 10.405);
    EXPECT_NEAR(v4.fdn, 61.406, 0.0005);
    EXPECT_NEAR(v4.fda, 34.240, 0.0005);
    const double esperado4[] = {2.543, 0.299, 0.243, 0.342, 4.632, 91.847, 26.770, 51.901, 2.921, 0.189};
    for (int m = 0; m < kMinerales; ++m)
        EXPECT_NEAR(v4.minerales[static_cast<std::size_t>(m)], esperado4[m], 0.0005) << m;

    const Estimacion v3 = EstimarV3(100);
    EXPECT_DOUBLE_EQ(v3.proteina, 13.705);
    EXPECT_NEAR(v3.fdn, 57.686, 0.00005);
    EXPECT_NEAR(v3.fda, 31.2892, 0.00005);
    const double esperado3[] = {2.7499, 0.3522, 0.2584, 0.5456, 7.6827, 73.1742, 41.7484, 30.3918, 13.2777, 0.0508};
    for (int m = 0; m < kMinerales; ++m)
        EXPECT_NEAR(v3.minerales[static_cast<std::size_t>(m)], esperado3[m], 0.00005) << m;
}

// The second argument is the most decimals shown, and the third says whether a zero is written
// before the point. Trailing zeros are dropped but the point stays, so 3 gives "3.". A negative
// that rounds to zero loses its sign.
TEST(MapaDronFormato, LosPatronesDeLasEtiquetas)
{
    EXPECT_EQ(Formato(3, 2, true, true), QStringLiteral("3."));
    EXPECT_EQ(Formato(0.5, 2, false, true), QStringLiteral(".5"));
    EXPECT_EQ(Formato(0, 2, false, true), QStringLiteral("."));
    EXPECT_EQ(Formato(85.4, 0, true, true), QStringLiteral("85."));
    EXPECT_EQ(Formato(-0.125, 2, true, true), QStringLiteral("-0.13"));
    EXPECT_EQ(Formato(-0.001, 2, true, true), QStringLiteral("0."));
    // The decimals depend on the version as well as the mineral: mineral 8 shows two in V4 and
    // none in V3.
    EXPECT_EQ(TextoMedia(Tipo::MineralV4, 8, 2.921), QStringLiteral("2.92"));
    EXPECT_EQ(TextoMedia(Tipo::MineralV3, 8, 13.2777), QStringLiteral("13"));
}

// With a single vegetation cell the means equal that cell's own estimate, so the labels can be
// checked against the figures for red 100: 91.847 shows as 92. The soil cell adds a point but does
// not enter the means.
TEST(MapaDronPintura, UnaCeldaVegetalDaLasMediasDeSusEtiquetas)
{
    RejillaDron r(2, 1);
    r.Celda(1, 1) = Vegetal(100);
    CeldaDron suelo;
    suelo.RojoAjustado = 90.5;
    suelo.VerdeAzulAjustado = 100.5;
    suelo.Clase = 7;
    r.Celda(2, 1) = suelo;
    Entradas e;
    Cifras v4;
    // The four numbers are the first and last column, then the first and last row, with both ends
    // included.
    const Pintura p = Pintar(Tipo::MineralV4, r, 1, 2, 1, 1, e, v4);
    EXPECT_EQ(p.vegetacion, 1);
    EXPECT_EQ(p.puntos[kSuelo].size(), 1u);
    EXPECT_EQ(p.puntos[static_cast<std::size_t>(BandaMineral(Tipo::MineralV4, 0, 2.543))].size(), 1u);
    EXPECT_EQ(v4.lblMinerales[0], QStringLiteral("2.54"));
    EXPECT_EQ(v4.lblMinerales[5], QStringLiteral("92"));
    EXPECT_EQ(v4.lblMinerales[7], QStringLiteral("52"));
    EXPECT_DOUBLE_EQ(v4.ultima.proteina, 10.405);

    Cifras v3;
    Pintar(Tipo::MineralV3, r, 1, 2, 1, 1, e, v3);
    EXPECT_EQ(v3.lblMinerales[0], QStringLiteral("2.75"));
    EXPECT_EQ(v3.lblMinerales[5], QStringLiteral("73"));
    EXPECT_EQ(v3.lblMinerales[8], QStringLiteral("13"));

    // A range without vegetation keeps the labels and the last cell.
    Pintar(Tipo::MineralV3, r, 2, 2, 1, 1, e, v3);
    EXPECT_EQ(v3.lblMinerales[0], QStringLiteral("2.75"));
    EXPECT_DOUBLE_EQ(v3.ultima.proteina, 13.705);
}

TEST(MapaDronPintura, ElForrajeCubreLaRejillaYUnaEntradaMalaNoBorraLasCifras)
{
    RejillaDron r = Uniforme(200, Vegetal(100.5));
    for (int x = 101; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y)
            r.Celda(x, y).Clase = 7;  // soil: half the grid
    Entradas e;
    e.energiaBase = 3.9;
    e.materiaSeca = 18;
    Cifras c;
    Pintura p = Pintar(Tipo::Aforo, r, 1, 200, 1, 200, e, c);
    EXPECT_EQ(p.vegetacion, 20000);
    EXPECT_EQ(c.lblCobertura, QStringLiteral("50."));
    EXPECT_DOUBLE_EQ(c.energia, RedondearPar3(8.136 - 0.0339 * 100.5));
    EXPECT_DOUBLE_EQ(RedondearPar3(8.136 - 0.0339 * 15), 7.628) << "7.6275 held a hair below";
    // The forage is worked out from the energy already rounded to 4.729: 0.829 / 0.85122 gives
    // 0.97.
    const double aforo = Redondear((c.energia - 3.9) / (18 * c.energia / 100), 2);
    EXPECT_DOUBLE_EQ(c.aforo, aforo);
    EXPECT_EQ(c.lblAforo, QString::number(aforo, 'g', 15));
    EXPECT_NEAR(c.fdn, 28.866 + 0.3082 * 100.5, 1e-9);
    EXPECT_TRUE(p.aviso.isEmpty());

    // Not a number: soil still painted, the figures kept, the reason said.
    e.energiaBase.reset();
    p = Pintar(Tipo::Aforo, r, 1, 200, 1, 200, e, c);
    EXPECT_EQ(p.puntos[kSuelo].size(), 20000u);
    EXPECT_DOUBLE_EQ(c.aforo, aforo);
    EXPECT_FALSE(p.aviso.isEmpty());

    // Dry matter 0 leaves the forage empty.
    e.energiaBase = 3.9;
    // Dry matter is a factor of the divisor, so at 0 the formula has no result.
    e.materiaSeca = 0;
    Pintar(Tipo::Aforo, r, 1, 200, 1, 200, e, c);
    EXPECT_TRUE(c.lblAforo.isEmpty());

    // A range off the grid (no selection) paints nothing and says so.
    e.materiaSeca = 18;
    p = Pintar(Tipo::Aforo, r, 0, 3, 0, 3, e, c);
    EXPECT_FALSE(p.completa);
    EXPECT_EQ(p.vegetacion, 0);
}

// The list holds ten bands, then soil, then inert, although soil comes first among the painted
// series. Shares are divided by the product of the grid pair and kept to two decimals: 7 soil
// points are 7 % of 10 × 10, but 0.0175 %, shown as 0.02, of 200 × 200.
TEST(MapaDronEspectro, LasBandasLuegoSueloEInertesSobreElParDeRejilla)
{
    RejillaDron r = Uniforme(10, Vegetal(100.5));
    for (int y = 1; y <= 7; ++y)
        r.Celda(1, y).Clase = 7;
    Entradas e;
    e.energiaBase = 3.9;
    e.materiaSeca = 18;
    Cifras c;
    const Pintura p = Pintar(Tipo::Aforo, r, 1, 10, 1, 10, e, c);
    const auto filas = Espectro(Tipo::Aforo, CargarClases(Tipo::Aforo), p, 10, 10);
    ASSERT_EQ(filas.size(), 12u);
    EXPECT_EQ(filas[10].first, QStringLiteral("Suelo"));
    EXPECT_DOUBLE_EQ(filas[10].second, 7);
    EXPECT_EQ(filas[11].first, QStringLiteral("Inertes"));
    double bandas = 0;
    for (int i = 0; i < 10; ++i)
        bandas += filas[static_cast<std::size_t>(i)].second;
    EXPECT_DOUBLE_EQ(bandas, 93);
    // Over the whole 200 × 200 pair the same points are shares of 40 000.
    EXPECT_DOUBLE_EQ(Espectro(Tipo::Aforo, CargarClases(Tipo::Aforo), p, 200, 200)[10].second, 0.02);
}

TEST(MapaDronCalibracion, ElCarbonoLlegaAlCeroYLosLazosTerminan)
{
    // Mean energy 5.000 from a baseline of 3.9: stops at 4.998.
    const RejillaDron r = Uniforme(10, Vegetal(3.136 / 0.0339));
    Cifras c;
    // Each trial baseline repaints the same grid into the shared c, so after Calibrar it holds the
    // figures of the last painting. An incomplete painting is passed on as nullopt.
    const auto conBase = [&](double base) -> std::optional<double> {
        Entradas e;
        e.energiaBase = base;
        const Pintura p = Pintar(Tipo::CO2, r, 1, 10, 1, 10, e, c);
        if (!p.completa)
            return std::nullopt;
        return c.proporcion;
    };
    const Calibracion cal = Calibrar(3.9, conBase);
    EXPECT_EQ(cal.fin, Calibracion::Cero);
    // Fifteen digits hide the binary error that decimal steps can build up.
    EXPECT_EQ(QString::number(cal.energiaBase, 'g', 15), QStringLiteral("4.998"));
    EXPECT_DOUBLE_EQ(c.energia, 5.0);
    EXPECT_EQ(c.lblCO2, QStringLiteral("0"));

    // A jump over 0 keeps the baseline nearer to it.
    std::vector<double> pintadas;
    // Steps of 0.001 lead from 0.995 to 1.000 in five. There the result jumps from 0.5 to -0.4,
    // and 1.000 is kept because -0.4 is nearer to 0.
    const auto salto = [&](double base) -> std::optional<double> {
        pintadas.push_back(base);
        return base < 0.9995 ? 0.5 : -0.4;
    };
    const Calibracion s = Calibrar(0.995, salto);
    EXPECT_EQ(s.fin, Calibracion::CambioSigno);
    EXPECT_DOUBLE_EQ(s.energiaBase, 1.0);
    EXPECT_EQ(s.pasos, 5);

    // A result that never reaches or crosses 0 ends at the cap given as the third argument.
    const Calibracion l = Calibrar(1, [](double) -> std::optional<double> { return 1; }, 50);
    EXPECT_EQ(l.fin, Calibracion::Limite);
    EXPECT_EQ(l.pasos, 50);
    // A failure in the first painting ends the search before any step is counted.
    const Calibracion f = Calibrar(1, [](double) -> std::optional<double> { return std::nullopt; });
    EXPECT_EQ(f.fin, Calibracion::Fallo);
    EXPECT_EQ(f.pasos, 0);
}

}  // namespace
