// Every simulator page reads its boxes as the program's number reader does:
// the same figures typed with a decimal comma ("10,5", "1.234,5") and with a
// point give the same page, printed in the page's own patterns.

#include "simulators/HuellaCO2.h"
#include "simulators/PraderaDron.h"
#include "simulators/RacionSimulador.h"
#include "simulators/basSimuladores.h"
#include "simulators/basSimuladores2.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One box with its text in both spellings. Feed names and whole numbers carry the same text twice,
// so only the rows whose texts differ put the reader to the test.
struct Cifra {
    QString id, punto, coma;
};

// An empty vistos holds the page only to equal results in both runs and to at least one result. A
// listed pair pins the value itself, so a reader that got both spellings wrong in the same way
// would still be caught there.
struct Pagina {
    const char* tipo;
    std::vector<Cifra> cifras;
    // Figures the point and the comma must both give.
    std::vector<std::pair<QString, QString>> vistos;
};

// The kind's page with the boxes typed in one of the two ways, recomputed.
PaginaModelo Calculada(const Pagina& p, bool coma)
{
    const QString tipo = QString::fromLatin1(p.tipo);
    PaginaModelo m;
    // Each id of the kind goes in first with an empty text, so boxes nobody types are present too.
    // The flag is true for ids starting with txt or hdn and false for the rest.
    for (const QString& id : basSimuladores::IdsDelTipo(tipo))
        m.poner(id, id.startsWith(u"txt"_s) || id.startsWith(u"hdn"_s), QString());
    // Has to follow the blank fill above, which would otherwise wipe the typed figures.
    for (const Cifra& c : p.cifras)
        m.poner(c.id, true, coma ? c.coma : c.punto);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function returning the model. A page that did not run is reported here and still compared
    // by the caller.
    EXPECT_TRUE(basSimuladores::Recalcular(tipo, m, QString()).corrido) << p.tipo;
    return m;
}

TEST(ComaDecimalSimulador, CadaPaginaLeeLaComaComoElPunto)
{
    // Only the second feed has kilos typed. On the grazing milk page it gives 0.5 kg at 90 % = 450
    // g of dry matter; the total is 1,675 g, which leaves 1,225 g for the first feed. At 10.5
    // MJ/kg that is 12.8625, shown as 12.86.
    const std::vector<Cifra> racionLeche = {
        {u"txtPesoAnimal"_s, u"55"_s, u"55"_s},        {u"txtLts"_s, u"2.5"_s, u"2,5"_s},
        {u"txtPorGrasa"_s, u"4.5"_s, u"4,5"_s},        {u"txtPorProteina"_s, u"3.5"_s, u"3,5"_s},
        {u"txtDiasLactancia"_s, u"70"_s, u"70"_s},     {u"txtAlimento[0]"_s, u"Pasto"_s, u"Pasto"_s},
        {u"txtMs[0]"_s, u"18.5"_s, u"18,5"_s},         {u"txtPc[0]"_s, u"20"_s, u"20"_s},
        {u"txtEnergia[0]"_s, u"10.5"_s, u"10,5"_s},    {u"txtAlimento[1]"_s, u"Heno"_s, u"Heno"_s},
        {u"txtKgAlimento[1]"_s, u"0.5"_s, u"0,5"_s},   {u"txtMs[1]"_s, u"90"_s, u"90"_s},
        {u"txtPc[1]"_s, u"10.25"_s, u"10,25"_s},       {u"txtEnergia[1]"_s, u"7.5"_s, u"7,5"_s}};
    // The meat rations are typed with the whole milk list, litres included, plus a daily gain.
    std::vector<Cifra> racionCarne = racionLeche;
    racionCarne.push_back({u"txtKgsGDP"_s, u"0.2"_s, u"0,2"_s});
    const std::vector<Cifra> minerales = {
        {u"txtAlimento[0]"_s, u"Pasto"_s, u"Pasto"_s}, {u"txtMs[0]"_s, u"18.5"_s, u"18,5"_s},
        {u"txtCa[0]"_s, u"0.5"_s, u"0,5"_s},           {u"txtAlimento[1]"_s, u"Avena"_s, u"Avena"_s},
        {u"txtKgAlimento[1]"_s, u"0.5"_s, u"0,5"_s},   {u"txtMs[1]"_s, u"90"_s, u"90"_s},
        {u"txtCa[1]"_s, u"0.8"_s, u"0,8"_s},           {u"txtCoefAbsorcionCa"_s, u"0.35"_s, u"0,35"_s}};
    // The first list comes in by value, so the shared minerals stay unchanged and each of the two
    // mineral pages extends its own copy.
    auto mas = [](std::vector<Cifra> a, const std::vector<Cifra>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Typed alike on the three CO2 sheets, so it mixes milk, calf and gain figures.
    const std::vector<Cifra> hoja = {
        {u"txtKgsCO2AnoArboles"_s, u"5000"_s, u"5000"_s}, {u"txtKgCO2M2"_s, u"0.3"_s, u"0,3"_s},
        {u"txtAreaHectareas"_s, u"20.5"_s, u"20,5"_s},    {u"txtPorcentajeSuplemento"_s, u"10"_s, u"10"_s},
        {u"txtPorcentajePC"_s, u"12.5"_s, u"12,5"_s},     {u"txtPesoVacaKg"_s, u"450"_s, u"450"_s},
        {u"txtGDPCria"_s, u"0.8"_s, u"0,8"_s},            {u"txtDiasPastoreo"_s, u"30"_s, u"30"_s},
        {u"txtDiasRecuperacion"_s, u"35"_s, u"35"_s},     {u"txtAno"_s, u"365"_s, u"365"_s},
        {u"txtM2"_s, u"10000"_s, u"10000"_s},             {u"txtProduccionLecheLt"_s, u"1.5"_s, u"1,5"_s},
        {u"txtPorcentajeVacasProduccion"_s, u"60"_s, u"60"_s}, {u"txtCriaHembrasAno"_s, u"1.5"_s, u"1,5"_s},
        {u"txtPesoPromedioCria"_s, u"15"_s, u"15"_s}};

    // The dates of the milk page pair two spellings of one day, with and without separators,
    // instead of a decimal. Weaning weight is 3.5 kg + 60 days at 200 g = 15.5. For the CO2 page
    // 365 / (4 + 28) = 11.40625 is rounded to 11.41 before it is used: 1.2 × 10000 × 11.41 =
    // 136920, where the unrounded cycles would give 136875.
    const Pagina paginas[] = {
        {basSimuladores::kProdLeche,
         {{u"txtArbolFechaInicial"_s, u"1/3/2024"_s, u"01032024"_s}, {u"txtArbolFechaFinal"_s, u"1/3/2025"_s, u"01/03/2025"_s},
          {u"txtInterparto"_s, u"365"_s, u"365"_s}, {u"txtDiasSecos"_s, u"65.5"_s, u"65,5"_s},
          {u"txtInventarioPromedioVacas1"_s, u"200"_s, u"200"_s}, {u"txtPromocionA150Dias"_s, u"2.5"_s, u"2,5"_s},
          {u"txtDiasEnProduccion"_s, u"240"_s, u"240"_s}},
         {{u"lblPromLtsVacaAno"_s, u"1.9"_s}}},
        {basSimuladores::kProdCarne,
         {{u"txtNacidosVivosPorParto"_s, u"1.5"_s, u"1,5"_s}, {u"txtMortalidadPredestete"_s, u"5.5"_s, u"5,5"_s},
          {u"txtPartosHembraPorAno"_s, u"1.2"_s, u"1,2"_s}, {u"txtAnosHembraAcumulados"_s, u"100"_s, u"100"_s},
          {u"txtGananciaDiaria"_s, u"200"_s, u"200"_s}, {u"txtEdadDestete"_s, u"60"_s, u"60"_s},
          {u"txtPesoNacimiento"_s, u"3.5"_s, u"3,5"_s}},
         {{u"lblPesoDestete"_s, u"15.5"_s}}},
        {basSimuladores::kReproduccion,
         {{u"txtIntervaloPartoServicio"_s, u"60"_s, u"60"_s}, {u"txtIntervaloServicioConcepcion"_s, u"25.5"_s, u"25,5"_s},
          {u"txtPartosVacasGestación"_s, u"150"_s, u"150"_s}, {u"txtTasaDescarte"_s, u"20.5"_s, u"20,5"_s},
          {u"txtAnosVaca"_s, u"100"_s, u"100"_s}, {u"txtEdadConcepcionNovillas"_s, u"10.5"_s, u"10,5"_s},
          {u"txtEdadAptaNovillas"_s, u"8"_s, u"8"_s}, {u"txtPartosNovillasGestacion"_s, u"150"_s, u"150"_s},
          {u"txtAnosNovilla"_s, u"30"_s, u"30"_s}},
         {}},
        {basSimuladores::kCapCarga,
         {{u"txtDiasPastoreo"_s, u"5"_s, u"5"_s}, {u"txtDiasRecuperacion"_s, u"40"_s, u"40"_s},
          {u"txtArea"_s, u"10000"_s, u"10000"_s}, {u"txtAforoMetro"_s, u"2.5"_s, u"2,5"_s},
          {u"txtPerdidaPastoreo"_s, u"10.5"_s, u"10,5"_s}, {u"txtPesoAnimal"_s, u"45"_s, u"45"_s},
          {u"txtProduccionAnimal"_s, u"2.5"_s, u"2,5"_s}, {u"txtMateriaSeca"_s, u"20"_s, u"20"_s},
          {u"txtSuplementacion"_s, u"10"_s, u"10"_s}},
         {}},
        // 1,2 kg a square metre over 10000 m² and 11.41 cycles a year.
        {basSimuladores::kCaptacionCO2,
         {{u"txtDiasPastoreo"_s, u"4"_s, u"4"_s}, {u"txtDiasRecuperacion"_s, u"28"_s, u"28"_s},
          {u"txtArea"_s, u"10000"_s, u"10000"_s}, {u"txtKgCO2"_s, u"1.2"_s, u"1,2"_s}},
         {{u"lblCiclosAno"_s, u"11.41"_s}, {u"lblCO2Producido"_s, u"136920"_s}}},
        {basSimuladores::kCeba,
         {{u"txtArea"_s, u"10"_s, u"10"_s}, {u"txtCapacidadCarga"_s, u"5.5"_s, u"5,5"_s},
          {u"txtMortalidad"_s, u"2"_s, u"2"_s}, {u"txtPesoInicialReal"_s, u"20"_s, u"20"_s},
          {u"txtPesoFinalDeseado"_s, u"40"_s, u"40"_s}, {u"txtGananciaDiariaPeso"_s, u"200"_s, u"200"_s},
          {u"txtTiempoMuertoCiclo"_s, u"10"_s, u"10"_s}, {u"txtValorKgCompra"_s, u"5.25"_s, u"5,25"_s},
          {u"txtValorKgVenta"_s, u"6"_s, u"6"_s}, {u"txtCostoVariableNovillo"_s, u"30"_s, u"30"_s},
          {u"txtCostosFijosAsignables"_s, u"1000"_s, u"1000"_s}, {u"txtCostosFijos"_s, u"1234.5"_s, u"1.234,5"_s}},
         {}},
        {basSimuladores::kPoblacion,
         {{u"txtLactantesInvActual"_s, u"9"_s, u"9"_s}, {u"txtVacaInvActual"_s, u"100"_s, u"100"_s},
          {u"txtTD"_s, u"20.5"_s, u"20,5"_s}},
         {}},
        // Lechería Cabras: the walk's 2,5 l and 10,5 MJ/kg.
        {RacionSimulador::kLechePastoreo, racionLeche,
         {{u"lblMsGrTotal"_s, u"1,675."_s}, {u"lblMsGr[0]"_s, u"1,225."_s}, {u"lblEnergiaGr[0]"_s, u"12.86"_s}}},
        {RacionSimulador::kLecheEstabulado, racionLeche, {}},
        {RacionSimulador::kCarnePastoreo, racionCarne, {}},
        {RacionSimulador::kCarneEstabulado, racionCarne, {}},
        {basSimuladores2::kMineralesLeche,
         mas(minerales, {{u"txtPesoVaca"_s, u"60.5"_s, u"60,5"_s}, {u"txtLitros"_s, u"2.5"_s, u"2,5"_s}}), {}},
        {basSimuladores2::kMineralesCarne,
         mas(minerales, {{u"txtPesoAnimal"_s, u"40.5"_s, u"40,5"_s}, {u"txtGDP"_s, u"0.2"_s, u"0,2"_s}}), {}},
        {HuellaCO2::kCarne, hoja, {}},
        {HuellaCO2::kLeche, hoja, {}},
        {HuellaCO2::kDobleProposito, hoja, {}},
    };
    for (const Pagina& p : paginas) {
        // Names the page in failures raised inside Calculada as well as in this loop.
        SCOPED_TRACE(p.tipo);
        const PaginaModelo punto = Calculada(p, false);
        const PaginaModelo coma = Calculada(p, true);
        int resultados = 0;
        for (const QString& id : basSimuladores::IdsDelTipo(QString::fromLatin1(p.tipo))) {
            // Typed boxes are left out because their texts differ on purpose, "2.5" against "2,5".
            // All other ids of the kind must match, also those the page left empty.
            const bool tecleada = std::any_of(p.cifras.begin(), p.cifras.end(), [&](const Cifra& c) { return c.id == id; });
            if (tecleada)
                continue;
            EXPECT_EQ(coma.texto(id), punto.texto(id)) << id.toStdString();
            resultados += !punto.texto(id).isEmpty();
        }
        // Two pages that computed nothing would agree on each id, so at least one untyped id must
        // hold a text.
        EXPECT_GT(resultados, 0);
        // The comma run alone is checked, since the loop above already held the point run to the
        // same texts.
        for (const auto& [id, texto] : p.vistos)
            EXPECT_EQ(coma.texto(id), texto) << id.toStdString();
    }
}

// A figure the page wrote with its thousands groups ("1,234.5", the drone's
// CO2 handed to a page) reads back whole, as does a box's text with a unit.
TEST(ComaDecimalSimulador, LasCifrasAgrupadasSeLeenEnteras)
{
    PaginaModelo m;
    for (const QString& id : basSimuladores::IdsDelTipo(QString::fromLatin1(basSimuladores::kCaptacionCO2)))
        m.poner(id, id.startsWith(u"txt"_s) || id.startsWith(u"hdn"_s), QString());
    m.poner(u"txtDiasPastoreo"_s, true, u"4"_s);
    m.poner(u"txtDiasRecuperacion"_s, true, u"28"_s);
    m.poner(u"txtArea"_s, true, u"1"_s);
    // The accessor gives a reference, so an assignment leaves the figure pending. It must be set
    // before the recalculation, and txtKgCO2 is left empty to receive it.
    PraderaDron::KgCO2Mt2Pendiente() = 1234.5;
    basSimuladores::Recalcular(QString::fromLatin1(basSimuladores::kCaptacionCO2), m, QString());
    EXPECT_EQ(m.texto(u"txtKgCO2"_s), u"1,234.5");
    // The box now shows "1,234.5" and the result has to come from 1234.5: × 1 m² × 11.41 cycles =
    // 14085.645. Taking that comma for a decimal one would give a figure about a thousand times
    // smaller.
    EXPECT_EQ(m.texto(u"lblCO2Producido"_s), u"14085.645");

    // No page is recalculated from here on; numero is asked directly. It drops a trailing unit,
    // takes the comma of "4,375." as a thousands group, and gives 0 for a text without digits.
    PaginaModelo c;
    c.poner(u"txtA"_s, true, u"12.5kg"_s);
    c.poner(u"txtB"_s, true, u"4,375."_s);
    c.poner(u"txtC"_s, true, u"abc"_s);
    c.poner(u"txtD"_s, true, u"-1.234,5"_s);
    EXPECT_DOUBLE_EQ(c.numero(u"txtA"_s), 12.5);
    EXPECT_DOUBLE_EQ(c.numero(u"txtB"_s), 4375);
    EXPECT_DOUBLE_EQ(c.numero(u"txtC"_s), 0);
    // With both marks present the last one is the decimal: the point groups, the comma separates,
    // and the sign is kept.
    EXPECT_DOUBLE_EQ(c.numero(u"txtD"_s), -1234.5);
}

}  // namespace
