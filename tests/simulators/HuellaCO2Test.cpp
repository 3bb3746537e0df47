// The herd CO2 balance sheets on the page model of a fresh sheet: the
// worked examples, the guards, the read-back of shown texts and the drone's
// figure, one table of cases per sheet.

#include "simulators/HuellaCO2.h"
#include "simulators/PaginasHuellaCO2.h"
#include "simulators/PraderaDron.h"
#include "simulators/basSimuladores.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

using Textos = std::map<QString, QString>;

// A sheet as written: every box empty but the days of a year and the square
// metres of a hectare.
PaginaModelo Hoja(const char* tipo)
{
    PaginaModelo m;
    // The starting texts count in the results: kLeche and kDoble type neither txtAno nor txtM2, so
    // their 365 / 45 = 8.111 cycles and 0.3 × 10000 × 8.111 = 24333 kg per hectare rest on the 365
    // and 10000 put in here.
    for (const auto& c : PaginasHuellaCO2::Cajas(QString::fromLatin1(tipo)))
        m.poner(c.id, true, c.inicial);
    // The hidden box starts empty; the drone test writes it and reads it back.
    m.poner(u"hdnKgCO2Mt2"_s, true, QString());
    return m;
}

// Works on a copy of base, so the shared inputs survive from case to case. Assigning through the
// index replaces a text that is already there, which a map insert would not do.
Textos Con(Textos base, const Textos& mas)
{
    for (const auto& [k, v] : mas)
        base[k] = v;
    return base;
}

// Only the boxes named in esperado are compared; a result that a case does not list goes
// unchecked.
struct Caso {
    const char* nombre;
    Textos entradas;
    Textos esperado;
};

// Recomputed through the recalculation's dispatch, as the page events do.
void Correr(const char* tipo, const Caso& c, int veces = 1)
{
    PaginaModelo m = Hoja(tipo);
    for (const auto& [id, texto] : c.entradas)
        m.escribir(id, texto);
    // Further rounds run on the same model, so they start from the texts the previous round wrote.
    // The expected texts must hold after each round, which shows that a result read back does not
    // drift.
    for (int i = 0; i < veces; ++i) {
        const auto d = basSimuladores::Recalcular(QString::fromLatin1(tipo), m, QString());
        // A fatal failure leaves Correr only; the calling test goes on with its next case.
        ASSERT_TRUE(d.corrido) << c.nombre;
        for (const auto& [id, texto] : c.esperado)
            EXPECT_EQ(m.texto(id).toStdString(), texto.toStdString()) << c.nombre << " #" << i << ": " << id.toStdString();
    }
}

// Inputs of the meat sheet. Inside this file the bare name means these texts, while
// HuellaCO2::kCarne is the code of the sheet.
const Textos kCarne = {{u"txtKgCO2M2"_s, u"0.3"_s},         {u"txtDiasPastoreo"_s, u"30"_s},
                       {u"txtDiasRecuperacion"_s, u"35"_s}, {u"txtAno"_s, u"365"_s},
                       {u"txtM2"_s, u"10000"_s},            {u"txtAreaHectareas"_s, u"20"_s},
                       {u"txtPesoVacaKg"_s, u"450"_s},      {u"txtGDPCria"_s, u"0.8"_s},
                       {u"txtPorcentajeSuplemento"_s, u"10"_s}, {u"txtPorcentajePC"_s, u"12"_s},
                       {u"txtKgsCO2AnoArboles"_s, u"5000"_s}};

// Traced: 30 + 35 = 65 days, 365 / 65 = 5.615 cycles, 0.3 × 10000 × 5.615 = 16845 kg a hectare, ×
// 20 = 336900. Animals are 2.97 × 20 = 59.4, gaining 47.52 kg a day and 17345 a year. The total
// adds the emissions and takes off the trees: 336900 + 33118 + 2431 + 753 - 5000 = 368202, and
// over 17345 kg that is 21.23.
const Textos kCarneEjemplo = {
    {u"txtRotacion"_s, u"65.0"_s},       {u"txtNCA"_s, u"5.615"_s},          {u"txtKgCO2HAAno"_s, u"16845"_s},
    {u"txtKgCO2Ano"_s, u"336900"_s},     {u"txtVacasHectarea"_s, u"2.97"_s}, {u"txtNoVacas"_s, u"59.4"_s},
    {u"txtKgDia"_s, u"47.52"_s},         {u"txtKgAno"_s, u"17345"_s},        {u"txtCO2eqMetano"_s, u"33118"_s},
    {u"txtCO2eqN20"_s, u"2431"_s},       {u"txtKgCO2SupAno"_s, u"753"_s},    {u"txtKgCO2AnoTotal"_s, u"368202"_s},
    {u"txtKgCO2KgCarne"_s, u"21.23"_s}};

TEST(HuellaCO2Carne, CasosDeLaHoja)
{
    // Zero prints in the pattern of its own box, so the new sheet shows ".0", "0.00", "." or
    // nothing. With no animals the total is 336900 + 7535 - 5000 = 339435, and there are no kilos
    // to divide it by. Without protein the nitrogen figure turns negative and is still added:
    // 336900 + 33118 - 430 + 753 - 5000 = 365341.
    const Caso casos[] = {
        {"ejemplo", kCarne, kCarneEjemplo},
        {"hoja nueva", {},
         {{u"txtRotacion"_s, u".0"_s}, {u"txtNCA"_s, u"0.00"_s}, {u"txtKgCO2HAAno"_s, u""_s},
          {u"txtKgCO2Ano"_s, u""_s}, {u"txtVacasHectarea"_s, u""_s}, {u"txtNoVacas"_s, u"."_s},
          {u"txtKgDia"_s, u"0.0"_s}, {u"txtKgAno"_s, u""_s}, {u"txtCO2eqMetano"_s, u""_s}, {u"txtCO2eqN20"_s, u""_s},
          {u"txtKgCO2SupAno"_s, u""_s}, {u"txtKgCO2AnoTotal"_s, u""_s}, {u"txtKgCO2KgCarne"_s, u""_s}}},
        // A decimal comma reads as the point does.
        {"coma decimal", Con(kCarne, {{u"txtKgCO2M2"_s, u"0,3"_s}}), kCarneEjemplo},
        // The whole ration supplemented: no pasture intake, no animals.
        {"suplemento 100", Con(kCarne, {{u"txtPorcentajeSuplemento"_s, u"100"_s}}),
         {{u"txtVacasHectarea"_s, u""_s}, {u"txtNoVacas"_s, u"."_s}, {u"txtKgCO2SupAno"_s, u"7535"_s},
          {u"txtKgCO2AnoTotal"_s, u"339435"_s}, {u"txtKgCO2KgCarne"_s, u""_s}}},
        // More protein leaves in the gain than is fed.
        {"sin proteina", Con(kCarne, {{u"txtPorcentajePC"_s, u""_s}}),
         {{u"txtCO2eqN20"_s, u"-430"_s}, {u"txtKgCO2AnoTotal"_s, u"365341"_s}, {u"txtKgCO2KgCarne"_s, u"21.06"_s}}},
        // One animal's supplement: the area changes the herd, not it.
        {"otra area", Con(kCarne, {{u"txtAreaHectareas"_s, u"40"_s}}),
         {{u"txtNoVacas"_s, u"118.8"_s}, {u"txtKgCO2SupAno"_s, u"753"_s}}},
    };
    // Run twice, so that the second round works over the shown results of the first.
    for (const Caso& c : casos)
        Correr(HuellaCO2::kCarne, c, 2);
}

// Leaves the year and the square metres to the starting texts of the sheet.
const Textos kLeche = {{u"txtKgCO2M2"_s, u"0.3"_s},         {u"txtDiasPastoreo"_s, u"5"_s},
                       {u"txtDiasRecuperacion"_s, u"40"_s}, {u"txtAreaHectareas"_s, u"10"_s},
                       {u"txtPesoVacaKg"_s, u"50"_s},       {u"txtProduccionLecheLt"_s, u"2"_s},
                       {u"txtPorcentajeSuplemento"_s, u"20"_s}, {u"txtPorcentajeVacasProduccion"_s, u"80"_s},
                       {u"txtPorcentajePC"_s, u"14"_s},     {u"txtKgsCO2AnoArboles"_s, u"5000"_s}};

TEST(HuellaCO2Leche, CasosDeLaHoja)
{
    // Each step works from the rounded text of the one before: 37.17 × 10 shows as 372 animals,
    // 372 × 2 l × 80 % as 595 litres, and 595 × 365 = 217175. The total is 243330 + 26802 + 2059 +
    // 59399 - 5000 = 326590, or 1.50 a litre. Dropping the 20 % supplement lowers the animals per
    // hectare from 37.17 to 29.73, a factor of 0.8, since the pasture then has to feed them whole.
    const Caso casos[] = {
        {"ejemplo", kLeche,
         {{u"txtRotacion"_s, u"45.0"_s}, {u"txtNCA"_s, u"8.111"_s}, {u"txtKgCO2HAAno"_s, u"24333"_s},
          {u"txtKgCO2Ano"_s, u"243330"_s}, {u"txtVacasHectarea"_s, u"37.17"_s}, {u"txtNoVacas"_s, u"372"_s},
          {u"txtLtDia"_s, u"595"_s}, {u"txtLtsAno"_s, u"217175"_s}, {u"txtCO2eqMetano"_s, u"26802"_s},
          {u"txtCO2eqN20"_s, u"2059"_s}, {u"txtKgCO2SupAno"_s, u"59399"_s}, {u"txtKgCO2AnoTotal"_s, u"326590"_s},
          {u"txtKgCO2LtLeche"_s, u"1.50"_s}}},
        {"proteina 1", Con(kLeche, {{u"txtPorcentajePC"_s, u"1"_s}}),
         {{u"txtCO2eqN20"_s, u"-449"_s}, {u"txtKgCO2AnoTotal"_s, u"324082"_s}, {u"txtKgCO2LtLeche"_s, u"1.49"_s}}},
        // Nothing milked: no litres, so no figure per litre; the emissions
        // still count every animal.
        {"nada en ordeno", Con(kLeche, {{u"txtPorcentajeVacasProduccion"_s, u"0"_s}}),
         {{u"txtLtDia"_s, u""_s}, {u"txtLtsAno"_s, u""_s}, {u"txtKgCO2SupAno"_s, u""_s},
          {u"txtCO2eqMetano"_s, u"26802"_s}, {u"txtCO2eqN20"_s, u"2701"_s}, {u"txtKgCO2AnoTotal"_s, u"267833"_s},
          {u"txtKgCO2LtLeche"_s, u""_s}}},
        {"sin suplemento", Con(kLeche, {{u"txtPorcentajeSuplemento"_s, u""_s}}),
         {{u"txtVacasHectarea"_s, u"29.73"_s}, {u"txtNoVacas"_s, u"297"_s}, {u"txtLtDia"_s, u"475"_s},
          {u"txtLtsAno"_s, u"173375"_s}, {u"txtCO2eqMetano"_s, u"21399"_s}, {u"txtCO2eqN20"_s, u"1644"_s},
          {u"txtKgCO2SupAno"_s, u""_s}, {u"txtKgCO2AnoTotal"_s, u"261373"_s}, {u"txtKgCO2LtLeche"_s, u"1.51"_s}}},
        {"hoja nueva", {},
         {{u"txtRotacion"_s, u".0"_s}, {u"txtNCA"_s, u"0.00"_s}, {u"txtVacasHectarea"_s, u""_s},
          {u"txtNoVacas"_s, u""_s}, {u"txtLtDia"_s, u""_s}, {u"txtCO2eqN20"_s, u""_s},
          {u"txtKgCO2AnoTotal"_s, u""_s}, {u"txtKgCO2LtLeche"_s, u""_s}}},
    };
    for (const Caso& c : casos)
        Correr(HuellaCO2::kLeche, c, 2);
}

// Adds to the milk inputs the young per female and their daily gain, as this sheet yields both
// litres and kilos.
const Textos kDoble = {{u"txtKgCO2M2"_s, u"0.3"_s},         {u"txtDiasPastoreo"_s, u"5"_s},
                       {u"txtDiasRecuperacion"_s, u"40"_s}, {u"txtAreaHectareas"_s, u"10"_s},
                       {u"txtPesoVacaKg"_s, u"50"_s},       {u"txtPesoPromedioCria"_s, u"15"_s},
                       {u"txtProduccionLecheLt"_s, u"1.5"_s}, {u"txtGDPCria"_s, u"0.15"_s},
                       {u"txtPorcentajeSuplemento"_s, u"20"_s}, {u"txtPorcentajeVacasProduccion"_s, u"60"_s},
                       {u"txtCriaHembrasAno"_s, u"1.5"_s},  {u"txtPorcentajePC"_s, u"14"_s},
                       {u"txtKgsCO2AnoArboles"_s, u"5000"_s}};

TEST(HuellaCO2Doble, CasosDeLaHoja)
{
    // A kilo of meat weighs as 2.5 litres when the total is split. In the example 98185 + 2.5 ×
    // 24455 = 159322.5 shares, and 301446 / 159322.5 = 1.89 a litre, 4.73 a kilo. When one product
    // is missing the other carries everything: 267326 / 24455 = 10.93 a kilo with nothing milked.
    // In the case by weights the negative trees figure only lifts the total to 36500, and the
    // yearly yields still use 365 days although txtAno is 1: 50 × 365 = 18250.
    const Caso casos[] = {
        {"ejemplo", kDoble,
         {{u"txtRotacion"_s, u"45.0"_s}, {u"txtNCA"_s, u"8.111"_s}, {u"txtKgCO2HAAno"_s, u"24333"_s},
          {u"txtKgCO2Ano"_s, u"243330"_s}, {u"txtVacasHectarea"_s, u"29.94"_s}, {u"txtNoVacas"_s, u"299.4"_s},
          {u"txtLtDia"_s, u"269"_s}, {u"txtLtsAno"_s, u"98185"_s}, {u"txtKgDia"_s, u"67"_s},
          {u"txtKgAno"_s, u"24455"_s}, {u"txtCO2eqMetano"_s, u"26892"_s}, {u"txtCO2eqN20"_s, u"1813"_s},
          {u"txtKgCO2SupAno"_s, u"34411"_s}, {u"txtKgCO2AnoTotal"_s, u"301446"_s},
          {u"txtKgCO2LtLeche"_s, u"1.89"_s}, {u"txtKgCO2KgCarne"_s, u"4.73"_s}}},
        // 36500 kg over 18250 L and 3650 kg: the weights give the litres
        // two thirds (1.33 a litre) and the kilos one third (3.33 a kilo),
        // as 10000 kg over 5000 L and 1000 kg would.
        {"reparto por pesos",
         {{u"txtKgCO2M2"_s, u"1"_s}, {u"txtDiasRecuperacion"_s, u"1"_s}, {u"txtAno"_s, u"1"_s},
          {u"txtM2"_s, u"4943"_s}, {u"txtAreaHectareas"_s, u"1"_s}, {u"txtProduccionLecheLt"_s, u"5"_s},
          {u"txtGDPCria"_s, u"1"_s}, {u"txtPorcentajeVacasProduccion"_s, u"100"_s}, {u"txtCriaHembrasAno"_s, u"1"_s},
          {u"txtKgsCO2AnoArboles"_s, u"-31242"_s}},
         {{u"txtNoVacas"_s, u"10."_s}, {u"txtLtsAno"_s, u"18250"_s}, {u"txtKgAno"_s, u"3650"_s},
          {u"txtKgCO2AnoTotal"_s, u"36500"_s}, {u"txtKgCO2LtLeche"_s, u"1.33"_s}, {u"txtKgCO2KgCarne"_s, u"3.33"_s}}},
        // No young: the litres carry the whole total.
        {"sin crias", Con(kDoble, {{u"txtCriaHembrasAno"_s, u""_s}}),
         {{u"txtKgDia"_s, u""_s}, {u"txtKgAno"_s, u""_s}, {u"txtCO2eqN20"_s, u"2420"_s},
          {u"txtKgCO2AnoTotal"_s, u"302053"_s}, {u"txtKgCO2LtLeche"_s, u"3.08"_s}, {u"txtKgCO2KgCarne"_s, u""_s}}},
        {"nada en ordeno", Con(kDoble, {{u"txtPorcentajeVacasProduccion"_s, u"0"_s}}),
         {{u"txtLtDia"_s, u""_s}, {u"txtLtsAno"_s, u""_s}, {u"txtKgCO2SupAno"_s, u""_s},
          {u"txtCO2eqMetano"_s, u"26892"_s}, {u"txtKgCO2AnoTotal"_s, u"267326"_s}, {u"txtKgCO2LtLeche"_s, u""_s},
          {u"txtKgCO2KgCarne"_s, u"10.93"_s}}},
        {"hoja nueva", {},
         {{u"txtRotacion"_s, u".0"_s}, {u"txtNCA"_s, u"0.00"_s}, {u"txtVacasHectarea"_s, u""_s},
          {u"txtNoVacas"_s, u"."_s}, {u"txtKgDia"_s, u""_s}, {u"txtLtDia"_s, u""_s}, {u"txtKgCO2AnoTotal"_s, u""_s},
          {u"txtKgCO2LtLeche"_s, u""_s}, {u"txtKgCO2KgCarne"_s, u""_s}}},
    };
    for (const Caso& c : casos)
        Correr(HuellaCO2::kDobleProposito, c, 2);
}

// A figure that cannot be computed any more leaves no older one behind:
// the area deleted after a run, or the milk stopped.
TEST(HuellaCO2, UnResultadoSinCalculoQuedaVacioTrasOtraCorrida)
{
    // Inputs for a first full run, the change made afterwards, and the texts the second run must
    // leave. The "." in txtNoVacas is zero in that box's pattern, not a leftover.
    const struct {
        const char* tipo;
        Textos entradas, cambio, esperado;
    } casos[] = {
        {HuellaCO2::kCarne, kCarne, {{u"txtAreaHectareas"_s, u""_s}},
         {{u"txtVacasHectarea"_s, u""_s}, {u"txtNoVacas"_s, u"."_s}, {u"txtKgCO2KgCarne"_s, u""_s}}},
        {HuellaCO2::kLeche, kLeche, {{u"txtAreaHectareas"_s, u"0"_s}},
         {{u"txtVacasHectarea"_s, u""_s}, {u"txtNoVacas"_s, u""_s}, {u"txtLtDia"_s, u""_s},
          {u"txtCO2eqMetano"_s, u""_s}, {u"txtKgCO2LtLeche"_s, u""_s}}},
        {HuellaCO2::kDobleProposito, kDoble, {{u"txtAreaHectareas"_s, u""_s}},
         {{u"txtVacasHectarea"_s, u""_s}, {u"txtNoVacas"_s, u"."_s}, {u"txtKgCO2SupAno"_s, u""_s},
          {u"txtKgCO2LtLeche"_s, u""_s}, {u"txtKgCO2KgCarne"_s, u""_s}}},
        {HuellaCO2::kLeche, kLeche, {{u"txtPorcentajeVacasProduccion"_s, u""_s}}, {{u"txtKgCO2LtLeche"_s, u""_s}}},
    };
    for (const auto& c : casos) {
        PaginaModelo m = Hoja(c.tipo);
        for (const auto& [id, texto] : c.entradas)
            m.escribir(id, texto);
        ASSERT_TRUE(HuellaCO2::Calcular(QString::fromLatin1(c.tipo), m));
        // The first run must have filled the density; otherwise an empty box after the second run
        // would not prove that anything was cleared.
        ASSERT_FALSE(m.texto(u"txtVacasHectarea"_s).isEmpty()) << c.tipo;
        for (const auto& [id, texto] : c.cambio)
            m.escribir(id, texto);
        // Same model as before, so the results of the first run are still in their boxes when this
        // one starts.
        HuellaCO2::Calcular(QString::fromLatin1(c.tipo), m);
        for (const auto& [id, texto] : c.esperado)
            EXPECT_EQ(m.texto(id).toStdString(), texto.toStdString()) << c.tipo << ": " << id.toStdString();
    }
}

// A figure beyond the range of a double is an overflow for the sheet's trap,
// on each sheet: the step writes nothing; going on, the next steps run,
// abort ends the run with what it wrote so far.
TEST(HuellaCO2, UnaCifraFueraDeRangoVaAlManejadorCentral)
{
    // Declared before the object that installs it, so it is destroyed after it and the installed
    // pointer does not outlive the service.
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    QStringList informes;
    // Collects each report as number, module and procedure. The lambda holds informes by
    // reference, which is why the observer is taken off at the end of the test.
    ControlErrores::setObservador([&](long n, const QString& proc, const QString& modulo) {
        informes << QStringLiteral("%1 %2.%3").arg(n).arg(modulo, proc);
    });
    for (const char* tipo : {HuellaCO2::kCarne, HuellaCO2::kLeche, HuellaCO2::kDobleProposito})
        for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
            SCOPED_TRACE(std::string(tipo) + " " + std::to_string(respuesta));
            // The list is shared by the six runs, three sheets with two answers each, and must
            // hold the reports of the current run only.
            informes.clear();
            PaginaModelo m = Hoja(tipo);
            // 1E308 still fits a double; multiplied by the 10000 square metres it does not, so the
            // failing step is the figure per hectare and not the reading of the box.
            m.escribir(u"txtKgCO2M2"_s, u"1E308"_s);
            m.escribir(u"txtDiasPastoreo"_s, u"30"_s);
            // Marker texts, to tell a step that wrote nothing from one that wrote an empty result.
            m.escribir(u"txtKgCO2HAAno"_s, u"123"_s);
            m.escribir(u"txtKgCO2Ano"_s, u"999"_s);
            // Queued before the run, because the answer is taken while the calculation is still
            // under way.
            dialogos.encolarRespuesta(respuesta);
            ASSERT_TRUE(HuellaCO2::Calcular(QString::fromLatin1(tipo), m));
            // Exactly one report, with 6, the Visual Basic number for overflow.
            EXPECT_EQ(informes, QStringList{u"6 basSimuladores.RecalcularArbol2"_s});
            // The step before the failing one keeps its result: 365 / 30 = 12.167, the recovery
            // days being empty.
            EXPECT_EQ(m.texto(u"txtNCA"_s), u"12.167");
            EXPECT_EQ(m.texto(u"txtKgCO2HAAno"_s), u"123");  // not written
            // Ignoring lets the next step run, and with no area typed it clears the 999; aborting
            // stops before it. Calcular returns true in both cases.
            EXPECT_EQ(m.texto(u"txtKgCO2Ano"_s), respuesta == Dialogos::vbIgnore ? u""_s : u"999"_s);
            // The queued answer was used, so the dialog was really asked.
            EXPECT_TRUE(dialogos.colasVacias());
        }
    ControlErrores::setObservador(nullptr);
}

// The drone's figure seeds an empty box once and is always kept for the
// save; a typed figure stays and is the one computed with.
TEST(HuellaCO2, LaCifraDelDronSeTomaUnaVez)
{
    for (const char* tipo : {HuellaCO2::kCarne, HuellaCO2::kLeche, HuellaCO2::kDobleProposito}) {
        PaginaModelo m = Hoja(tipo);
        // The meat inputs serve all three sheets here, since the checks stop at the figure per
        // hectare.
        for (const auto& [id, texto] : kCarne)
            m.escribir(id, texto);
        // Emptied again, because only an empty box takes the pending figure.
        m.escribir(u"txtKgCO2M2"_s, QString());
        PraderaDron::KgCO2Mt2Pendiente() = 0.2345;
        HuellaCO2::Calcular(QString::fromLatin1(tipo), m);
        EXPECT_EQ(m.texto(u"txtKgCO2M2"_s), u"0.23") << tipo;
        EXPECT_EQ(m.texto(u"hdnKgCO2Mt2"_s), u"0.23") << tipo;
        // Computed from the shown 0.23 and not from 0.2345: 0.23 × 10000 × 5.615 = 12914.5, shown
        // as 12915. The full figure would give about 13167.
        EXPECT_EQ(m.texto(u"txtKgCO2HAAno"_s), u"12915") << tipo;
        // Taking the figure sets it back to zero, so the next calculation finds nothing pending.
        EXPECT_EQ(PraderaDron::KgCO2Mt2Pendiente(), 0) << tipo;

        m.escribir(u"txtKgCO2M2"_s, u"0.3"_s);
        PraderaDron::KgCO2Mt2Pendiente() = 0.2345;
        // Cleared so that the 0.23 found afterwards must come from this run; the hidden box gets
        // the pending figure even when the typed 0.3 is the one computed with.
        m.escribir(u"hdnKgCO2Mt2"_s, QString());
        HuellaCO2::Calcular(QString::fromLatin1(tipo), m);
        EXPECT_EQ(m.texto(u"txtKgCO2M2"_s), u"0.3") << tipo;
        EXPECT_EQ(m.texto(u"hdnKgCO2Mt2"_s), u"0.23") << tipo;
        EXPECT_EQ(m.texto(u"txtKgCO2HAAno"_s), u"16845") << tipo;

        // Nothing pending: neither box is touched.
        m.escribir(u"hdnKgCO2Mt2"_s, u"x"_s);
        HuellaCO2::Calcular(QString::fromLatin1(tipo), m);
        EXPECT_EQ(m.texto(u"hdnKgCO2Mt2"_s), u"x") << tipo;
    }
    // A sheet without the boxes still takes the figure, so it reaches no
    // later page.
    PaginaModelo vacia;
    // The pending figure is shared by all pages of the process, so it has to be consumed even
    // where there is no box to show it.
    PraderaDron::KgCO2Mt2Pendiente() = 0.5;
    EXPECT_TRUE(HuellaCO2::Calcular(u"ArbolCO2Carne"_s, vacia));
    EXPECT_EQ(PraderaDron::KgCO2Mt2Pendiente(), 0);
}

TEST(HuellaCO2, OtroTipoNoEsUnaHoja)
{
    // Codes are matched exactly: other letter case, a mere prefix or the code of another simulator
    // is refused.
    for (const QString& tipo : {u""_s, u"arbolco2carne"_s, u"ArbolCO2"_s, u"CaptacionCO2"_s}) {
        PaginaModelo m = Hoja(HuellaCO2::kCarne);
        PraderaDron::KgCO2Mt2Pendiente() = 0.5;
        EXPECT_FALSE(HuellaCO2::Calcular(tipo, m)) << tipo.toStdString();
        EXPECT_TRUE(HuellaCO2::Ids(tipo).isEmpty());
        EXPECT_TRUE(m.cambios().empty());
        // A refused type must leave the figure pending for the page it belongs to, and the model
        // without changes.
        EXPECT_EQ(PraderaDron::KgCO2Mt2Pendiente(), 0.5);
    }
    // Shared state: left at 0.5 it would seed the next page calculated in the same process.
    PraderaDron::KgCO2Mt2Pendiente() = 0;
    EXPECT_TRUE(basSimuladores::EsTipoSimulador(u"ArbolCO2DobleProposito"_s));
}

}  // namespace
