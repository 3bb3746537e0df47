// The ration balance pages on their page model: intake, the pasture row
// filling the rest, nutrients, totals and fibre ratios, the needs and what
// the ration allows, for meat and milk animals grazing and housed.

#include "simulators/PraderaDron.h"
#include "simulators/RacionSimulador.h"
#include "simulators/basSimuladores.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Textos = std::map<QString, QString>;

// Builds a page with the ids of the given kind, taking the text from entradas where there is one
// and an empty text otherwise. An entry whose id the kind does not list is dropped without notice,
// so a mistyped id shows up as a wrong figure and not as an error.
PaginaModelo Pagina(const QString& tipo, const Textos& entradas)
{
    PaginaModelo m;
    for (const QString& id : RacionSimulador::IdsDelTipo(tipo))
        m.poner(id, true, entradas.count(id) ? entradas.at(id) : QString());
    return m;
}

// Takes a by value so the shared base maps stay unchanged, and lets b win on a repeated id: the
// capped case lays "150" over the "18" that Filas gives txtPc[1]. Assigning through [] matters,
// since std::map::insert would keep the older text.
Textos Unir(Textos a, const Textos& b)
{
    for (const auto& [id, texto] : b)
        a[id] = texto;
    return a;
}

// Row 0 a pasture, row 1 a concentrate.
Textos Filas(const QString& ms1, const QString& fda1, const QString& e0, const QString& e1, const QString& kg1)
{
    // Row 0 gets no kilograms here because the recalculation derives them from the dry matter left
    // for the pasture. The rows after row 1 stay empty.
    return {{u"txtAlimento[0]"_s, u"Pasto"_s}, {u"txtMs[0]"_s, u"18"_s},     {u"txtPc[0]"_s, u"20"_s},
            {u"txtPp[0]"_s, u"20"_s},          {u"txtFDN[0]"_s, u"50"_s},    {u"txtFDA[0]"_s, u"30"_s},
            {u"txtEnergia[0]"_s, e0},          {u"txtAlimento[1]"_s, u"Concentrado"_s},
            {u"txtMs[1]"_s, ms1},              {u"txtPc[1]"_s, u"18"_s},     {u"txtPp[1]"_s, u"30"_s},
            {u"txtFDN[1]"_s, u"20"_s},         {u"txtFDA[1]"_s, fda1},       {u"txtEnergia[1]"_s, e1},
            {u"txtKgAlimento[1]"_s, kg1}};
}

// Ids absent from esperado are not checked, so a case has to name each figure it is meant to
// protect.
struct Caso {
    const char* nombre;
    const char* tipo;
    Textos entradas;
    Textos esperado;
};

TEST(RacionSimulador, CasosDeLasCuatroPaginas)
{
    // The same animal and feeds go to the grazing and the housed page, so the differences come
    // from the page kind: 1,120 g of intake grazing against 820 g housed, with the same 450 g of
    // concentrate in both.
    const Textos carne = Unir({{u"txtPesoAnimal"_s, u"30"_s}, {u"txtKgsGDP"_s, u"0.2"_s}},
                              Filas(u"90"_s, u"10"_s, u"2.4"_s, u"2.8"_s, u"0.5"_s));
    // Housed, the intake is 2,476.83 g and the concentrate gives 0.47 kg × 88 % = 413.6 g, which
    // leaves 2,063.23 g for the pasture, or 11.46 kg as fed at 18 %. Protein is 487.09 g; less
    // 51.84 g of maintenance and divided by 112.01 g per litre, it allows 3.89 litres.
    const Textos leche =
        Unir({{u"txtPesoAnimal"_s, u"60"_s}, {u"txtLts"_s, u"1.337"_s}, {u"txtPorGrasa"_s, u"6"_s},
              {u"txtPorProteina"_s, u"5"_s}, {u"txtDiasLactancia"_s, u"70"_s}},
             Filas(u"88"_s, u"8"_s, u"6"_s, u"7.5"_s, u"0.47"_s));
    // The first case by hand: 0.5 kg at 90 % is 450 g, so the pasture fills 1,120 − 450 = 670 g,
    // or 3.72 kg at 18 %. Its protein is 20 % of 670, 134 g, and lblPpGr is 20 % of that protein,
    // not of the dry matter: 26.8 g. Row 1 adds 81 g of protein, for a total of 215 g. Less 52.28
    // g of maintenance, 162.72 g remain, and at 344.15 g per kilogram they allow 0.473 kg.
    const Caso casos[] = {
        {"carne en pastoreo", RacionSimulador::kCarnePastoreo, carne,
         {{u"lblMsGrTotal"_s, u"1,120."_s}, {u"lblMsGr[1]"_s, u"450."_s}, {u"lblMsGr[0]"_s, u"670."_s},
          {u"lblKgAlimento[0]"_s, u"3.72"_s}, {u"lblPcGr[0]"_s, u"134."_s}, {u"lblPpGr[0]"_s, u"26.8"_s},
          {u"lblEnergiaGr[0]"_s, u"1.61"_s}, {u"lblPcGr[T]"_s, u"215."_s}, {u"lblPpGr[T]"_s, u"51.1"_s},
          {u"lblFDNGr[T]"_s, u"425."_s}, {u"lblFDAGr[T]"_s, u"246."_s}, {u"lblEnergiaGr[T]"_s, u"2.87"_s},
          {u"lblRFDN"_s, u"118.58"_s}, {u"lblRFDA"_s, u"87.86"_s}, {u"lblDisponiblePc"_s, u"215."_s},
          {u"lblManteniemientoPc"_s, u"52.28"_s}, {u"lblMantenimientoPp"_s, u"18.82"_s},
          {u"lblMantenimientoEnl"_s, u"1.52"_s}, {u"lblParaProdPc"_s, u"162.72"_s}, {u"lblReqKgPc"_s, u"344.15"_s},
          {u"lblReqKgEnl"_s, u"7.78"_s}, {u"lblPotencialPc"_s, u"0.473"_s}, {u"lblPotencialPp"_s, u"0.261"_s},
          {u"lblPotencialEnl"_s, u"0.173"_s}, {u"lblMsGr[2]"_s, u"0."_s}, {u"lblPcGr[2]"_s, u"0."_s},
          {u"lblEnergiaGr[5]"_s, u"0."_s}, {u"lblAlimento[1]"_s, u"Concentrado"_s}}},
        {"carne estabulada", RacionSimulador::kCarneEstabulado, carne,
         {{u"lblMsGrTotal"_s, u"820."_s}, {u"lblMsGr[0]"_s, u"370."_s}, {u"lblKgAlimento[0]"_s, u"2.06"_s},
          {u"lblPcGr[T]"_s, u"155."_s}, {u"lblPpGr[T]"_s, u"39.1"_s}, {u"lblFDNGr[T]"_s, u"275."_s},
          {u"lblFDAGr[T]"_s, u"156."_s}, {u"lblEnergiaGr[T]"_s, u"2.15"_s}, {u"lblRFDN"_s, u"104.8"_s},
          {u"lblManteniemientoPc"_s, u"209.09"_s}, {u"lblParaProdPc"_s, u"-54.09"_s},
          {u"lblReqKgPc"_s, u"311.84"_s}, {u"lblReqKgEnl"_s, u"-5.47"_s}, {u"lblPotencialPc"_s, u"-0.03"_s},
          {u"lblPotencialPp"_s, u"-0.06"_s}, {u"lblPotencialEnl"_s, u"0.17"_s}}},
        {"leche estabulada", RacionSimulador::kLecheEstabulado, leche,
         {{u"lblMsGrTotal"_s, u"2,476.83"_s}, {u"lblMsGr[1]"_s, u"413.6"_s}, {u"lblMsGr[0]"_s, u"2,063.23"_s},
          {u"lblKgAlimento[0]"_s, u"11.46"_s}, {u"lblPcGr[T]"_s, u"487.09"_s}, {u"lblPpGr[T]"_s, u"104.86"_s},
          {u"lblFDAGr[T]"_s, u"652.06"_s}, {u"lblEnergiaGr[T]"_s, u"15.48"_s}, {u"lblRFDN"_s, u"140.59"_s},
          {u"lblRFDA"_s, u"105.3"_s}, {u"lblManteniemientoPc"_s, u"51.84"_s},
          {u"lblMantenimientoEnl"_s, u"4.25"_s}, {u"lblReqLtPc"_s, u"112.01"_s}, {u"lblReqLtPp"_s, u"40.32"_s},
          {u"lblReqLtEnl"_s, u"4.27"_s}, {u"lblPotencialPc"_s, u"3.89"_s}, {u"lblPotencialPp"_s, u"2.14"_s},
          {u"lblPotencialEnl"_s, u"2.63"_s}}},
        {"leche en pastoreo", RacionSimulador::kLechePastoreo, leche,
         {{u"lblMsGrTotal"_s, u"1,660.44"_s}, {u"lblMsGr[0]"_s, u"1,246.84"_s}, {u"lblKgAlimento[0]"_s, u"6.93"_s},
          {u"lblPcGr[T]"_s, u"323.82"_s}, {u"lblFDNGr[T]"_s, u"706.14"_s}, {u"lblEnergiaGr[T]"_s, u"10.58"_s},
          {u"lblRFDN"_s, u"132.9"_s}, {u"lblParaProdPc"_s, u"271.98"_s}, {u"lblPotencialPc"_s, u"2.43"_s},
          {u"lblPotencialPp"_s, u"1.33"_s}, {u"lblPotencialEnl"_s, u"1.48"_s}}},
        // Four decimals of kilograms: the row's nutrients start from the grams
        // as shown.
        {"gramos como se muestran", RacionSimulador::kLecheEstabulado,
         Unir(leche, {{u"txtKgAlimento[1]"_s, u"0.4701"_s}, {u"txtPc[1]"_s, u"10"_s}}),
         {{u"lblMsGr[1]"_s, u"413.69"_s}, {u"lblPcGr[1]"_s, u"41.37"_s}}},
        {"topes al cien", RacionSimulador::kCarnePastoreo,
         Unir(carne, {{u"txtPc[1]"_s, u"150"_s}, {u"txtEnergia[1]"_s, u"150"_s}, {u"txtKgAlimento[1]"_s, u"150"_s}}),
         {{u"txtPc[1]"_s, u"100"_s}, {u"txtEnergia[1]"_s, u"150"_s}, {u"txtKgAlimento[1]"_s, u"150"_s},
          {u"lblMsGr[1]"_s, u"135,000."_s}, {u"lblPcGr[1]"_s, u"135,000."_s}, {u"lblMsGr[0]"_s, u"-133,880."_s},
          {u"lblKgAlimento[0]"_s, u"-743.78"_s}}},
        {"letras en una proteina", RacionSimulador::kCarnePastoreo,
         Unir(carne, {{u"txtPc[1]"_s, u"abc"_s}, {u"lblPcGr[1]"_s, u"7"_s}}),
         {{u"lblPcGr[1]"_s, u"7"_s}, {u"lblPcGr[T]"_s, u"134."_s}, {u"lblFDNGr[T]"_s, u"425."_s}}},
    };
    // The last two cases fix the edges. Protein above 100 is rewritten as 100 while energy and
    // kilograms are left as typed, and a concentrate of 135,000 g drives the pasture to 1,120 −
    // 135,000 = −133,880 g with no floor at zero. A protein that is not a number keeps the old
    // label and stays out of the protein total, yet the row still counts for fibre.
    for (const Caso& c : casos) {
        const QString tipo = QString::fromLatin1(c.tipo);
        PaginaModelo m = Pagina(tipo, c.entradas);
        const auto d = basSimuladores::Recalcular(tipo, m, u"lblPotencialPc"_s);
        EXPECT_TRUE(d.corrido) << c.nombre;
        EXPECT_FALSE(d.devuelve) << c.nombre;
        // Texts are compared exactly, so the thousands comma and the trailing point belong to the
        // result: "1,120." is not the same as "1,120".
        for (const auto& [id, texto] : c.esperado)
            EXPECT_EQ(m.texto(id).toStdString(), texto.toStdString()) << c.nombre << ": " << id.toStdString();
    }
}

// No intake divides the fibre ratios by zero, and a negative weight on the
// housed page has no power 0.75: each goes to the central handler. Ignore
// keeps the label's text and goes on; abort ends the recalculation there.
TEST(RacionSimulador, SinConsumoLasDivisionesVanAlManejadorCentral)
{
    Dialogos::ScriptedDialogService dialogos;
    // Declared after dialogos, whose address it takes, so that it is destroyed first.
    Dialogos::ServicioInstalado instalado(&dialogos);
    QStringList informes;
    // The handler gives the procedure before the module; the text is put together the other way
    // round, as in "11 basSimuladores.RecalcularArbol". The lambda refers to the local informes,
    // so it must be removed before the test returns.
    ControlErrores::setObservador([&](long n, const QString& proc, const QString& modulo) {
        informes << u"%1 %2.%3"_s.arg(n).arg(modulo, proc);
    });
    const Textos leche =
        Unir({{u"txtPesoAnimal"_s, u"60"_s}, {u"txtLts"_s, u"1.337"_s}, {u"txtPorGrasa"_s, u"6"_s},
              {u"txtPorProteina"_s, u"5"_s}, {u"txtDiasLactancia"_s, u"70"_s}},
             Filas(u"88"_s, u"8"_s, u"6"_s, u"7.5"_s, u"0.47"_s));
    // Hides the outer Caso inside this test, adding the answers to give and the reports to expect.
    struct Caso {
        const char* nombre;
        const char* tipo;
        Textos entradas;
        std::vector<int> respuestas;
        QStringList informes;
        Textos esperado;
    };
    // Error 11 is the division by zero; the negative weight raises error 5, an invalid argument,
    // instead.
    const QString cero = u"11 basSimuladores.RecalcularArbol"_s;
    // In the first case the missing animal gives no intake, so the pasture becomes 0 − 450 = −450
    // g and both fibre ratios fail, one answer for each. In the second, abort at the first ratio
    // leaves the maintenance label at its old "7", which shows that maintenance comes after the
    // ratios. In the third, the failed power is ignored, the intake stays at zero, and the two
    // ratios then fail as well.
    const Caso casos[] = {
        // A pasture without dry matter keeps its kilograms: no division there.
        {"sin animal, omitir", RacionSimulador::kCarnePastoreo,
         Unir(Filas(u"90"_s, u"10"_s, u"2.4"_s, u"2.8"_s, u"0.5"_s),
              {{u"lblRFDN"_s, u"9"_s}, {u"lblRFDA"_s, u"9"_s}, {u"txtMs[0]"_s, u""_s},
               {u"lblKgAlimento[0]"_s, u"4"_s}}),
         {Dialogos::vbIgnore, Dialogos::vbIgnore}, {cero, cero},
         {{u"lblMsGrTotal"_s, u"0."_s}, {u"lblRFDN"_s, u"9"_s}, {u"lblRFDA"_s, u"9"_s},
          {u"lblMsGr[0]"_s, u"-450."_s}, {u"lblKgAlimento[0]"_s, u"4"_s}, {u"lblManteniemientoPc"_s, u"6.53"_s}}},
        {"sin animal, anular", RacionSimulador::kCarnePastoreo,
         Unir(Filas(u"90"_s, u"10"_s, u"2.4"_s, u"2.8"_s, u"0.5"_s),
              {{u"lblRFDN"_s, u"9"_s}, {u"lblRFDA"_s, u"9"_s}, {u"lblManteniemientoPc"_s, u"7"_s}}),
         {Dialogos::vbAbort}, {cero},
         {{u"lblRFDN"_s, u"9"_s}, {u"lblRFDA"_s, u"9"_s}, {u"lblManteniemientoPc"_s, u"7"_s}}},
        {"peso negativo", RacionSimulador::kLecheEstabulado,
         Unir(leche, {{u"txtPesoAnimal"_s, u"-5"_s}, {u"lblMsGrTotal"_s, u"9"_s}, {u"lblRFDN"_s, u"9"_s}}),
         {Dialogos::vbIgnore, Dialogos::vbIgnore, Dialogos::vbIgnore},
         {u"5 basSimuladores.RecalcularArbol"_s, cero, cero},
         {{u"lblMsGrTotal"_s, u"0."_s}, {u"lblRFDN"_s, u"9"_s}, {u"lblMsGr[0]"_s, u"-413.6"_s}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        informes.clear();
        // The answers must be queued before the recalculation, which asks for them while it runs,
        // in this order.
        for (const int r : c.respuestas)
            dialogos.encolarRespuesta(r);
        const QString tipo = QString::fromLatin1(c.tipo);
        PaginaModelo m = Pagina(tipo, c.entradas);
        basSimuladores::Recalcular(tipo, m, {});
        // Comparing the lists checks the number and the order of the errors as well as their text.
        EXPECT_EQ(informes, c.informes);
        for (const auto& [id, texto] : c.esperado)
            EXPECT_EQ(m.texto(id).toStdString(), texto.toStdString()) << id.toStdString();
        // An answer left over would mean that an expected question was never asked, and it would
        // be served to the next case.
        EXPECT_TRUE(dialogos.colasVacias());
    }
    ControlErrores::setObservador(nullptr);
}

TEST(RacionSimulador, LaPraderaEntregadaLlenaLaFilaCeroUnaVez)
{
    // The handed-over pasture is shared state outside the page: it waits until a recalculation
    // takes it.
    PraderaDron::Pradera p;
    p.alimento = u"Pradera"_s;
    p.materiaSeca = 22;
    p.proteina = 14;
    p.proteinaPasante = 25;
    p.fdn = 55;
    p.fda = 33;
    p.energia = 6.2;
    p.calcio = 0.4;
    PraderaDron::EntregarPradera(p);
    const QString tipo = QString::fromLatin1(RacionSimulador::kLechePastoreo);
    // The "18" typed for dry matter is there to be replaced by the pasture's 22.
    PaginaModelo m = Pagina(tipo, {{u"txtPesoAnimal"_s, u"60"_s}, {u"txtMs[0]"_s, u"18"_s}});
    basSimuladores::Recalcular(tipo, m, {});
    const Textos fila0 = {{u"txtAlimento[0]"_s, u"Pradera"_s}, {u"txtMs[0]"_s, u"22"_s}, {u"txtPc[0]"_s, u"14"_s},
                          {u"txtPp[0]"_s, u"25"_s},            {u"txtFDN[0]"_s, u"55"_s}, {u"txtFDA[0]"_s, u"33"_s},
                          {u"txtEnergia[0]"_s, u"6.2"_s},      {u"lblEnergiaGr[0]"_s, u"9.3"_s}};
    for (const auto& [id, texto] : fila0)
        EXPECT_EQ(m.texto(id).toStdString(), texto.toStdString()) << id.toStdString();
    // Taking the pasture empties the pending one, and an empty alimento is how that shows.
    EXPECT_TRUE(PraderaDron::PraderaPendiente().alimento.isEmpty());

    // A second run must not write the pasture again. With no other feed and no litres, row 0 takes
    // the whole 1,500 g, so the typed 16 % gives 240 g of protein.
    m.poner(u"txtPc[0]"_s, true, u"16"_s);
    basSimuladores::Recalcular(tipo, m, {});
    EXPECT_EQ(m.texto(u"txtPc[0]"_s), u"16"_s);
    EXPECT_EQ(m.texto(u"lblPcGr[0]"_s), u"240."_s);
}

// A drone-analysed pasture carries a cut pasture's dry matter, so row 0
// gets its kilograms on a ration page as on a mineral page.
TEST(RacionSimulador, LaPraderaDelDronLlevaSuMateriaSeca)
{
    // The arguments are protein, energy, FDN and FDA. Dry matter and by-pass protein do not come
    // from them and are expected at 18 and 20.
    const PraderaDron::Pradera p = PraderaDron::Analizada(12.5, 6.1, 45.678, 30.004);
    EXPECT_EQ(p.alimento, u"Pradera"_s);
    EXPECT_EQ(p.materiaSeca, 18);
    EXPECT_EQ(p.proteina, 12.5);
    EXPECT_EQ(p.proteinaPasante, 20);
    // The fibres are rounded to two decimals on the way in: 45.678 becomes 45.68 and 30.004
    // becomes 30.
    EXPECT_DOUBLE_EQ(p.fdn, 45.68);
    EXPECT_DOUBLE_EQ(p.fda, 30.0);
    EXPECT_EQ(p.energia, 6.1);
    EXPECT_EQ(p.calcio + p.potasio + p.boro, 0) << "the photo gives no minerals";

    // "###.##" rounds a half up as the figure reads: the fibre of a band
    // value of 145, 26.866 + 0.3082 × 145, is held as 71.554999….
    EXPECT_DOUBLE_EQ(PraderaDron::Analizada(12.5, 6.1, 26.866 + 0.3082 * 145, 30).fdn, 71.56);

    PraderaDron::EntregarPradera(p);
    const QString tipo = QString::fromLatin1(RacionSimulador::kCarnePastoreo);
    PaginaModelo m = Pagina(tipo, {{u"txtPesoAnimal"_s, u"30"_s}, {u"txtKgsGDP"_s, u"0.2"_s}});
    basSimuladores::Recalcular(tipo, m, {});
    EXPECT_EQ(m.texto(u"txtMs[0]"_s), u"18"_s);
    EXPECT_EQ(m.texto(u"lblKgAlimento[0]"_s), u"6.22"_s) << "1,120 g of dry matter at 18 %";
    EXPECT_TRUE(PraderaDron::PraderaPendiente().alimento.isEmpty());
}

}  // namespace
