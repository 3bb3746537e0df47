/*
 * Logic of the forage, CO2 and foliar mineral charts, told apart by Tipo. Pintar classifies each
 * cell with the bromatological rules, replaces vegetation by a band of the chart's own quantity,
 * and lets Resumir turn the sums into figures and labels. The figures live in the caller's Cifras,
 * which is updated and not reset, so a call that stops early leaves earlier values there. Espectro
 * turns the painted points into proportions, and Calibrar searches for the baseline energy at
 * which a given calculation reaches zero. Profiles, class names, band tables and estimates must
 * agree on class and mineral order.
 */
#include "drones/MapaDron.h"

#include "core/db/SqlFunctions.h"
#include "drones/GraficaDron.h"
#include "drones/MRGBHSL.h"

#include <cmath>

namespace MapaDron {

namespace {

// Band k holds values above limites[k] and not above the limit before it; the eighth text is for
// what exceeds none. The limits must stay in descending order, since BandaMineral takes the first
// one exceeded. The texts repeat the limits by hand, so both change together.
struct TablaBandas {
    double limites[7];
    const char* textos[8];
};

// Version 4's limits and texts, band 1 first, in the minerals' order.
const TablaBandas kBandasV4[kMinerales] = {
    {{4.5, 4.0, 3.5, 3.0, 2.5, 2.0, 1.5},
     {"K > 4.50", "K 4.00 - 4.50", "K 3.50 - 4.00", "K 3.00 - 3.50", "K 2.50 - 3.00", "K 2.00 - 2.50", "K 1.5 - 2.00",
      "K < 1.5"}},
    {{0.44, 0.40, 0.36, 0.32, 0.28, 0.24, 0.20},
     {"P > 0.44", "P 0.40 - 0.44", "P 0.36 - 0.40", "P 0.32 - 0.36", "P 0.28 - 0.32", "P 0.24 - 0.28",
      "P 0.20 - 0.24", "P < 0.20"}},
    {{0.24, 0.22, 0.20, 0.18, 0.16, 0.14, 0.12},
     {"Mg > 0.24", "Mg 0.22 - 0.24", "Mg 0.20 - 0.22", "Mg 0.18 - 0.20", "Mg 0.16 - 0.18", "Mg 0.14 - 0.16",
      "Mg 0.12 - 0.14", "Mg < 0.12"}},
    {{0.36, 0.35, 0.34, 0.33, 0.32, 0.31, 0.30},
     {"Ca > 0.36", "Ca 0.35 - 0.36", "Ca 0.34 - 0.35", "Ca 0.33 - 0.34", "Ca 0.32 - 0.33", "Ca 0.31 - 0.32",
      "Ca 0.30 - 0.31", "Ca < 0.30"}},
    {{9, 8, 7, 6, 5, 4, 3}, {"Cu > 9", "Cu 8 - 9", "Cu 7 - 8", "Cu 6 - 7", "Cu 5 - 6", "Cu 4 - 5", "Cu 3 - 4", "Cu < 3"}},
    {{150, 126, 102, 78, 54, 30, 6},
     {"Fe > 150", "Fe 126 - 150", "Fe 102 - 126", "Fe 78 - 102", "Fe 54 - 78", "Fe 30 - 54", "Fe 6 - 30", "Fe < 6"}},
    {{37, 35, 33, 31, 29, 27, 25},
     {"Zn > 37", "Zn 35 - 37", "Zn 33 - 35", "Zn 31 - 33", "Zn 29 - 31", "Zn 27 - 29", "Zn 25 - 27", "Zn < 25"}},
    {{50, 45, 40, 35, 30, 25, 20},
     {"Mn > 50", "Mn 45 - 50", "Mn 40 - 45", "Mn 35 - 40", "Mn 30 - 35", "Mn 25 - 30", "Mn 20 - 25", "Mn < 20"}},
    {{2.5, 2.25, 2.0, 1.75, 1.5, 1.25, 1.0},
     {"B > 2.5", "B 2.25 - 2.5", "B 2 - 2.25", "B 1.75 - 2", "B 1.5 - 1.75", "B 1.25 - 1.5", "B 1 - 1.25", "B < 1"}},
    {{0.40, 0.35, 0.30, 0.25, 0.20, 0.15, 0.10},
     {"S > 0.40", "S 0.35 - 0.40", "S 0.30 - 0.35", "S 0.25 - 0.30", "S 0.20 - 0.25", "S 0.15 - 0.20",
      "S 0.10 - 0.15", "S < 0.10"}},
};

// Same mineral order as the version 4 table. Phosphorus, copper and iron have equal limits in
// both; the other seven differ.
const TablaBandas kBandasV3[kMinerales] = {
    {{4, 3.58, 3.16, 2.74, 2.32, 1.9, 1.48},
     {"K > 4.00", "K 3.58 - 4.00", "K 3.16 - 3.58", "K 2.74 - 3.16", "K 2.32 - 2.74", "K 1.90 - 2.32",
      "K 1.48 - 1.90", "K < 1.48"}},
    {{0.44, 0.4, 0.36, 0.32, 0.28, 0.24, 0.2},
     {"P > 0.44", "P 0.40 - 0.44", "P 0.36 - 0.40", "P 0.32 - 0.36", "P 0.28 - 0.32", "P 0.24 - 0.28",
      "P 0.20 - 0.24", "P < 0.20"}},
    {{0.29, 0.28, 0.27, 0.25, 0.24, 0.23, 0.22},
     {"Mg > 0.29", "Mg 0.28 - 0.29", "Mg 0.27 - 0.28", "Mg 0.25 - 0.27", "Mg 0.24 - 0.25", "Mg 0.23 - 0.24",
      "Mg 0.22 - 0.23", "Mg < 0.22"}},
    {{0.6, 0.53, 0.46, 0.39, 0.32, 0.25, 0.18},
     {"Ca > 0.60", "Ca 0.53 - 0.60", "Ca 0.46 - 0.53", "Ca 0.39 - 0.46", "Ca 0.32 - 0.39", "Ca 0.25 - 0.32",
      "Ca 0.18 - 0.25", "Ca < 0.18"}},
    {{9, 8, 7, 6, 5, 4, 3}, {"Cu > 9", "Cu 8 - 9", "Cu 7 - 8", "Cu 6 - 7", "Cu 5 - 6", "Cu 4 - 5", "Cu 3 - 4", "Cu < 3"}},
    {{150, 126, 102, 78, 54, 30, 6},
     {"Fe > 150", "Fe 126 - 150", "Fe 102 - 126", "Fe 78 - 102", "Fe 54 - 78", "Fe 30 - 54", "Fe 6 - 30", "Fe < 6"}},
    {{42, 41, 40, 39, 38, 37, 36},
     {"Zn > 42", "Zn 41 - 42", "Zn 40 - 41", "Zn 39 - 40", "Zn 38 - 39", "Zn 37 - 38", "Zn 36 - 37", "Zn < 36"}},
    {{41, 39.5, 38, 36.5, 35, 33.5, 32},
     {"Mn > 41", "Mn 39.5 - 41", "Mn 38 - 39.5", "Mn 36.5 - 38", "Mn 35 - 36.5", "Mn 33.5 - 35", "Mn 32 - 33.5",
      "Mn < 32"}},
    {{15, 13.5, 12, 10.5, 9, 7.5, 6},
     {"B > 15", "B 13.5 - 15", "B 12 - 13.5", "B 10.5 - 12", "B 9 - 10.5", "B 7.5 - 9", "B 6 - 7.5", "B < 6"}},
    {{0.2, 0.17, 0.14, 0.11, 0.08, 0.05, 0.02},
     {"S > 0.20", "S 0.17 - 0.20", "S 0.14 - 0.17", "S 0.11 - 0.14", "S 0.08 - 0.11", "S 0.05 - 0.08",
      "S 0.02 - 0.05", "S < 0.02"}},
};

// Anything but MineralV3 gets the version 4 table. The mineral is not checked here: it must be 0
// to 9, which CargarClases and Pintar test before they come this way.
const TablaBandas& Bandas(Tipo t, int mineral)
{
    return (t == Tipo::MineralV3 ? kBandasV3 : kBandasV4)[mineral];
}

const char* const kNombresMinerales[kMinerales] = {"Potasio", "Fósforo", "Magnesio", "Calcio", "Cobre",
                                                   "Hierro",  "Zinc",    "Manganeso", "Boro",  "Azufre"};

// Colours are indexed by class: sky, soil and inert first, then the bands. Forage and CO2 have ten
// bands, 13 classes in all; the minerals have eight, so their count is 11 and the last two black
// entries only fill the array. Whatever a case leaves out, such as the minerals' spectrum name,
// keeps its empty value.
Perfil Hacer(Tipo t)
{
    Perfil p{};
    p.tipo = t;
    switch (t) {
    case Tipo::Aforo:
        p.ventana = QStringLiteral("frmGraficaDronAforo");
        p.titulo = QStringLiteral("Gráfica de cálculo de aforo algorítmo Velmira ® V3");
        p.encabezado = QStringLiteral("Aforo digital");
        p.clases = 13;
        p.colores = {{{0, 0, 160},
                      {211, 177, 132},
                      {195, 195, 195},
                      {255, 230, 217},
                      {255, 210, 189},
                      {255, 190, 157},
                      {255, 170, 128},
                      {255, 150, 100},
                      {255, 130, 70},
                      {255, 110, 40},
                      {255, 90, 11},
                      {217, 70, 0},
                      {170, 55, 0}}};
        p.leyenda = {{{0, 0, 160}, {211, 177, 132}, {195, 195, 195}}};
        p.serieEspectro = QStringLiteral("Aforo");
        p.calibra = true;
        p.eliminaDatos = true;
        break;
    case Tipo::CO2:
        p.ventana = QStringLiteral("frmGraficaDronCO2");
        p.titulo = QStringLiteral("Gráfica de cálculo de huella de carbono algorítmo Velmira ® V3");
        p.encabezado = QStringLiteral("Captación CO2 Digital");
        p.clases = 13;
        p.colores = {{{0, 0, 0},
                      {211, 177, 132},
                      {253, 206, 98},
                      {205, 208, 254},
                      {172, 179, 253},
                      {139, 148, 252},
                      {106, 117, 251},
                      {75, 88, 250},
                      {40, 56, 249},
                      {7, 26, 248},
                      {6, 21, 210},
                      {5, 18, 180},
                      {4, 21, 147}}};
        p.leyenda = {{{0, 0, 0}, {211, 177, 132}, {253, 206, 98}}};
        p.serieEspectro = QStringLiteral("Huella de CO2");
        p.calibra = true;
        p.eliminaDatos = true;
        break;
    case Tipo::MineralV3:
    case Tipo::MineralV4:
        p.ventana = t == Tipo::MineralV3 ? QStringLiteral("frmGraficaDronMineral")
                                         : QStringLiteral("frmGraficaDronMineralQuimico");
        p.titulo = t == Tipo::MineralV3 ? QStringLiteral("Gráfica foliar mineral algorítmo Velmira ® V3")
                                        : QStringLiteral("Gráfica foliar mineral algorítmo Velmira ® V4");
        p.encabezado = QStringLiteral("Foliar Mineral Digital");
        p.clases = 11;
        p.colores = {{{0, 0, 160},
                      {211, 177, 132},
                      {0, 128, 192},
                      {119, 119, 119},
                      {136, 136, 136},
                      {153, 153, 153},
                      {170, 170, 170},
                      {187, 187, 187},
                      {204, 204, 204},
                      {221, 221, 221},
                      {238, 238, 238},
                      {0, 0, 0},
                      {0, 0, 0}}};
        p.leyenda = {{{0, 0, 160}, {211, 177, 132}, {0, 128, 192}}};
        p.calibra = false;
        p.eliminaDatos = t == Tipo::MineralV4;
        break;
    }
    return p;
}

}  // namespace

const Perfil& PerfilDe(Tipo tipo)
{
    // The value of Tipo is the index, so this list must follow the order of the enumeration. It is
    // built at the first call, and the references handed out stay valid.
    static const std::array<Perfil, 4> perfiles = {Hacer(Tipo::Aforo), Hacer(Tipo::CO2), Hacer(Tipo::MineralV3),
                                                   Hacer(Tipo::MineralV4)};
    return perfiles[static_cast<std::size_t>(tipo)];
}

const std::array<QString, kMinerales>& OpcionesMinerales()
{
    // Same order as the band tables and Estimacion::minerales, so a position here is also a
    // mineral index.
    static const std::array<QString, kMinerales> o = {
        QStringLiteral("K"),  QStringLiteral("P"),  QStringLiteral("Mg"), QStringLiteral("Ca"), QStringLiteral("Cu"),
        QStringLiteral("Fe"), QStringLiteral("Zn"), QStringLiteral("Mn"), QStringLiteral("Bo"), QStringLiteral("S")};
    return o;
}

// Forage and CO2 give 13 names, one per class. The minerals give 12: the eight bands at 3 to 10
// and the mineral's name at 11, which is no class. A mineral out of range leaves 3 to 11 empty.
std::vector<QString> CargarClases(Tipo tipo, int mineral)
{
    std::vector<QString> c = {QStringLiteral("Cielo"), QStringLiteral("Suelo"), QStringLiteral("Inertes")};
    if (tipo == Tipo::Aforo) {
        for (const char* t : {"Kg/mt² < .2", "Kg/mt² .2-.4", "Kg/mt² .4-.6", "Kg/mt² .6-.8", "Kg/mt² .8-1",
                              "Kg/mt² 1-1.2", "Kg/mt² 1.2-1.4", "Kg/mt² 1.4-1.6", "Kg/mt² 1.6-1.8", "Kg/mt² > 1.8"})
            c.push_back(QString::fromUtf8(t));
        return c;
    }
    if (tipo == Tipo::CO2) {
        for (const char* t :
             {"Kg CO2/mt² < .05", "Kg CO2/mt² .05-.1", "Kg CO2/mt² .1-.15", "Kg CO2/mt² .15-.20", "Kg CO2/mt² .20-.25",
              "Kg CO2/mt² .25-.30", "Kg CO2/mt² .30-.35", "Kg CO2/mt² .35-.40", "Kg CO2/mt² .40-.45",
              "Kg CO2/mt² >.45"})
            c.push_back(QString::fromUtf8(t));
        return c;
    }
    c.resize(12);
    if (mineral >= 0 && mineral < kMinerales) {
        const TablaBandas& b = Bandas(tipo, mineral);
        for (int k = 0; k < 8; ++k)
            c[static_cast<std::size_t>(3 + k)] = QString::fromUtf8(b.textos[k]);
        c[11] = QString::fromUtf8(kNombresMinerales[mineral]);
    }
    return c;
}

// The bromatological bands merge into one vegetation mark, because each chart here sets bands from
// its own quantity. Sky, soil, inert and undrawn cells pass through unchanged.
int ClaseBase(const CeldaDron& celda, int modulador)
{
    const int clase = GraficaDron::ClasificarCelda(celda, modulador);
    return clase >= GraficaDron::kPrimeraBanda ? kVegetacion : clase;
}

// The share of the cell's energy above the baseline, divided by the dry matter as a fraction; ms
// must not be 0. With r = 100, e0 = 4.5 and ms = 20 the energy is 4.746, the share 0.0518 and the
// result 0.259, which BandaAforo puts in class 4.
double AforoCelda(double r, double e0, double ms)
{
    const double a = 8.136 - 0.0339 * r;
    return ((a - e0) / a) / (ms / 100);
}

// A value on a limit goes to the higher band: 0.2 is already class 4. Nine limits after class 3
// make 12 the class for 1.8 and above.
int BandaAforo(double x)
{
    static const double kLimites[] = {0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4, 1.6, 1.8};
    int clase = kPrimeraBanda;
    for (double l : kLimites) {
        if (x < l)
            return clase;
        ++clase;
    }
    return 12;
}

// The same share above the baseline as in AforoCelda, without dry matter and scaled by two
// constant factors. With r = 100 and b = 4.5 it gives about 0.078, class 4 in BandaCarbono.
double CarbonoCelda(double r, double b)
{
    const double e = r * (-0.0339) + 8.136;
    const double cociente = (e - b) / e;
    return cociente * 0.41 * 3.67;
}

int BandaCarbono(double c)
{
    static const double kLimites[] = {0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45};
    int clase = kPrimeraBanda;
    for (double l : kLimites) {
        if (c < l)
            return clase;
        ++clase;
    }
    return 12;
}

double RedondearPar3(double x) { return db::redondeoPar(x, 3); }

// A chain of regressions in which each line may use only results above it, so the order of
// computation (s and mn before p) differs from the order in the returned array. The protein is
// rounded before anything uses it, and that matters: the factors are large and nearly cancel, so
// 0.001 of protein moves its own term in mn by about 4.3. With a = 100: protein 10.405, FDN
// 61.406, FDA about 34.24 and K about 2.54, in the band "K 2.50 - 3.00".
Estimacion EstimarV4(double a)
{
    Estimacion e;
    const double pc = RedondearPar3(a * -0.2733 + 41.035 - 3.3);
    const double fdn = a * 0.3082 + 26.866 + 3.72;
    const double fda = pc * pc * -0.0742 + pc * 0.8917 + 32.995;
    const double k = pc * 0.1724613 + fda * -0.1255499 + 5.047594;
    const double s = pc * -2.129859 + fdn * -1.891161 + fda * -0.0068728 + k * 0.0404106 + 138.611;
    const double mn = fdn * -3791.866 + pc * -4312.378 + fda * -4.460401 + k * 140.088 + s * -605.0575 + 277676.1;
    const double p =
        fdn * 4.614769 + pc * 5.222629 + fda * 0.0076719 + s * 0.4273812 + mn * 0.0006189 - 337.8422 + 0.05;
    const double fe = fdn * 11008.94 + pc * 12545.53 + fda * 13.35731 + k * -424.5138 + s * 540.472 + mn * 4.639757
        + p * 1228.535 - 806564.4 + 17;
    const double cu =
        fdn * 156.2262 + pc * 163.2403 + fda * 10.64045 + k * 79.23085 + s * 18.15547 + mn * 0.0415153 - 11858.52;
    const double ca = pc * 26.16059 + fdn * 23.40839 + fda * 0.2921685 + k * 1.977762 + s * 1.942678
        + mn * 0.0043322 + p * -5.185382 - 1723.328 - 0.02;
    const double b = fdn * -59.54328 + pc * -66.4423 + fda * -1.394972 + k * -7.345719 + mn * -0.0552359
        + s * -4.774022 + p * 7.931236 + ca * 35.45951 + 4405.794 + 0.48;
    const double mg = pc * -2.989439 + fdn * -2.641493 + fda * 0.03338153 + k * 0.3688799 + s * -4.51184
        + p * 5.22106 + mn * 0.0139422 + ca * -0.3188986 + fe * -0.0171833 + cu * 0.4765137 + 189.5067 + 0.01;
    const double zn = fdn * 136.0823 + fda * 119.0426 + k * 871.6496 + s * 431.0464 + mn * 0.1153811
        + fe * 0.2587867 + cu * 2.753057 + ca * -102.0712 - 14704.21 - 7;
    e.proteina = pc;
    e.fdn = fdn;
    e.fda = fda;
    e.minerales = {k, p, mg, ca, cu, fe, zn, mn, b, s};
    return e;
}

// Protein and fibres come out as in GraficaDron::EstimarNutrientes, and the minerals follow in a
// chain of their own, mg before p and s last. With a = 100, protein 13.705 and FDN 57.686 give K
// of about 2.75, in the band "K 2.74 - 3.16". Moving a line above one it reads from breaks the
// chain.
Estimacion EstimarV3(double a)
{
    Estimacion e;
    const double fdn = 0.3082 * a + 26.866;
    const double fda = -0.0614 * fdn * fdn + 8.1113 * fdn - 232.3;
    const double pc = RedondearPar3(-0.2733 * a + 41.035);
    const double k = 0.3006477 * pc + 0.152132 * fdn - 10.14633;
    const double mg = -0.0092123 * fdn - 0.0088496 * pc + 0.0588541 * k + 0.0048962 * fda + 0.5960206;
    const double p = 0.0153212 * pc + 0.000768 * fdn + 1.779024 * mg + 0.0082221 * fda - 0.6189494;
    const double ca = 1.398969 * p - 0.0019088 * pc - 0.2546743 * k + 4.293147 * mg - 0.3298346;
    const double cu = 6.313929 * ca + 0.4172114 * pc + 0.1974851 * fdn - 12.87214;
    const double fe = 37.09751 * cu + 10.69648 * ca - 4.804135 * fda + 9.643525 * fdn - 73.49216 * k + 136.9589 * p
        - 430.7898 - 39;
    const double zn = -0.639087 * pc - 0.7048152 * fdn + 0.8415916 * fda - 41.00616 * ca + 4.791242 * cu + 49.39528 + 1;
    const double mn = 0.7365494 * pc + 0.5520342 * fdn - 1.251975 * fda + 0.1240765 * fe - 3.418943 * cu
        + 1.055703 * zn - 3.051282 * k + 9.130424;
    const double b = 0.0774625 * pc - 0.1474231 * fdn + 0.633156 * fda + 0.0015092 * fe + 2.74843 * cu
        - 0.6862191 * zn - 2.431764 * k + 14.29936 + 0.72;
    const double s = -0.0001619 * pc + 0.0477765 * cu + 0.282625 * ca + 0.0280878 * p - 0.0158886 * k + 0.0003078 * fe
        - 0.0133767 * zn - 0.0221796 * b + 0.0020951 * mn + 0.00724 * fda - 0.5769391 * mg - 0.0073172 * fdn
        + 0.6869706 - 0.01;
    e.proteina = pc;
    e.fdn = fdn;
    e.fda = fda;
    e.minerales = {k, p, mg, ca, cu, fe, zn, mn, b, s};
    return e;
}

// Bands run from the highest values down, and a value on a limit falls to the lower band, the
// reverse of BandaAforo: in version 4, K 4.6 is class 3 but K 4.5 is class 4.
int BandaMineral(Tipo tipo, int mineral, double v)
{
    const TablaBandas& b = Bandas(tipo, mineral);
    for (int k = 0; k < 7; ++k)
        if (v > b.limites[k])
            return kPrimeraBanda + k;
    return kPrimeraBanda + 7;
}

double Redondear(double valor, int decimales)
{
    // Through the decimal text, so 1.275 goes up as the pattern shows it.
    const double escala = std::pow(10.0, decimales);
    // 1.275 × 100 is held as slightly less than 127.5; the six-decimal text restores 127.500000,
    // which rounds to 128 and gives 1.28. Negative halves go away from zero too.
    return std::round(QString::number(valor * escala, 'f', 6).toDouble()) / escala;
}

// Writes up to `decimales` decimals without trailing zeros. `cero` keeps the 0 before the point
// and `punto` keeps the point when no decimals are left. With two decimals, 12 reads "12." when
// both are set, 0.5 reads ".5" without `cero`, and 0 reads "." with only `punto`.
QString Formato(double valor, int decimales, bool cero, bool punto)
{
    const double r = Redondear(valor, decimales);
    QString texto = QString::number(std::fabs(r), 'f', decimales);
    if (decimales > 0) {
        while (texto.endsWith(QLatin1Char('0')))
            texto.chop(1);
        if (texto.endsWith(QLatin1Char('.')) && !punto)
            texto.chop(1);
    } else if (punto) {
        texto += QLatin1Char('.');
    }
    if (!cero && texto.startsWith(QLatin1String("0")) && texto.size() > 1 && texto[1] == QLatin1Char('.'))
        texto.remove(0, 1);
    // The sign comes from the rounded value, so -0.001 at two decimals shows no minus.
    if (r < 0)
        texto.prepend(QLatin1Char('-'));
    return texto;
}

QString TextoMedia(Tipo tipo, int mineral, double media)
{
    // Iron, zinc and manganese are shown whole, and boron too in version 3. The rest keep up to
    // two decimals and their point, so a mean of 3 reads "3.".
    const bool entero = mineral == 5 || mineral == 6 || mineral == 7 || (mineral == 8 && tipo == Tipo::MineralV3);
    return entero ? Formato(media, 0, true, false) : Formato(media, 2, true, true);
}

namespace {

// Fifteen significant digits hide the binary tail of a rounded value, so 0.26 reads "0.26" without
// padding.
QString TextoPlano(double v) { return QString::number(v, 'g', 15); }

// Writes the figures of one painted range into c, and a message into p when an input or the energy
// prevents the result. Each return leaves the fields after it as the caller handed them in, so the
// order of the steps decides what still gets refreshed.
void Resumir(Tipo tipo, const Entradas& e, int n, double sumaRojo, const std::array<double, kMinerales>& sumas,
             std::int64_t celdas, Cifras& c, Pintura& p)
{
    if (tipo == Tipo::Aforo) {
        // `celdas` counts the whole rectangle, undrawn cells included: 50 vegetation cells out of
        // 200 read "25.".
        const double cobertura = celdas > 0 ? static_cast<double>(n) / static_cast<double>(celdas) : 0;
        c.lblCobertura = Formato(cobertura * 100, 0, true, true);
        // Without vegetation the energy and fibres stay as c brought them, and the labels and the
        // energy test below use those values. The fibre offsets, 28.866 and 235.43, belong to this
        // chart and differ from those of EstimarNutrientes.
        if (n > 0) {
            const double r = sumaRojo / n;
            c.energia = RedondearPar3(8.136 - 0.0339 * r);
            c.fdn = 28.866 + 0.3082 * r;
            c.fda = -0.0614 * c.fdn * c.fdn + 8.1113 * c.fdn - 235.43;
        }
        c.lblFDN = Formato(c.fdn, 2, false, true);
        c.lblFDA = Formato(c.fda, 2, false, true);
        // Tested only after the coverage and fibre labels, which need neither input and so are
        // shown even when these are missing.
        if (!e.energiaBase || !e.materiaSeca) {
            p.aviso = QStringLiteral("La energía de la línea base y la materia seca deben ser números.");
            return;
        }
        if (*e.materiaSeca == 0) {
            c.aforo = 0;
            c.lblAforo.clear();
            p.aviso = QStringLiteral("La materia seca no puede ser 0.");
            return;
        }
        if (c.energia == 0) {
            p.aviso = QStringLiteral("El rango no tiene vegetación.");
            return;
        }
        // Works from the mean energy of the range, not from a mean of the cells' values. With
        // energy 4.746, baseline 4.5 and dry matter 20 it is 0.246 / 0.9492, kept as 0.26.
        c.aforo = Redondear((c.energia - *e.energiaBase) / (*e.materiaSeca * c.energia / 100), 2);
        if (c.aforo == 0)
            c.aforo = 0;  // no negative zero
        c.lblAforo = TextoPlano(c.aforo);
        return;
    }
    if (tipo == Tipo::CO2) {
        if (n > 0)
            c.energia = RedondearPar3(8.136 - 0.0339 * (sumaRojo / n));
        if (!e.energiaBase) {
            p.aviso = QStringLiteral("La energía de la línea base debe ser un número.");
            return;
        }
        if (c.energia == 0) {
            p.aviso = QStringLiteral("El rango no tiene vegetación.");
            return;
        }
        // The carbon uses the proportion already rounded to three decimals: energy 4.746 over a
        // baseline of 4.5 gives 0.052, then 0.078.
        c.proporcion = Redondear((c.energia - *e.energiaBase) / c.energia, 3);
        c.carbono = Redondear(c.proporcion * 0.41 * 3.67, 3);
        // Turns a negative zero into plain zero, as the carbon needs below so that its label does
        // not read "-0".
        if (c.proporcion == 0)
            c.proporcion = 0;
        if (c.carbono == 0)
            c.carbono = 0;
        c.lblCO2 = TextoPlano(c.carbono);
        return;
    }
    if (n == 0)
        return;  // the labels keep the means of an earlier range
    for (int m = 0; m < kMinerales; ++m)
        c.lblMinerales[static_cast<std::size_t>(m)] = TextoMedia(tipo, m, sumas[static_cast<std::size_t>(m)] / n);
}

}  // namespace

// Bounds are inclusive and count from 1. `c` carries figures in and out: pass the same one to keep
// earlier values, or a fresh one to start clean.
Pintura Pintar(Tipo tipo, const RejillaDron& rejilla, int x1, int x2, int y1, int y2, const Entradas& e,
               Cifras& c)
{
    Pintura p;
    p.puntos.resize(static_cast<std::size_t>(PerfilDe(tipo).clases));
    double sumaRojo = 0;
    std::array<double, kMinerales> sumas{};
    const bool aforoValido = e.energiaBase && e.materiaSeca && *e.materiaSeca != 0;
    for (int x = x1; x <= x2; ++x) {
        for (int y = y1; y <= y2; ++y) {
            // Unlike GraficaDron::PintarCeldas, nothing is clipped: the first cell outside the
            // grid ends the walk. The points gathered so far stay in p, but Resumir is not
            // reached, so the labels in c are not updated.
            if (x < 1 || y < 1 || x > rejilla.Columnas() || y > rejilla.Filas()) {
                p.completa = false;
                p.aviso = QStringLiteral("La selección sale de la rejilla de la foto.");
                return p;
            }
            const CeldaDron& celda = rejilla.Celda(x, y);
            int clase = ClaseBase(celda, e.modulador);
            if (clase == kSinPunto)
                continue;
            // The vegetation mark is not a place in `puntos`; each branch must turn it into a band
            // or skip the cell. Cells are summed and counted before the inputs are tested, so
            // coverage and mean energy come out even when no band can be told.
            if (clase == kVegetacion) {
                const double r = celda.RojoAjustado;
                if (tipo == Tipo::Aforo) {
                    sumaRojo += r;
                    ++p.vegetacion;
                    if (!aforoValido)
                        continue;  // no band can be told: the cell stays unpainted
                    clase = BandaAforo(AforoCelda(r, *e.energiaBase, *e.materiaSeca));
                } else if (tipo == Tipo::CO2) {
                    sumaRojo += r;
                    ++p.vegetacion;
                    if (!e.energiaBase)
                        continue;
                    clase = BandaCarbono(CarbonoCelda(r, *e.energiaBase));
                } else {
                    // Ends up holding the estimate of the last vegetation cell walked, column by
                    // column, not a mean. The means come from the sums, one estimate per cell,
                    // because the squared term in FDA would make an estimate from the mean red
                    // differ.
                    c.ultima = tipo == Tipo::MineralV3 ? EstimarV3(r) : EstimarV4(r);
                    for (int m = 0; m < kMinerales; ++m)
                        sumas[static_cast<std::size_t>(m)] += c.ultima.minerales[static_cast<std::size_t>(m)];
                    ++p.vegetacion;
                    if (e.mineral < 0 || e.mineral >= kMinerales)
                        continue;
                    clase = BandaMineral(tipo, e.mineral, c.ultima.minerales[static_cast<std::size_t>(e.mineral)]);
                }
            }
            p.puntos[static_cast<std::size_t>(clase)].push_back({x, y});
        }
    }
    // Widened before the multiplication so that a large rectangle cannot overflow an int.
    const std::int64_t celdas = static_cast<std::int64_t>(x2 - x1 + 1) * (y2 - y1 + 1);
    Resumir(tipo, e, p.vegetacion, sumaRojo, sumas, celdas, c, p);
    return p;
}

// Lists the bands first, then soil and inert; sky is left out. `clases` needs a name for every
// class of the profile, while a class missing from `puntos`, as in a Pintura never painted, counts
// as 0.
std::vector<std::pair<QString, double>> Espectro(Tipo tipo, const std::vector<QString>& clases, const Pintura& p,
                                                 int celdasX, int celdasY)
{
    std::vector<std::pair<QString, double>> filas;
    const int ultima = PerfilDe(tipo).clases - 1;
    const auto agregar = [&](int k) {
        const auto cuenta = k < static_cast<int>(p.puntos.size()) ? p.puntos[static_cast<std::size_t>(k)].size() : 0;
        filas.emplace_back(clases[static_cast<std::size_t>(k)],
                           basDrones::CalcularProporcion(static_cast<std::int64_t>(cuenta), celdasY, celdasX));
    };
    for (int k = kPrimeraBanda; k <= ultima; ++k)
        agregar(k);
    agregar(kSuelo);
    agregar(kInertes);
    return filas;
}

// Moves the baseline by 0.001 at a time, up while the value is positive and down while it is
// negative, until valorCon returns 0. With mean energy 4.746, dry matter 20 and a start of 4.5,
// the forage first rounds to 0 at 4.742, after 242 steps. `limite` bounds the walk when zero is
// never met.
Calibracion Calibrar(double e0, const std::function<std::optional<double>(double)>& valorCon, int limite)
{
    Calibracion r;
    r.energiaBase = e0;
    std::optional<double> v = valorCon(e0);
    if (!v) {
        r.fin = Calibracion::Fallo;
        return r;
    }
    while (*v != 0) {
        if (r.pasos >= limite) {
            r.fin = Calibracion::Limite;
            return r;
        }
        // Rounding each step stops binary error from building up over hundreds of additions.
        const double siguiente = Redondear(r.energiaBase + (*v > 0 ? 0.001 : -0.001), 3);
        const std::optional<double> w = valorCon(siguiente);
        ++r.pasos;
        // The baseline reported is the one that failed, and the failed attempt counts as a step.
        if (!w) {
            r.energiaBase = siguiente;
            r.fin = Calibracion::Fallo;
            return r;
        }
        // When the earlier baseline is kept, valorCon runs once more with it, so that its last run
        // matches the baseline returned. That extra run is not counted, and a tie also keeps the
        // earlier one.
        if (*w != 0 && ((*w > 0) != (*v > 0))) {
            // Jumped over 0: the baseline nearer to it stays.
            if (std::fabs(*v) <= std::fabs(*w))
                valorCon(r.energiaBase);
            else
                r.energiaBase = siguiente;
            r.fin = Calibracion::CambioSigno;
            return r;
        }
        r.energiaBase = siguiente;
        v = w;
    }
    r.fin = Calibracion::Cero;
    return r;
}

}  // namespace MapaDron
