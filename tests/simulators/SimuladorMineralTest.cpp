// The mineral balance pages on their page model: the intake, the feed rows
// with the pasture taking the rest, the totals, requirements and balances
// of both kinds, the pasture handed over by a drone analysis, and the
// single-field readers and cap.

#include "simulators/PraderaDron.h"
#include "simulators/SimuladorMineral.h"
#include "simulators/ValoresPagina.h"
#include "simulators/basSimuladores.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

using Textos = std::map<QString, QString>;

// Every id of the kind as an empty INPUT, as the page carries them.
PaginaModelo Pagina(bool carne, const Textos& entradas, const QStringList& sin = {})
{
    PaginaModelo m;
    // An id in sin is really absent from the page, not present with an empty text. The tests of
    // missing fields depend on that difference, because an empty field reads as 0.
    for (const QString& id : SimuladorMineral::Ids(carne))
        if (!sin.contains(id))
            m.poner(id, true, entradas.count(id) ? entradas.at(id) : QString());
    return m;
}

// Runs the mineral page of the given kind and checks that a simulator took the call. corrido is
// expected to be true even when an abort ends the run halfway, so it says nothing about whether
// the page was completed.
void Recalcular(bool carne, PaginaModelo& m)
{
    const auto d = basSimuladores::Recalcular(carne ? u"NutricionMineralesCarne"_s : u"NutricionMineralesLeche"_s,
                                              m, QString());
    EXPECT_TRUE(d.corrido);
}

// carne picks the page kind, and with it the ids: the weight is txtPesoAnimal for meat and
// txtPesoVaca for milk.
struct Caso {
    const char* nombre;
    bool carne;
    Textos entradas;
    Textos esperado;
};

// Turns a positional list into requirement ids, in the order of simbolos: in the first meat case
// "10.77" goes to txtReqMineralCa and "2.05" to txtReqMineralS. The list may hold at most ten
// texts, as k indexes simbolos without a check, and a shorter one leaves the last minerals out of
// the comparison.
Textos Requerimientos(std::initializer_list<const char16_t*> textos)
{
    Textos t;
    const char16_t* const simbolos[] = {u"Ca", u"P", u"Mg", u"K", u"Cu", u"Fe", u"Zn", u"Mn", u"Bo", u"S"};
    int k = 0;
    for (const char16_t* x : textos)
        t[u"txtReqMineral"_s + QString::fromUtf16(simbolos[k++])] = QString::fromUtf16(x);
    return t;
}

// Works on its own copy of a, so the shared constants below are never altered; on a repeated id
// the text of b replaces the one in a.
Textos Unir(Textos a, const Textos& b)
{
    for (const auto& [id, texto] : b)
        a[id] = texto;
    return a;
}

// A pasture at 18 % dry matter and 0.5 % calcium in row 0, and in row 1
// 0.3 kg of a feed at 90 % and 20 % calcium.
const Textos kDosFilas = {{u"txtAlimento[0]"_s, u"Pasto"_s},    {u"txtMs[0]"_s, u"18"_s},
                          {u"txtCa[0]"_s, u"0.5"_s},            {u"txtAlimento[1]"_s, u"Concentrado"_s},
                          {u"txtKgAlimento[1]"_s, u"0.3"_s},    {u"txtMs[1]"_s, u"90"_s},
                          {u"txtCa[1]"_s, u"20"_s},             {u"txtCoefAbsorcionCa"_s, u"0.4"_s}};
// With no second feed the pasture takes the whole intake. For the meat animal that is 1,024 g,
// with 5.12 g of calcium, of which the coefficient leaves 2.56 g; against a need of 10.77 g the
// balance is −8.21 g, or −76.23 % of the need.
const Textos kSoloPradera = {{u"txtAlimento[0]"_s, u"Pasto"_s},
                             {u"txtMs[0]"_s, u"18"_s},
                             {u"txtCa[0]"_s, u"0.5"_s},
                             {u"txtCoefAbsorcionCa"_s, u"0.5"_s}};
// 1000 g of dry matter at 1 % calcium in row 1: a calcium total of 10 g.
const Textos kCalcioDiez = {{u"txtPesoVaca"_s, u"60"_s},      {u"txtLitros"_s, u"2"_s},
                            {u"txtAlimento[1]"_s, u"Sal"_s},  {u"txtKgAlimento[1]"_s, u"1"_s},
                            {u"txtMs[1]"_s, u"100"_s},        {u"txtCa[1]"_s, u"1"_s}};

// Texts are matched to the character, and the two kinds write them differently: a phosphorus total
// of zero is "." on the meat page and "0" on the milk page.
TEST(SimuladorMineral, CasosDeAmbasPaginas)
{
    const Textos carne = {{u"txtPesoAnimal"_s, u"40"_s}, {u"txtGDP"_s, u"0.2"_s}};
    // The milk intake moves with the litres: the cases expect 1,860 g at 3 litres and 1,740 g at
    // 2, for the same 60 kg.
    const Textos leche = {{u"txtPesoVaca"_s, u"60"_s}, {u"txtLitros"_s, u"3"_s}};
    // The meat case with two rows, by hand: 0.3 kg at 90 % is 270 g with 54 g of calcium. The
    // pasture takes 1,024 − 270 = 754 g, which is 4.19 kg at 18 % and 3.77 g of calcium. Of the
    // total of 57.77 g, 0.4 is absorbed, 23.11 g; less the need of 10.77 g the balance is 12.34 g,
    // or 114.58 % of the need.
    const Caso casos[] = {
        {"carne 40 kg y 0.2", true, carne,
         Unir({{u"lblMsGr[T]"_s, u"1024."_s}},
              Requerimientos({u"10.77", u"5.17", u".21", u"13.82", u"16.38", u"51.2", u"51.2", u"51.2", u"12.29",
                              u"2.05"}))},
        // The fixed terms of calcium and phosphorus; "." reads back as 0, so
        // the balances are computed and a zero requirement leaves the per
        // cent empty.
        {"carne sin animal", true, {},
         Unir({{u"lblMsGr[T]"_s, u"."_s}, {u"txtDisponibleCa"_s, u"."_s}, {u"txtBalanceCa"_s, u"-3.93"_s},
               {u"txtBalancePorcCa"_s, u"-100."_s}, {u"txtBalanceMg"_s, u"."_s}, {u"txtBalancePorcMg"_s, u""_s}},
              Requerimientos({u"3.93", u"2.16", u".", u".", u".", u".", u".", u".", u".", u"."}))},
        {"carne dos filas", true, Unir(carne, kDosFilas),
         {{u"lblMsGr[1]"_s, u"270"_s}, {u"lblCaGr[1]"_s, u"54."_s}, {u"lblMsGr[0]"_s, u"754"_s},
          {u"txtKgAlimento[0]"_s, u"4.19"_s}, {u"lblCaGr[0]"_s, u"3.77"_s}, {u"lblCaGr[T]"_s, u"57.77"_s},
          {u"txtDisponibleCa"_s, u"57.77"_s}, {u"txtDisponibleMineralCa"_s, u"23.11"_s},
          {u"txtBalanceCa"_s, u"12.34"_s}, {u"txtBalancePorcCa"_s, u"114.58"_s}, {u"lblMsGr[2]"_s, u""_s},
          {u"lblCaGr[5]"_s, u""_s}, {u"lblPGr[T]"_s, u"."_s}, {u"lblAlimento[1]"_s, u"Concentrado"_s}}},
        {"carne solo la pradera", true, Unir(carne, kSoloPradera),
         {{u"lblMsGr[0]"_s, u"1024"_s}, {u"txtKgAlimento[0]"_s, u"5.69"_s}, {u"lblCaGr[0]"_s, u"5.12"_s},
          {u"txtDisponibleMineralCa"_s, u"2.56"_s}, {u"txtBalanceCa"_s, u"-8.21"_s},
          {u"txtBalancePorcCa"_s, u"-76.23"_s}}},
        {"leche 60 kg y 3 litros", false, leche,
         Unir({{u"lblMsGr[T]"_s, u"1860."_s}},
              Requerimientos({u"5.76", u"4.56", u".63", u"25.11", u"29.76", u"93.", u"93.", u"93.", u"22.32",
                              u"3.72"}))},
        {"leche dos filas", false, Unir(leche, kDosFilas),
         {{u"lblMsGr[0]"_s, u"1590"_s}, {u"txtKgAlimento[0]"_s, u"8.83"_s}, {u"lblCaGr[0]"_s, u"7.95"_s},
          {u"lblCaGr[T]"_s, u"61.95"_s}, {u"txtDisponibleCa"_s, u"61.95"_s},
          {u"txtDisponibleMineralCa"_s, u"24.78"_s}, {u"txtBalanceCa"_s, u"19.02"_s},
          {u"txtBalancePorcCa"_s, u"330.21"_s}, {u"lblPGr[T]"_s, u"0"_s}}},
        {"leche solo la pradera", false, Unir(leche, kSoloPradera),
         {{u"lblMsGr[0]"_s, u"1860"_s}, {u"txtKgAlimento[0]"_s, u"10.33"_s}, {u"lblCaGr[T]"_s, u"9.3"_s},
          {u"txtDisponibleMineralCa"_s, u"4.65"_s}, {u"txtBalanceCa"_s, u"-1.11"_s},
          {u"txtBalancePorcCa"_s, u"-19.27"_s}}},
        {"leche 60 kg y 2 litros con cobre", false,
         {{u"txtPesoVaca"_s, u"60"_s}, {u"txtLitros"_s, u"2"_s}, {u"txtAlimento[0]"_s, u"Pasto"_s},
          {u"txtMs[0]"_s, u"18"_s}, {u"txtCa[0]"_s, u"0.5"_s}, {u"txtCu[0]"_s, u"8"_s},
          {u"txtAlimento[1]"_s, u"Avena"_s}, {u"txtKgAlimento[1]"_s, u"0.5"_s}, {u"txtMs[1]"_s, u"90"_s},
          {u"txtCa[1]"_s, u"0.8"_s}, {u"txtCu[1]"_s, u"10"_s}},
         {{u"lblMsGr[T]"_s, u"1740."_s}, {u"lblMsGr[1]"_s, u"450"_s}, {u"lblMsGr[0]"_s, u"1290"_s},
          {u"lblCaGr[1]"_s, u"3.6"_s}, {u"lblCaGr[0]"_s, u"6.45"_s}, {u"lblCaGr[T]"_s, u"10.05"_s},
          {u"lblCuGr[1]"_s, u"4.5"_s}, {u"lblCuGr[0]"_s, u"10.32"_s}, {u"lblCuGr[T]"_s, u"14.82"_s},
          {u"txtKgAlimento[0]"_s, u"7.17"_s}, {u"txtKgAlimento[1]"_s, u"0.5"_s}}},
        {"coeficiente 0.5", false, Unir(kCalcioDiez, {{u"txtCoefAbsorcionCa"_s, u"0.5"_s}}),
         {{u"lblCaGr[T]"_s, u"10"_s}, {u"txtDisponibleMineralCa"_s, u"5."_s}, {u"txtBalanceCa"_s, u".54"_s},
          {u"txtBalancePorcCa"_s, u"12.11"_s}}},
        {"coeficiente 0.3", false, Unir(kCalcioDiez, {{u"txtCoefAbsorcionCa"_s, u"0.3"_s}}),
         {{u"txtDisponibleMineralCa"_s, u"3."_s}, {u"txtBalanceCa"_s, u"-1.46"_s},
          {u"txtBalancePorcCa"_s, u"-32.74"_s}}},
        // A decimal comma reads as the point does.
        {"coeficiente con coma", false, Unir(kCalcioDiez, {{u"txtCoefAbsorcionCa"_s, u"0,45"_s}}),
         {{u"txtDisponibleMineralCa"_s, u"4.5"_s}, {u"txtBalanceCa"_s, u".04"_s}}},
        {"topes al cien", true,
         Unir(carne, {{u"txtAlimento[1]"_s, u"Sal"_s}, {u"txtMs[1]"_s, u"150"_s}, {u"txtCa[1]"_s, u"250"_s},
                      {u"txtS[1]"_s, u"100"_s}, {u"txtCu[1]"_s, u"150"_s}, {u"txtP[1]"_s, u"abc"_s}}),
         {{u"txtMs[1]"_s, u"100"_s}, {u"txtCa[1]"_s, u"100"_s}, {u"txtS[1]"_s, u"100"_s},
          {u"txtCu[1]"_s, u"150"_s}, {u"txtP[1]"_s, u"abc"_s}}},
        // The rows out of the ration leave their kilograms as typed.
        {"pradera sin nombre", false,
         Unir(kCalcioDiez, {{u"txtKgAlimento[0]"_s, u"3"_s}, {u"lblMsGr[0]"_s, u"9"_s}}),
         {{u"txtKgAlimento[0]"_s, u"3"_s}, {u"lblMsGr[0]"_s, u""_s}, {u"lblMsGr[T]"_s, u"1740."_s}}},
    };
    // Copper is not a percentage: 450 g at 10 give 4.5, a division by 1000, while 450 g at 0.8 of
    // calcium give 3.6, a division by 100. That is why the cap case cuts calcium at 100 but leaves
    // copper at 150.
    for (const Caso& c : casos) {
        PaginaModelo m = Pagina(c.carne, c.entradas);
        // Among the last cases, a pasture without a name drops out of the ration: its grams are
        // cleared and its kilograms stay as typed. The dry matter total remains 1,740 g because it
        // is the animal's intake, not the sum of the rows.
        Recalcular(c.carne, m);
        for (const auto& [id, texto] : c.esperado)
            EXPECT_EQ(m.texto(id).toStdString(), texto.toStdString()) << c.nombre << ": " << id.toStdString();
    }
}

// A pasture without dry matter divides by zero in the weight as fed: the
// central handler hears of it under the milk page's recalculation (the meat
// page's under its simulator class); ignore keeps the
// kilograms typed and goes on, abort ends the call there.
TEST(SimuladorMineral, PraderaSinMateriaSecaVaAlManejadorCentral)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    QStringList informes;
    ControlErrores::setObservador([&](long n, const QString& proc, const QString& modulo) {
        informes << QStringLiteral("%1 %2.%3").arg(n).arg(modulo, proc);
    });
    // txtMs[0] is missing on purpose, so it reads as 0 and becomes the divisor. "viejo" marks a
    // total that has not been written, and the typed 7 marks kilograms that have not been
    // recalculated.
    const Textos leche = {{u"txtPesoVaca"_s, u"60"_s},       {u"txtLitros"_s, u"3"_s},
                          {u"txtAlimento[0]"_s, u"Pasto"_s}, {u"txtKgAlimento[0]"_s, u"7"_s},
                          {u"txtCa[0]"_s, u"1"_s},           {u"lblCaGr[T]"_s, u"viejo"_s}};
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        informes.clear();
        // A new page for each answer, so that what the ignored run wrote cannot pass for a result
        // of the aborted one.
        PaginaModelo m = Pagina(false, leche);
        dialogos.encolarRespuesta(respuesta);
        Recalcular(false, m);
        EXPECT_EQ(informes, QStringList{u"11 basSimuladores.RecalcularArbol2"_s});
        EXPECT_EQ(m.texto(u"txtKgAlimento[0]"_s), u"7"_s);
        // The pasture's grams and its calcium, 1 % of 1,860, are in place after either answer, so
        // they are written before the division that fails.
        EXPECT_EQ(m.texto(u"lblMsGr[0]"_s), u"1860"_s);
        EXPECT_EQ(m.texto(u"lblCaGr[0]"_s), u"18.6"_s);
        // The totals come after the failing division: ignore reaches them, and abort leaves the
        // old text.
        EXPECT_EQ(m.texto(u"lblCaGr[T]"_s), respuesta == Dialogos::vbIgnore ? u"18.6"_s : u"viejo"_s);
        EXPECT_TRUE(dialogos.colasVacias());
    }
    informes.clear();
    PaginaModelo carne = Pagina(true, {{u"txtPesoAnimal"_s, u"40"_s}, {u"txtAlimento[0]"_s, u"Pasto"_s},
                                       {u"txtKgAlimento[0]"_s, u"7"_s}});
    // The queue is empty again by now, so this answer is the one the meat page's error receives.
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    Recalcular(true, carne);
    EXPECT_EQ(informes, QStringList{u"11 CSimuladorMineralCarne.ISimulador_Calcular"_s});
    EXPECT_EQ(carne.texto(u"txtKgAlimento[0]"_s), u"7"_s);
    ControlErrores::setObservador(nullptr);
}

// A figure beyond a double's range is an overflow for the handler, under the
// milk page's recalculation at step 0 or the meat simulator's at step 1:
// ignore keeps that field's text and goes on, abort ends the run there.
TEST(SimuladorMineral, UnaCifraFueraDeRangoVaAlManejadorYNoSeEscribe)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    QStringList informes;
    // Refers to the local informes, so it has to be taken off at the end of the test.
    ControlErrores::setObservador([&](long n, const QString& proc, const QString& modulo) {
        informes << QStringLiteral("%1 %2.%3").arg(n).arg(modulo, proc);
    });
    // The handler records the step only with a farm open.
    QList<int> pasos;
    // The writer in place is kept so it can be put back at the end; the one set below refers to
    // the local pasos and must not outlive it.
    const ControlErrores::RegistroWriter antes = ControlErrores::registroWriter();
    ControlErrores::setFincaAbiertaProbe([] { return true; });
    ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
        pasos << r.Paso;
        return true;
    });
    // msPradera and totalCa are compared for the milk page alone, so the meat case leaves them
    // empty. informe is the single report expected from the run.
    struct Caso {
        bool carne;
        int respuesta;
        QString informe, msPradera, totalCa;
        int paso;
    };
    // In the ignored milk run the row that failed counts as nothing, so the pasture receives the
    // whole 1,740 g and its 0.4 % gives 6.96 g of calcium. In the aborted run the pasture still
    // reads "viejo": the other feeds are worked out before row 0.
    const std::vector<Caso> casos = {
        {false, Dialogos::vbIgnore, u"6 basSimuladores.RecalcularArbol2"_s, u"1740"_s, u"6.96"_s, 0},
        {false, Dialogos::vbAbort, u"6 basSimuladores.RecalcularArbol2"_s, u"viejo"_s, u"viejo"_s, 0},
        {true, Dialogos::vbIgnore, u"6 CSimuladorMineralCarne.ISimulador_Calcular"_s, {}, {}, 1},
    };
    for (const Caso& c : casos) {
        // The answer is part of the trace because the two milk cases expect the same report.
        SCOPED_TRACE(c.informe.toStdString() + std::to_string(c.respuesta));
        informes.clear();
        pasos.clear();
        const QString peso = c.carne ? u"txtPesoAnimal"_s : u"txtPesoVaca"_s;
        // One set of entries serves both kinds, as Pagina drops the ids a kind does not list. The
        // kilograms, 1e308, still fit in a double; turning them into grams multiplies by 1000 and
        // goes past its limit of about 1.8e308.
        PaginaModelo m = Pagina(c.carne, {{peso, u"60"_s},
                                          {u"txtLitros"_s, u"2"_s},
                                          {u"txtAlimento[0]"_s, u"Pasto"_s},
                                          {u"txtMs[0]"_s, u"18"_s},
                                          {u"txtCa[0]"_s, u"0.4"_s},
                                          {u"lblMsGr[0]"_s, u"viejo"_s},
                                          {u"txtAlimento[1]"_s, u"Sal"_s},
                                          {u"txtKgAlimento[1]"_s, u"1e308"_s},
                                          {u"txtMs[1]"_s, u"100"_s},
                                          {u"lblMsGr[1]"_s, u"viejo"_s},
                                          {u"lblCaGr[T]"_s, u"viejo"_s}});
        dialogos.encolarRespuesta(c.respuesta);
        Recalcular(c.carne, m);
        EXPECT_EQ(informes, QStringList{c.informe});
        // One step is expected, matching the one report: 0 for milk and 1 for meat.
        EXPECT_EQ(pasos, QList<int>{c.paso});
        // The failed figure must not reach the page under either answer, not even as an infinity.
        EXPECT_EQ(m.texto(u"lblMsGr[1]"_s), u"viejo"_s);
        if (!c.carne) {
            EXPECT_EQ(m.texto(u"lblMsGr[0]"_s), c.msPradera);
            EXPECT_EQ(m.texto(u"lblCaGr[T]"_s), c.totalCa);
        }
        EXPECT_TRUE(dialogos.colasVacias());
    }
    // The writer, the probe and the observer are shared by the whole test program, so they are
    // undone here before the locals they refer to disappear.
    ControlErrores::setRegistroWriter(antes);
    ControlErrores::setFincaAbiertaProbe({});
    ControlErrores::setObservador(nullptr);
}

TEST(SimuladorMineral, UnElementoQueFaltaSoloDejaElSuyo)
{
    // Boron gets a coefficient but no feed supplies any, so its balance is the full need and the
    // percentage −100. Calcium is supplied but has no coefficient, which reads as 0, so none of
    // its 10 g counts.
    PaginaModelo m = Pagina(false, Unir(kCalcioDiez, {{u"txtCoefAbsorcionBo"_s, u"1"_s}}), {u"txtBalanceBo"_s});
    Recalcular(false, m);
    // The missing field is not created by the attempt to write it, and the percentage next to it
    // is still worked out.
    EXPECT_FALSE(m.tiene(u"txtBalanceBo"_s));
    EXPECT_EQ(m.texto(u"txtBalancePorcBo"_s), u"-100."_s);
    // Sulphur is the mineral after boron, so its balance shows that the run went on past the
    // missing field.
    EXPECT_EQ(m.texto(u"txtBalanceS"_s), u"-3.48"_s);
    EXPECT_EQ(m.texto(u"txtBalanceCa"_s), u"-4.46"_s);
}

TEST(SimuladorMineral, UnaBalanzaSinNumeroQuedaComoEstaba)
{
    // A requirement typed over is written again before the balance reads it;
    // a page without the phosphorus requirement keeps its balance texts.
    PaginaModelo m = Pagina(false,
                            Unir(kCalcioDiez, {{u"txtReqMineralCa"_s, u"xx"_s}, {u"txtBalanceP"_s, u"7"_s},
                                               {u"txtBalancePorcP"_s, u"8"_s}}),
                            {u"txtReqMineralP"_s});
    Recalcular(false, m);
    // The "xx" is gone because the requirement is written on each run; the balance then uses the
    // new 4.46.
    EXPECT_EQ(m.texto(u"txtReqMineralCa"_s), u"4.46"_s);
    EXPECT_EQ(m.texto(u"txtBalanceCa"_s), u"-4.46"_s);
    // Without a requirement to read, both texts stay as they were instead of being worked out
    // against zero.
    EXPECT_EQ(m.texto(u"txtBalanceP"_s), u"7"_s);
    EXPECT_EQ(m.texto(u"txtBalancePorcP"_s), u"8"_s);
}

// materiaSeca is not set here, yet the test below expects 18 in txtMs[0].
PraderaDron::Pradera Analizada()
{
    PraderaDron::Pradera p;
    p.alimento = u"Pradera"_s;
    p.proteina = 14.5;
    p.fdn = 52;
    p.fda = 31;
    p.calcio = 0.4;
    p.fosforo = 0.31;
    p.magnesio = 0.22;
    p.potasio = 2.6;
    p.azufre = 0.19;
    p.cobre = 8;
    p.hierro = 210;
    p.zinc = 33;
    p.manganeso = 95;
    p.boro = 6;
    return p;
}

TEST(SimuladorMineral, LaPraderaEntregadaLlenaLaFilaCeroUnaVez)
{
    // The hand-over has to come before the recalculation, which picks up the pending pasture and
    // writes it over row 0, including the 25 typed as dry matter.
    PraderaDron::EntregarPradera(Analizada());
    PaginaModelo m = Pagina(false, {{u"txtPesoVaca"_s, u"60"_s}, {u"txtLitros"_s, u"3"_s}, {u"txtMs[0]"_s, u"25"_s}});
    Recalcular(false, m);
    // The protein and the fibres go to hidden fields, and calcium and potassium appear both in
    // their row field and in a hidden one. The calcium grams, 0.4 % of 1,860 = 7.44, show that the
    // row is filled before it is calculated.
    const Textos fila0 = {{u"txtAlimento[0]"_s, u"Pradera"_s}, {u"lblAlimento[0]"_s, u"Pradera"_s},
                          {u"txtMs[0]"_s, u"18"_s},            {u"txtCa[0]"_s, u"0.4"_s},
                          {u"txtK[0]"_s, u"2.6"_s},            {u"txtMg[0]"_s, u"0.22"_s},
                          {u"txtCu[0]"_s, u"8"_s},             {u"txtFe[0]"_s, u"210"_s},
                          {u"txtBo[0]"_s, u"6"_s},             {u"txtS[0]"_s, u"0.19"_s},
                          {u"hdnCa"_s, u"0.4"_s},              {u"hdnK"_s, u"2.6"_s},
                          {u"hdnPc"_s, u"14.5"_s},             {u"hdnFDN"_s, u"52"_s},
                          {u"hdnFDA"_s, u"31"_s},              {u"lblCaGr[0]"_s, u"7.44"_s}};
    for (const auto& [id, texto] : fila0)
        EXPECT_EQ(m.texto(id).toStdString(), texto.toStdString()) << id.toStdString();
    EXPECT_TRUE(PraderaDron::PraderaPendiente().alimento.isEmpty());
    // The figures are cleared along with the name, so nothing of this analysis can reach a later
    // page.
    EXPECT_EQ(PraderaDron::PraderaPendiente().calcio, 0);

    // What the user types afterwards stays; the hidden field keeps the analysis.
    m.poner(u"txtCa[0]"_s, true, u"0.6"_s);
    // With nothing pending, row 0 is calculated from what it now holds: 0.6 % of 1,860 g is 11.16
    // g.
    Recalcular(false, m);
    EXPECT_EQ(m.texto(u"txtCa[0]"_s), u"0.6"_s);
    EXPECT_EQ(m.texto(u"hdnCa"_s), u"0.4"_s);
    EXPECT_EQ(m.texto(u"lblCaGr[0]"_s), u"11.16"_s);
}

// Without txtAlimento[0] there is nowhere to put the pasture, so it must not be used up and stays
// for a page that has the row.
TEST(SimuladorMineral, UnaPaginaSinFilaCeroDejaLaPraderaPendiente)
{
    PraderaDron::EntregarPradera(Analizada());
    PaginaModelo m = Pagina(true, {}, {u"txtAlimento[0]"_s});
    Recalcular(true, m);
    EXPECT_EQ(PraderaDron::PraderaPendiente().alimento, u"Pradera"_s);
    // The pending pasture outlives the test; left there, it would fill row 0 in the next test that
    // recalculates a page.
    PraderaDron::LimpiarPradera();
}

TEST(ValoresPagina, LectoresYTope)
{
    // An empty optional stands for text that is not a number, as distinct from an empty text,
    // which reads as 0. tras is the field's text after the cap.
    struct Caso {
        QString texto;
        std::optional<double> numero, fraccion;
        QString tras;
    };
    // The cap acts above 100 only: 250 becomes 100, while 100 itself, the negative −300 and the
    // letters keep their text.
    const Caso casos[] = {
        {u""_s, 0.0, 0.0, u""_s},
        {u"250"_s, 250.0, 2.5, u"100"_s},
        {u"100"_s, 100.0, 1.0, u"100"_s},
        {u"12.5"_s, 12.5, 0.125, u"12.5"_s},
        {u"-300"_s, -300.0, -3.0, u"-300"_s},
        {u"abc"_s, std::nullopt, std::nullopt, u"abc"_s},
    };
    for (const Caso& c : casos) {
        PaginaModelo m;
        m.poner(u"x"_s, true, c.texto);
        // The readers come before the cap because the cap rewrites the field: 250 has to read as
        // 250 and as 2.5 first.
        EXPECT_EQ(basSimuladores::LeerNumero(m, u"x"_s), c.numero) << c.texto.toStdString();
        EXPECT_EQ(basSimuladores::LeerFraccion(m, u"x"_s), c.fraccion) << c.texto.toStdString();
        basSimuladores::LimitarPorcentaje(m, u"x"_s);
        EXPECT_EQ(m.texto(u"x"_s), c.tras) << c.texto.toStdString();
    }
    // Capped, then read as a fraction.
    PaginaModelo m;
    // In this order the fraction cannot pass 1: 250 is cut to 100 and reads as 1.0, where the
    // uncapped text gave 2.5 above.
    m.poner(u"x"_s, true, u"250"_s);
    basSimuladores::LimitarPorcentaje(m, u"x"_s);
    EXPECT_EQ(basSimuladores::LeerFraccion(m, u"x"_s), 1.0);
}

}  // namespace
