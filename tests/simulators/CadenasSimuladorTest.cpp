// The chains of the simulator kinds on the page model of each fresh page:
// every written text, the worked examples, the guards, and the entry
// points of the factor window.

#include "simulators/PaginasSimulador.h"
#include "simulators/PraderaDron.h"
#include "simulators/basSimuladores.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;
using PaginasSimulador::Clase;

namespace {

// Turns the element list of a page into the model the chains work on. Elements without an id are
// dropped since nothing could address them; entry boxes and hidden fields are marked true, other
// classes false.
PaginaModelo ModeloDe(const std::vector<PaginasSimulador::Elemento>& elementos)
{
    PaginaModelo m;
    for (const auto& e : elementos)
        if (!e.id.isEmpty())
            m.poner(e.id, e.clase == Clase::Entrada || e.clase == Clase::Oculto, e.texto);
    return m;
}

using Textos = std::map<QString, QString>;

// Overwrites texts or adds ids that are not there yet. Only ids starting with txt are marked as
// entries, so a label set here stays a label.
void Poner(PaginaModelo& m, const Textos& t)
{
    for (const auto& [id, texto] : t)
        m.poner(id, id.startsWith(u"txt"_s), texto);
}

// Compares just the ids listed, so a case can name the few results it cares about. The case name
// and the id go into the failure text.
void Esperar(const PaginaModelo& m, const Textos& t, const std::string& caso)
{
    for (const auto& [id, texto] : t)
        EXPECT_EQ(m.texto(id), texto) << caso << ": " << id.toStdString();
}

// A fixed day in place of the clock, because the fresh pages derive their default dates from it.
const QDate kHoy(2026, 3, 5);

// One run of a chain. entradas is laid over the fresh page, variable names the element that
// started the recalculation, and esperado holds the texts to check. When variable is a result of
// the chain its value is normally taken as fixed and just the later steps run; an empty one runs
// everything.
struct Caso {
    const char* nombre;
    Textos entradas;
    QString variable;
    Textos esperado;
};

// The milk chain goes from dates and cow figures to litres in the period, and covers fixed results
// and entries as starting points.
TEST(CadenaLeche, CasosDeLaPagina)
{
    // In "ejemplo", 365 days between births less 65 dry days is 82% in production; 82% of 200 cows
    // is 164, times 1.5 litres is 246 a day, and times 365 days is 89,790. With the period fixed
    // at 100 the last step gives 24,600. From 1/3/2027 to 1/3/2028 there are 366 days because 29
    // February 2028 lies between. Dates are read day first. Starting from the last result leaves
    // nothing to compute, so its fresh "00" remains.
    const Caso casos[] = {
        {"pagina nueva", {}, {},
         {{u"lblFechaInicial"_s, u"5-mar-2026"_s}, {u"lblFechaFinal"_s, u"5-mar-2027"_s}, {u"lblPeriodo"_s, u"365"_s},
          {u"lblPorcentajeVacasEnProduccion"_s, u"0"_s}, {u"lblVacasEnProduccion"_s, u""_s},
          {u"lblPromLtsVacaAno"_s, u".0"_s}, {u"lblProduccionDia"_s, u"0"_s}, {u"lblLtsLechePeriodo"_s, u"."_s}}},
        {"ejemplo",
         {{u"txtArbolFechaInicial"_s, u"1/3/2024"_s}, {u"txtArbolFechaFinal"_s, u"1-mar-2025"_s},
          {u"txtInterparto"_s, u"365"_s}, {u"txtDiasSecos"_s, u"65"_s}, {u"txtInventarioPromedioVacas1"_s, u"200"_s},
          {u"txtPromocionA150Dias"_s, u"2"_s}, {u"txtDiasEnProduccion"_s, u"240"_s}},
         {},
         {{u"lblFechaInicial"_s, u"1-mar-2024"_s}, {u"lblPeriodo"_s, u"365"_s},
          {u"lblPorcentajeVacasEnProduccion"_s, u"82."_s}, {u"lblVacasEnProduccion"_s, u"164"_s},
          {u"lblPromLtsVacaAno"_s, u"1.5"_s}, {u"lblProduccionDia"_s, u"246"_s},
          {u"lblLtsLechePeriodo"_s, u"89,790."_s}}},
        {"bisiesto", {{u"txtArbolFechaInicial"_s, u"1/3/2027"_s}, {u"txtArbolFechaFinal"_s, u"1/3/2028"_s}}, {},
         {{u"lblPeriodo"_s, u"366"_s}}},
        {"lactancia de 150 y de 0",
         {{u"txtPromocionA150Dias"_s, u"2"_s}, {u"txtDiasEnProduccion"_s, u"0"_s}}, {},
         {{u"lblPromLtsVacaAno"_s, u"2.8"_s}}},
        {"periodo fijado por la ventana de factores",
         {{u"txtInterparto"_s, u"365"_s}, {u"txtDiasSecos"_s, u"65"_s}, {u"txtInventarioPromedioVacas1"_s, u"200"_s},
          {u"txtPromocionA150Dias"_s, u"2"_s}, {u"txtDiasEnProduccion"_s, u"240"_s}, {u"lblPeriodo"_s, u"100"_s},
          {u"lblFechaInicial"_s, u"x"_s}},
         u"lblPeriodo"_s,
         {{u"lblPeriodo"_s, u"100"_s}, {u"lblFechaInicial"_s, u"x"_s}, {u"lblLtsLechePeriodo"_s, u"24,600."_s}}},
        {"el ultimo resultado no escribe nada", {{u"lblProduccionDia"_s, u"7"_s}}, u"lblLtsLechePeriodo"_s,
         {{u"lblProduccionDia"_s, u"7"_s}, {u"lblLtsLechePeriodo"_s, u"00"_s}, {u"lblPeriodo"_s, u"365"_s}}},
        {"una entrada o un rotulo corren todo", {{u"lblPeriodo"_s, u"9"_s}}, u"lblInterparto"_s,
         {{u"lblPeriodo"_s, u"365"_s}}},
    };
    for (const Caso& c : casos) {
        // A fresh page per case keeps one case's results from feeding the next.
        PaginaModelo m = ModeloDe(PaginasSimulador::ElementosLeche(kHoy));
        Poner(m, c.entradas);
        const auto d = basSimuladores::Recalcular(u"ProdLeche"_s, m, c.variable);
        // The milk chain reports both that it ran and that it hands back an element; the
        // population chain differs in the second.
        EXPECT_TRUE(d.corrido && d.devuelve) << c.nombre;
        Esperar(m, c.esperado, c.nombre);
    }
}

// With an unreadable date the chain stops before writing and returns a message and a title for the
// user.
TEST(CadenaLeche, UnaFechaNoValidaNoCambiaNada)
{
    // 31 February does not exist, so it is refused rather than moved into March. When both dates
    // are empty just the initial one is reported, as it is checked first.
    const struct {
        QString inicial, final_, mensaje, titulo;
    } casos[] = {
        {u"31/02/2024"_s, u"1/3/2025"_s, u"La Fecha Inicial no es válida"_s, u"Fecha Inicial No Valida"_s},
        {u"1/3/2024"_s, QString(), u"La Fecha Final no es válida"_s, u"Fecha Final No Valida"_s},
        {QString(), QString(), u"La Fecha Inicial no es válida"_s, u"Fecha Inicial No Valida"_s},
    };
    for (const auto& c : casos) {
        PaginaModelo m = ModeloDe(PaginasSimulador::ElementosLeche(kHoy));
        Poner(m, {{u"txtArbolFechaInicial"_s, c.inicial}, {u"txtArbolFechaFinal"_s, c.final_}});
        const auto d = basSimuladores::Recalcular(u"ProdLeche"_s, m, {});
        EXPECT_FALSE(d.corrido);
        EXPECT_EQ(d.mensaje, c.mensaje);
        EXPECT_EQ(d.titulo, c.titulo);
        // cambios lists what the chain writes, not what poner set up beforehand; empty means the
        // page keeps its earlier results.
        EXPECT_TRUE(m.cambios().empty());
    }
}

// Inputs of the worked meat example. Cases that vary it pass it through Con instead of repeating
// the values.
const Textos kCarne = {{u"txtNacidosVivosPorParto"_s, u"1.5"_s}, {u"txtMortalidadPredestete"_s, u"10"_s},
                       {u"txtPorcentajeDescarteCrias"_s, u"5"_s},  {u"txtPartosHembraPorAno"_s, u"1.2"_s},
                       {u"txtAnosHembraAcumulados"_s, u"100"_s},  {u"txtGananciaDiaria"_s, u"200"_s},
                       {u"txtEdadDestete"_s, u"60"_s},            {u"txtPesoNacimiento"_s, u"3.5"_s}};

// Takes base by value, so the shared constants are never altered. Entries in mas replace those
// with the same id and add the others.
Textos Con(Textos base, const Textos& mas)
{
    for (const auto& [k, v] : mas)
        base[k] = v;
    return base;
}

// The meat chain multiplies the number of weaned young by their weaning weight, reaching each
// factor by its own steps.
TEST(CadenaCarne, CasosDeLaPagina)
{
    // In "ejemplo" the two rates are added, 10 + 5 = 15%, so 1.5 born alive leaves 1.275; times
    // 1.2 births is 1.53, and times 100 females is 153. A gain of 200 g over 60 days is 12 kg,
    // plus 3.5 at birth is 15.5, and 153 x 15.5 = 2371.5. With the gain fixed at 20 the weight is
    // 23.5, and the 10 young already on the page give 235. With 150 young fixed, the weight is
    // still computed and 150 x 15.5 = 2325.
    const Caso casos[] = {
        {"pagina nueva", {}, {},
         {{u"lblCriasDestetasPorParto"_s, u"0"_s}, {u"lblCriasDestetasHemAno"_s, u"0"_s},
          {u"lblCriasDestetas"_s, u"0"_s}, {u"lblPesoGanado"_s, u"0"_s}, {u"lblPesoDestete"_s, u"0"_s},
          {u"lblKgsCarneDestetaPeriodo"_s, u"0"_s}}},
        {"ejemplo", kCarne, {},
         {{u"lblCriasDestetasPorParto"_s, u"1.275"_s}, {u"lblCriasDestetasHemAno"_s, u"1.53"_s},
          {u"lblCriasDestetas"_s, u"153"_s}, {u"lblPesoGanado"_s, u"12"_s}, {u"lblPesoDestete"_s, u"15.5"_s},
          {u"lblKgsCarneDestetaPeriodo"_s, u"2371.5"_s}}},
        {"mortalidad total", Con(kCarne, {{u"txtMortalidadPredestete"_s, u"100"_s}, {u"txtPorcentajeDescarteCrias"_s, u"0"_s}}), {},
         {{u"lblCriasDestetas"_s, u"0"_s}, {u"lblPesoDestete"_s, u"15.5"_s}, {u"lblKgsCarneDestetaPeriodo"_s, u"0"_s}}},
        {"peso ganado fijado", Con(kCarne, {{u"lblPesoGanado"_s, u"20"_s}, {u"lblCriasDestetas"_s, u"10"_s}}),
         u"lblPesoGanado"_s,
         {{u"lblPesoGanado"_s, u"20"_s}, {u"lblPesoDestete"_s, u"23.5"_s}, {u"lblKgsCarneDestetaPeriodo"_s, u"235"_s},
          {u"lblCriasDestetasPorParto"_s, u"00"_s}}},
        {"crias fijadas", Con(kCarne, {{u"lblCriasDestetas"_s, u"150"_s}}), u"lblCriasDestetas"_s,
         {{u"lblCriasDestetas"_s, u"150"_s}, {u"lblPesoGanado"_s, u"12"_s},
          {u"lblKgsCarneDestetaPeriodo"_s, u"2325"_s}}},
        {"entrada corre todo", kCarne, u"txtEdadDestete"_s, {{u"lblKgsCarneDestetaPeriodo"_s, u"2371.5"_s}}},
    };
    for (const Caso& c : casos) {
        PaginaModelo m = ModeloDe(PaginasSimulador::ElementosCarne());
        Poner(m, c.entradas);
        // An id that is an entry, such as txtEdadDestete, does not fix a result, so the whole
        // chain runs.
        basSimuladores::Recalcular(u"ProdCarne"_s, m, c.variable);
        Esperar(m, c.esperado, c.nombre);
    }
}

// A page may lack some of the result labels. The steps for those are passed over and the others
// still run.
TEST(CadenaCarne, UnResultadoQueFaltaSoloSaltaSuPaso)
{
    // Starts from an empty model instead of the meat page, so the labels for the weaned young do
    // not exist.
    PaginaModelo m;
    Poner(m, kCarne);
    Poner(m, {{u"lblPesoGanado"_s, u"00"_s}, {u"lblPesoDestete"_s, u"00"_s}});
    basSimuladores::Recalcular(u"ProdCarne"_s, m, {});
    EXPECT_EQ(m.texto(u"lblPesoDestete"_s), u"15.5");
    // The chain writes to labels that are there and does not create missing ones.
    EXPECT_FALSE(m.tiene(u"lblCriasDestetas"_s));
}

// A result beyond the range of a double is an overflow for the central
// handler: ignore keeps the label's text and goes on, abort ends the run
// there and hands back no element.
TEST(CadenaCarne, UnResultadoFueraDeRangoVaAlManejadorCentral)
{
    // Answers the error box from a script, so the test runs without a window.
    Dialogos::ScriptedDialogService dialogos;
    // Declared after the service it points to, and so destroyed before it.
    Dialogos::ServicioInstalado instalado(&dialogos);
    QStringList informes;
    // The observer holds a reference to informes, so it has to be removed before the test returns.
    ControlErrores::setObservador([&](long n, const QString& proc, const QString& modulo) {
        // The arguments arrive as procedure and then module, but the text is built as
        // module.procedure.
        informes << QStringLiteral("%1 %2.%3").arg(n).arg(modulo, proc);
    });
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        informes.clear();
        PaginaModelo m = ModeloDe(PaginasSimulador::ElementosCarne());
        // With both rates at 0 the first step gives 1E308, which a double still holds; multiplying
        // by another 1E308 overflows. The label for that second step is preset to 2 so that a kept
        // text can be recognised.
        Poner(m, Con(kCarne, {{u"txtNacidosVivosPorParto"_s, u"1E308"_s}, {u"txtPartosHembraPorAno"_s, u"1E308"_s},
                              {u"txtMortalidadPredestete"_s, u"0"_s}, {u"txtPorcentajeDescarteCrias"_s, u"0"_s},
                              {u"lblCriasDestetasHemAno"_s, u"2"_s}}));
        // One answer is queued per run, which fits the single error expected.
        dialogos.encolarRespuesta(respuesta);
        const auto d = basSimuladores::Recalcular(u"ProdCarne"_s, m, {});
        EXPECT_EQ(informes, QStringList{u"6 basSimuladores.RecalcularArbol"_s});
        // The failed step leaves its label alone whichever answer is given.
        EXPECT_EQ(m.texto(u"lblCriasDestetasHemAno"_s), u"2");
        if (respuesta == Dialogos::vbIgnore) {
            EXPECT_TRUE(d.devuelve);
            // The next step goes on from the kept text: 2 x 100 females = 200.
            EXPECT_EQ(m.texto(u"lblCriasDestetas"_s), u"200");
        } else {
            // After abort the later steps do not run, so the 200 of the other branch must not
            // appear.
            EXPECT_FALSE(d.devuelve);
            EXPECT_NE(m.texto(u"lblCriasDestetas"_s), u"200");
        }
        // Confirms that the box was really shown and took the queued answer.
        EXPECT_TRUE(dialogos.colasVacias());
    }
    // Clears the global observer; leaving it would keep a reference to a list that is gone and
    // affect later tests.
    ControlErrores::setObservador(nullptr);
}

// Inputs of the worked reproduction example, with separate figures for cows and heifers.
const Textos kReproduccion = {
    {u"txtIntervaloPartoServicio"_s, u"60"_s}, {u"txtIntervaloServicioConcepcion"_s, u"25"_s},
    {u"txtPartosVacasGestación"_s, u"150"_s},  {u"txtTasaDescarte"_s, u"20"_s},
    {u"txtAnosVaca"_s, u"100"_s},              {u"txtEdadAptaNovillas"_s, u"8"_s},
    {u"txtEdadConcepcionNovillas"_s, u"10"_s}, {u"txtPartosNovillasGestacion"_s, u"150"_s},
    {u"txtAnosNovilla"_s, u"30"_s}};

// Cows: 60 + 25 = 85 days, + 150 = 235; 365 / 235 divided by 1.20 for the 20% cull gives 1.29,
// times 100 is 129. Heifers: 2 months of 30 days = 60, + 150 = 210; 365 / 210 = 1.74, times 30 is
// 52.2. Together 181.2 births over 130 female years give 1.39. The later steps use the rounded
// figures.
const Textos kReproduccionEjemplo = {
    {u"lblIntervaloPartoConcepcion"_s, u"85"_s}, {u"lblIntervaloEntrePartos"_s, u"235"_s},
    {u"lblPartosVacaAno"_s, u"1.29"_s},          {u"lblPartosVacas"_s, u"129"_s},
    {u"lblIntervaloAptaConcepcionNovillas"_s, u"60"_s}, {u"lblIntervaloAptaPartoNovillas"_s, u"210"_s},
    {u"lblPartosNovillaAno"_s, u"1.74"_s},       {u"lblPartosNovillas"_s, u"52.2"_s},
    {u"lblAnosHembraAcumulado"_s, u"130"_s},     {u"lblPartosEnElPeriodo"_s, u"181.2"_s},
    {u"lblPartosHembraAno"_s, u"1.39"_s}};

// The cow and heifer branches are computed apart and meet in the totals of the period.
TEST(CadenaReproduccion, CasosDeLaPagina)
{
    // "menos de un parto" has 225 + 25 + 150 = 400 days, and 365 / 400 is shown as ".91" without a
    // leading zero, while a plain zero is "0.00". With the cows' births fixed at 50 the interval
    // steps before them keep "00", but the heifers' 52.2 is still computed, giving 102.2.
    const Caso casos[] = {
        {"pagina nueva", {}, {},
         {{u"lblIntervaloPartoConcepcion"_s, u"0"_s}, {u"lblIntervaloEntrePartos"_s, u"0"_s},
          {u"lblPartosVacaAno"_s, u"0.00"_s}, {u"lblPartosVacas"_s, u"0"_s},
          {u"lblIntervaloAptaConcepcionNovillas"_s, u"0"_s}, {u"lblIntervaloAptaPartoNovillas"_s, u"0"_s},
          {u"lblPartosNovillaAno"_s, u"0.00"_s}, {u"lblPartosNovillas"_s, u"0"_s},
          {u"lblAnosHembraAcumulado"_s, u"0"_s}, {u"lblPartosEnElPeriodo"_s, u"0"_s},
          {u"lblPartosHembraAno"_s, u"0.00"_s}}},
        {"ejemplo", kReproduccion, {}, kReproduccionEjemplo},
        {"menos de un parto", Con(kReproduccion, {{u"txtIntervaloPartoServicio"_s, u"225"_s}, {u"txtTasaDescarte"_s, u"0"_s}}), {},
         {{u"lblPartosVacaAno"_s, u".91"_s}, {u"lblPartosVacas"_s, u"91"_s}}},
        {"partos de adultas fijados", Con(kReproduccion, {{u"lblPartosVacas"_s, u"50"_s}}), u"lblPartosVacas"_s,
         {{u"lblPartosVacas"_s, u"50"_s}, {u"lblIntervaloPartoConcepcion"_s, u"00"_s},
          {u"lblPartosEnElPeriodo"_s, u"102.2"_s}}},
        {"ultimo resultado", kReproduccion, u"lblPartosHembraAno"_s,
         {{u"lblIntervaloPartoConcepcion"_s, u"00"_s}, {u"lblPartosHembraAno"_s, u"0"_s}}},
    };
    for (const Caso& c : casos) {
        PaginaModelo m = ModeloDe(PaginasSimulador::ElementosReproduccion(kHoy));
        Poner(m, c.entradas);
        basSimuladores::Recalcular(u"Reproduccion"_s, m, c.variable);
        Esperar(m, c.esperado, c.nombre);
    }
}

// A cull rate of -100 divides by zero past the guard: the central handler's
// box; ignore keeps the label's text and goes on, abort ends the run there.
TEST(CadenaReproduccion, UnDescarteDeMenosCienVaAlManejadorCentral)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    QStringList informes;
    // Captures informes by reference, so it must be cleared at the end as in the meat test.
    ControlErrores::setObservador([&](long n, const QString& proc, const QString& modulo) {
        informes << QStringLiteral("%1 %2.%3").arg(n).arg(modulo, proc);
    });
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        informes.clear();
        PaginaModelo m = ModeloDe(PaginasSimulador::ElementosReproduccion(kHoy));
        // The cull rate divides by 1 + rate / 100, and -100 makes that 0.
        Poner(m, Con(kReproduccion, {{u"txtTasaDescarte"_s, u"-100"_s}}));
        // Both texts are noted before the run because the checks are about what is left unchanged.
        const QString antes = m.texto(u"lblPartosVacaAno"_s);
        const QString vacasAntes = m.texto(u"lblPartosVacas"_s);
        dialogos.encolarRespuesta(respuesta);
        basSimuladores::Recalcular(u"Reproduccion"_s, m, {});
        EXPECT_EQ(informes, QStringList{u"11 basSimuladores.RecalcularArbol"_s});
        EXPECT_EQ(m.texto(u"lblPartosVacaAno"_s), antes);
        // The interval comes before the failing division, so it is written with either answer.
        EXPECT_EQ(m.texto(u"lblIntervaloEntrePartos"_s), u"235");
        if (respuesta == Dialogos::vbIgnore) {
            // The kept text of the fresh page counts as 0 births per cow, and 0 x 100 = 0.
            EXPECT_EQ(m.texto(u"lblPartosVacas"_s), u"0");
            // Just the heifers remain: 52.2 / 130 = .40.
            EXPECT_EQ(m.texto(u"lblPartosHembraAno"_s), u".40");
        } else {
            EXPECT_EQ(m.texto(u"lblPartosVacas"_s), vacasAntes);
        }
        EXPECT_TRUE(dialogos.colasVacias());
    }
    ControlErrores::setObservador(nullptr);
}

// Starting from the accumulated years is a special case: the label itself is computed again and
// the births per cow and per heifer are kept, while the products and totals after them are redone.
TEST(CadenaReproduccion, LosAnosAcumuladosSoloRehacenSusPasos)
{
    PaginaModelo m = ModeloDe(PaginasSimulador::ElementosReproduccion(kHoy));
    Poner(m, kReproduccion);
    // The preset rates differ from the example's 1.29 and 1.74, so a recomputed rate would be
    // noticed. The 999 must give way to 100 + 30 = 130.
    Poner(m, {{u"lblPartosVacaAno"_s, u"1.5"_s}, {u"lblPartosNovillaAno"_s, u"2"_s},
              {u"lblAnosHembraAcumulado"_s, u"999"_s}});
    basSimuladores::Recalcular(u"Reproduccion"_s, m, u"lblAnosHembraAcumulado"_s);
    // 1.5 x 100 = 150 and 2 x 30 = 60 make 210, and 210 / 130 = 1.62. The interval labels keep
    // their fresh "00".
    Esperar(m,
            {{u"lblIntervaloPartoConcepcion"_s, u"00"_s}, {u"lblPartosVacaAno"_s, u"1.5"_s},
             {u"lblPartosVacas"_s, u"150"_s}, {u"lblIntervaloAptaConcepcionNovillas"_s, u"00"_s},
             {u"lblPartosNovillas"_s, u"60"_s}, {u"lblAnosHembraAcumulado"_s, u"130"_s},
             {u"lblPartosEnElPeriodo"_s, u"210"_s}, {u"lblPartosHembraAno"_s, u"1.62"_s}},
            "anos acumulados");
    // The skip lasts one run only.
    basSimuladores::Recalcular(u"Reproduccion"_s, m, {});
    Esperar(m, kReproduccionEjemplo, "siguiente");
}

// Inputs of the worked milk example; the meat case changes four of them through Con.
const Textos kCapCargaLeche = {
    {u"txtDiasPastoreo"_s, u"5"_s},      {u"txtDiasRecuperacion"_s, u"40"_s}, {u"txtArea"_s, u"10000"_s},
    {u"txtAforoMetro"_s, u"2"_s},        {u"txtPerdidaPastoreo"_s, u"10"_s},  {u"txtPerdidaMalezas"_s, u"5"_s},
    {u"txtPerdidaClima"_s, u"5"_s},      {u"txtPesoAnimal"_s, u"60"_s},       {u"txtProduccionAnimal"_s, u"2"_s},
    {u"txtMateriaSeca"_s, u"20"_s},      {u"txtSuplementacion"_s, u"10"_s}};

// The milk and meat pages share the forage steps and differ in how daily consumption is reached,
// so one table serves both with a flag.
TEST(CadenaCapacidadCarga, CasosDeLasDosPaginas)
{
    // For milk: 5 + 40 = 45 days, 365 / 45 = 8.11 cycles, 10000 x 2 x 8.11 = 162200 of forage. The
    // losses add up to 20%, leaving 129760; 7.83 a day is 2857.95 a year, and the quotient is
    // 45.40. For meat 3.18 a day is 1160.70 a year, giving 111.79. Losses of 110% are not cut off
    // at 100: forage becomes -16220 and capacity -5.68.
    const struct {
        const char* nombre;
        bool leche;
        Textos entradas;
        QString variable;
        Textos esperado;
    } casos[] = {
        {"pagina nueva", true, {}, {},
         {{u"lblRotacion"_s, u"0"_s}, {u"lblCiclosAno"_s, u"0.00"_s}, {u"lblForrajeProducido"_s, u"0"_s},
          {u"lblForrajeDisponible"_s, u"0"_s}, {u"lblConsumoDia"_s, u"0.00"_s}, {u"lblConsumoAno"_s, u".00"_s},
          {u"lblCapacidadCarga"_s, u"0.00"_s}}},
        {"ejemplo de leche", true, kCapCargaLeche, {},
         {{u"lblRotacion"_s, u"45"_s}, {u"lblCiclosAno"_s, u"8.11"_s}, {u"lblForrajeProducido"_s, u"162200"_s},
          {u"lblForrajeDisponible"_s, u"129760"_s}, {u"lblConsumoDia"_s, u"7.83"_s},
          {u"lblConsumoAno"_s, u"2857.95"_s}, {u"lblCapacidadCarga"_s, u"45.40"_s}}},
        {"ejemplo de carne", false,
         Con(kCapCargaLeche, {{u"txtPesoAnimal"_s, u"30"_s}, {u"txtProduccionAnimal"_s, u"150"_s},
                              {u"txtMateriaSeca"_s, u"25"_s}, {u"txtSuplementacion"_s, u"0"_s}}),
         {},
         {{u"lblConsumoDia"_s, u"3.18"_s}, {u"lblConsumoAno"_s, u"1160.70"_s}, {u"lblCapacidadCarga"_s, u"111.79"_s}}},
        {"consumo fijado", true, Con(kCapCargaLeche, {{u"lblConsumoAno"_s, u"1000"_s}, {u"lblForrajeDisponible"_s, u"5000"_s}}),
         u"lblConsumoAno"_s, {{u"lblCapacidadCarga"_s, u"5.00"_s}, {u"lblRotacion"_s, u"00"_s}}},
        {"perdidas de mas de cien", true,
         Con(kCapCargaLeche, {{u"txtPerdidaPastoreo"_s, u"50"_s}, {u"txtPerdidaMalezas"_s, u"30"_s},
                              {u"txtPerdidaClima"_s, u"30"_s}}),
         {}, {{u"lblForrajeDisponible"_s, u"-16220"_s}, {u"lblCapacidadCarga"_s, u"-5.68"_s}}},
    };
    for (const auto& c : casos) {
        PaginaModelo m = ModeloDe(PaginasSimulador::ElementosCapacidadCarga(c.leche));
        Poner(m, c.entradas);
        // The flag must choose the same variant for the kind here as for the page elements above.
        basSimuladores::Recalcular(c.leche ? u"CapCarga"_s : u"CapCargaCarne"_s, m, c.variable);
        Esperar(m, c.esperado, c.nombre);
    }
}

// Meadow and tree pages run the same chain and differ in their starting values.
TEST(CadenaCaptacionCO2, CasosDeLasDosPaginas)
{
    // The fresh meadow page has a rotation of 32 days: 365 / 32 = 11.41 cycles, and 0.5 kg x 11.41
    // x 10000 = 57050. Trees start at 280 days, giving 1.30. A rotation of 0 yields "0.00" cycles
    // instead of a division by zero. Fixing 10 cycles gives 50000 and leaves the rotation label
    // untouched.
    const struct {
        const char* nombre;
        bool arboles;
        Textos entradas;
        QString variable;
        Textos esperado;
    } casos[] = {
        {"praderas nueva", false, {}, {},
         {{u"lblRotacion"_s, u"32"_s}, {u"lblCiclosAno"_s, u"11.41"_s}, {u"lblCO2Producido"_s, u"0"_s}}},
        {"praderas con medio kilo", false, {{u"txtKgCO2"_s, u"0.5"_s}}, {}, {{u"lblCO2Producido"_s, u"57050"_s}}},
        {"arboles nueva", true, {}, {}, {{u"lblRotacion"_s, u"280"_s}, {u"lblCiclosAno"_s, u"1.30"_s}}},
        {"sin rotacion", false, {{u"txtDiasPastoreo"_s, u"0"_s}, {u"txtDiasRecuperacion"_s, u"0"_s}}, {},
         {{u"lblRotacion"_s, u"0"_s}, {u"lblCiclosAno"_s, u"0.00"_s}, {u"lblCO2Producido"_s, u"0"_s}}},
        {"rotacion de 400", false, {{u"txtDiasRecuperacion"_s, u"396"_s}}, {}, {{u"lblCiclosAno"_s, u".91"_s}}},
        {"ciclos fijados", false, {{u"txtKgCO2"_s, u"0.5"_s}, {u"lblCiclosAno"_s, u"10"_s}}, u"lblCiclosAno"_s,
         {{u"lblCO2Producido"_s, u"50000"_s}, {u"lblRotacion"_s, u"00"_s}}},
    };
    for (const auto& c : casos) {
        PaginaModelo m = ModeloDe(PaginasSimulador::ElementosCaptacionCO2(c.arboles));
        Poner(m, c.entradas);
        // One kind name covers both pages, so the chain has to work from the values on the page.
        basSimuladores::Recalcular(u"CaptacionCO2"_s, m, c.variable);
        Esperar(m, c.esperado, c.nombre);
    }
}

// A drone reading waits in state shared across pages until a chain of the matching kind takes it
// and sets it back to 0.
TEST(PraderaDron, ElValorPendienteSeTomaUnaVez)
{
    PaginaModelo m = ModeloDe(PaginasSimulador::ElementosCapacidadCarga(true));
    // The function returns a reference, so assigning to its result sets the pending value.
    PraderaDron::AforoPendiente() = 2.35;
    basSimuladores::Recalcular(u"CapCarga"_s, m, {});
    // The reading goes into the visible box and also into the hidden field, before the results are
    // computed.
    EXPECT_EQ(m.texto(u"txtAforoMetro"_s), u"2.35");
    EXPECT_EQ(m.texto(u"hdnAforo"_s), u"2.35");
    EXPECT_EQ(PraderaDron::AforoPendiente(), 0);
    // With nothing pending, a value typed afterwards must survive the next run.
    m.poner(u"txtAforoMetro"_s, true, u"3"_s);
    basSimuladores::Recalcular(u"CapCarga"_s, m, {});
    EXPECT_EQ(m.texto(u"txtAforoMetro"_s), u"3");

    // Another kind leaves it pending; a page without the boxes still takes it.
    PraderaDron::KgCO2Mt2Pendiente() = 0.4567;
    basSimuladores::Recalcular(u"CapCarga"_s, m, {});
    EXPECT_EQ(PraderaDron::KgCO2Mt2Pendiente(), 0.4567);
    PaginaModelo co2 = ModeloDe(PaginasSimulador::ElementosCaptacionCO2(false));
    basSimuladores::Recalcular(u"CaptacionCO2"_s, co2, {});
    EXPECT_EQ(co2.texto(u"txtKgCO2"_s), u"0.46");
    EXPECT_EQ(co2.texto(u"hdnKgCO2Mt2"_s), u"0.46");
    // Computed from the rounded box and not from 0.4567: 0.46 x 11.41 x 10000 = 52486.
    EXPECT_EQ(co2.texto(u"lblCO2Producido"_s), u"52486");
    PraderaDron::KgCO2Mt2Pendiente() = 2;
    // Has no boxes to receive the reading, yet the run clears it, so it cannot turn up later on
    // another page.
    PaginaModelo vacia;
    basSimuladores::Recalcular(u"CaptacionCO2"_s, vacia, {});
    EXPECT_EQ(PraderaDron::KgCO2Mt2Pendiente(), 0);
    PraderaDron::KgCO2Mt2Pendiente() = 2;
    basSimuladores::Recalcular(u"CaptacionCO2"_s, co2, {});
    // The number format keeps the decimal point of a whole value, hence "2." here. The run has
    // also taken the reading, so none is left for later tests.
    EXPECT_EQ(co2.texto(u"txtKgCO2"_s), u"2.");
}

// Inputs of the worked fattening example, chosen so that the results can be followed by hand.
const Textos kCeba = {{u"txtArea"_s, u"10"_s},
                      {u"txtCapacidadCarga"_s, u"5"_s},
                      {u"txtMortalidad"_s, u"2"_s},
                      {u"txtPesoInicialReal"_s, u"20"_s},
                      {u"txtPesoFinalDeseado"_s, u"40"_s},
                      {u"txtGananciaDiariaPeso"_s, u"200"_s},
                      {u"txtTiempoMuertoCiclo"_s, u"10"_s},
                      {u"txtValorKgCompra"_s, u"5"_s},
                      {u"txtValorKgVenta"_s, u"6"_s},
                      {u"txtCostoVariableNovillo"_s, u"30"_s},
                      {u"txtCostosFijosAsignables"_s, u"1000"_s},
                      {u"txtCostosFijos"_s, u"2000"_s}};

// The fattening chain leads from the area and the animals' growth to the yearly margin.
TEST(CadenaCeba, CasosDeLaPagina)
{
    // In "ejemplo" 10 x 5 = 50 animals, less 2% is 49. Gaining 20 kg at 200 g a day takes 100
    // days; with 10 idle days, 365 / 110 = 3.32 cycles and 162.68 animals a year. Buying 3253.6 kg
    // at 5 costs 16268, selling 6507.2 kg at 6 brings 39043.2, other costs are 4880.4 + 3000, and
    // 14,894.8 is left. Without daily gain the days are 0 and the idle time alone sets 365 / 10 =
    // 36.5 cycles. With total mortality the margin is just the fixed costs, -3,000.
    const Caso casos[] = {
        {"pagina nueva", {}, {},
         {{u"lblInventarioAnimales"_s, u"0."_s}, {u"lblDiasEngorde"_s, u"0"_s}, {u"lblNumCiclosAno"_s, u"0"_s},
          {u"lblPesoGanadoUnidad"_s, u"."_s}, {u"lblCostoInicial"_s, u"0."_s}, {u"lblMargenAno"_s, u"0."_s}}},
        {"ejemplo", kCeba, {},
         {{u"lblInventarioAnimales"_s, u"50."_s}, {u"lblNovillosCiclo"_s, u"49."_s}, {u"lblPesoAGanar"_s, u"20."_s},
          {u"lblDiasEngorde"_s, u"100."_s}, {u"lblNumCiclosAno"_s, u"3.32"_s}, {u"lblNovillosAno"_s, u"162.68"_s},
          {u"lblGananciaDiariaPeso1"_s, u"200."_s}, {u"lblPesoGanadoUnidad"_s, u"73."_s},
          {u"lblKgProducidosAno"_s, u"3253.6"_s}, {u"lblKgIniciales"_s, u"3253.6"_s},
          {u"lblCostoInicial"_s, u"16268."_s}, {u"lblKgFinal"_s, u"6507.2"_s}, {u"lblIngresoTotal"_s, u"39043.2"_s},
          {u"lblCostosVariables"_s, u"4880.4"_s}, {u"lblCostos"_s, u"7880.4"_s}, {u"lblMargenAno"_s, u"14,894.8"_s}}},
        {"sin ganancia", Con(kCeba, {{u"txtGananciaDiariaPeso"_s, u"0"_s}}), {},
         {{u"lblDiasEngorde"_s, u"0"_s}, {u"lblNumCiclosAno"_s, u"36.5"_s}, {u"lblKgProducidosAno"_s, u"0."_s}}},
        {"ciclos fijados", Con(kCeba, {{u"lblNumCiclosAno"_s, u"4"_s}, {u"lblNovillosCiclo"_s, u"49."_s}}),
         u"lblNumCiclosAno"_s,
         {{u"lblNumCiclosAno"_s, u"4"_s}, {u"lblNovillosAno"_s, u"196."_s}, {u"lblInventarioAnimales"_s, u"00"_s}}},
        {"mortalidad total", Con(kCeba, {{u"txtMortalidad"_s, u"100"_s}}), {},
         {{u"lblNovillosAno"_s, u"0."_s}, {u"lblIngresoTotal"_s, u"0."_s}, {u"lblMargenAno"_s, u"-3,000."_s}}},
    };
    for (const Caso& c : casos) {
        PaginaModelo m = ModeloDe(PaginasSimulador::ElementosCeba());
        Poner(m, c.entradas);
        basSimuladores::Recalcular(u"Ceba"_s, m, c.variable);
        Esperar(m, c.esperado, c.nombre);
    }
}

// The population chain writes its results into txt boxes rather than labels, and works in whole
// numbers.
TEST(CadenaPoblacion, CasosDeLaPagina)
{
    // Replacement follows the 20% cull, so 100 cows give 20 culled. Each difference is the actual
    // count less the normal one: 15 - 17 = -2, 10 - 13 = -3, 14 - 13 = 1 and 9 - 7 = 2.
    const Textos ejemplo = {{u"txtVacaInvActual"_s, u"100"_s},     {u"txtTD"_s, u"20"_s},
                            {u"txtNovVientreInvActual"_s, u"15"_s}, {u"txtCrecimientoIIInvActual"_s, u"10"_s},
                            {u"txtCrecimientoIInvActual"_s, u"14"_s}, {u"txtLactantesInvActual"_s, u"9"_s}};
    // Halves go to the even number: 25% of 50 is 12.5 and becomes 12, a rate of 12.5 becomes 12
    // and one of 13.5 becomes 14. The last case lands exactly on the 16-bit limit, as 20% of
    // 163835 is 32767. "ejemplo" starts from txtTR, yet that box is computed too.
    const Caso casos[] = {
        {"pagina nueva", {}, {},
         {{u"txtTR"_s, u"0"_s}, {u"txtVacasDescarte"_s, u"0"_s}, {u"txtNovVientreInvNormal"_s, u"0"_s},
          {u"txtLactantesDiferencia"_s, u"0"_s}}},
        {"ejemplo", ejemplo, u"txtTR"_s,
         {{u"txtTR"_s, u"20"_s}, {u"txtVacasDescarte"_s, u"20"_s}, {u"txtNovVientreInvNormal"_s, u"17"_s},
          {u"txtCrecimientoIIInvNormal"_s, u"13"_s}, {u"txtCrecimientoIInvNormal"_s, u"13"_s},
          {u"txtLactantesInvNormal"_s, u"7"_s}, {u"txtNovVientreDiferencia"_s, u"-2"_s},
          {u"txtCrecimientoIIDiferencia"_s, u"-3"_s}, {u"txtCrecimientoIDiferencia"_s, u"1"_s},
          {u"txtLactantesDiferencia"_s, u"2"_s}}},
        {"media al par", {{u"txtVacaInvActual"_s, u"50"_s}, {u"txtTD"_s, u"25"_s}}, {},
         {{u"txtVacasDescarte"_s, u"12"_s}, {u"txtNovVientreInvNormal"_s, u"10"_s}}},
        {"tasa 12.5", {{u"txtTD"_s, u"12.5"_s}}, {}, {{u"txtTR"_s, u"12"_s}}},
        {"tasa 13.5", {{u"txtTD"_s, u"13.5"_s}}, {}, {{u"txtTR"_s, u"14"_s}}},
        {"en el borde de 16 bits", {{u"txtVacaInvActual"_s, u"163835"_s}, {u"txtTD"_s, u"20"_s}}, {},
         {{u"txtVacasDescarte"_s, u"32767"_s}}},
    };
    for (const Caso& c : casos) {
        PaginaModelo m = ModeloDe(PaginasSimulador::ElementosPoblacion());
        Poner(m, c.entradas);
        const auto d = basSimuladores::Recalcular(u"Poblacion"_s, m, c.variable);
        // This kind hands back no element even when the run succeeds, unlike the milk chain.
        EXPECT_FALSE(d.devuelve) << c.nombre;
        Esperar(m, c.esperado, c.nombre);
    }
}

// A whole number beyond 16 bits is an overflow for the central handler:
// ignore keeps the box's value and goes on, abort ends the run there.
TEST(CadenaPoblacion, UnEnteroFueraDeDieciseisBitsVaAlManejadorCentral)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    QStringList informes;
    // Uses the same reference to a local list as the other handler tests, so the reset at the end
    // matters here too.
    ControlErrores::setObservador([&](long n, const QString& proc, const QString& modulo) {
        informes << QStringLiteral("%1 %2.%3").arg(n).arg(modulo, proc);
    });
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        informes.clear();
        PaginaModelo m = ModeloDe(PaginasSimulador::ElementosPoblacion());
        // 20% of 400000 is 80000, beyond 32767. The preset 120 shows whether the box was kept.
        Poner(m, {{u"txtVacaInvActual"_s, u"400000"_s}, {u"txtTD"_s, u"20"_s}, {u"txtVacasDescarte"_s, u"120"_s}});
        dialogos.encolarRespuesta(respuesta);
        basSimuladores::Recalcular(u"Poblacion"_s, m, {});
        EXPECT_EQ(informes, QStringList{u"6 basSimuladores.RecalcularArbol"_s});
        // The rate is written before the failing step, so it is there with both answers.
        EXPECT_EQ(m.texto(u"txtTR"_s), u"20");
        // On ignore the next step works from this kept 120 and gives 100; on abort that next box
        // stays at its fresh "0".
        EXPECT_EQ(m.texto(u"txtVacasDescarte"_s), u"120");
        if (respuesta == Dialogos::vbIgnore)
            EXPECT_EQ(m.texto(u"txtNovVientreInvNormal"_s), u"100");
        else
            EXPECT_EQ(m.texto(u"txtNovVientreInvNormal"_s), u"0");
        EXPECT_TRUE(dialogos.colasVacias());
    }
    ControlErrores::setObservador(nullptr);
}

// An unknown kind is a quiet no-op: no element, no writes and no ids.
TEST(Recalcular, OtrosTiposNoHacenNada)
{
    // "prodleche" differs from the milk kind in its capitals alone, so kind names are matched
    // exactly. The empty kind is covered as well.
    for (const QString& tipo : {u"arbolco2leche"_s, u"prodleche"_s, QString()}) {
        PaginaModelo m;
        // Gives the page a label the milk chain would rewrite, so an unwanted run would show up in
        // cambios.
        m.poner(u"lblPeriodo"_s, false, u"1"_s);
        const auto d = basSimuladores::Recalcular(tipo, m, {});
        EXPECT_FALSE(d.devuelve);
        EXPECT_TRUE(m.cambios().empty());
        EXPECT_TRUE(basSimuladores::IdsDelTipo(tipo).isEmpty());
    }
}

}  // namespace
