/*
 * Recomputes a simulator page as a chain of steps that read their inputs and the earlier results
 * back from the page and write their own result there. Recalcular picks the chain by the kind of
 * page, and Correr runs it in order, either whole or from the step after the result the caller
 * names; the population chain always runs whole. Results travel between steps as formatted text,
 * so the rounding of one step carries into the next and the order of the steps is part of the
 * calculation. Errors inside a step go to the central handler, whose abort ends the chain with the
 * earlier results left on the page. IdsDelTipo lists the ids of a kind and so also decides whether
 * the kind is known; kinds without a chain here are passed to the ration module and then to
 * basSimuladores2.
 */
#include "simulators/basSimuladores.h"

#include "simulators/LecturaSimulador.h"
#include "simulators/PraderaDron.h"
#include "simulators/RacionSimulador.h"
#include "simulators/basSimuladores2.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace LecturaSimulador;

namespace basSimuladores {

namespace {

// One link of a chain. The step hands nothing to the next one except through the page, which is
// why a chain can be entered in the middle: results of the steps passed over are read as the page
// already holds them.
struct Paso {
    QString id;       // the result it writes
    bool entrada;     // a caller may start the chain after it
    std::function<void(PaginaModelo&)> calcular;
};

// The handler's abort ends a recalculation: what the page holds so far stays.
struct FinRecalculo {};

// A step whose division the central handler hears of: on ignore the label
// keeps its text, on retry the division runs again, on abort the run ends.
void DividirConTrampa(const std::function<void()>& paso)
{
    // Only the abort outcome becomes an exception; after any other outcome the call returns
    // normally and the caller goes on with its next step. FinRecalculo has no base class, so a
    // catch for std::exception does not take it.
    if (AtraparErrores(u"RecalcularArbol"_s, u"basSimuladores"_s, paso).fin == FinPaso::Salida)
        throw FinRecalculo{};
}

// Every step under the trap; false when the handler's abort ended the run.
bool Correr(PaginaModelo& m, const std::vector<Paso>& pasos, const QString& variable)
{
    // The chain starts after the step named by variable, so that result stays as the page has it.
    // In the milk chain "lblPeriodo" is step 1, so inicio becomes 2. A name that matches no entry
    // step leaves 0 and the whole chain runs; the name of the last step gives pasos.size(), so
    // nothing runs and the result is true.
    size_t inicio = 0;
    for (size_t i = 0; i < pasos.size(); ++i)
        if (pasos[i].entrada && pasos[i].id == variable)
            inicio = i + 1;
    try {
        for (size_t i = inicio; i < pasos.size(); ++i)
            DividirConTrampa([&] { pasos[i].calcular(m); });
    } catch (const FinRecalculo&) {
        return false;
    }
    return true;
}

// A result beyond the range of a double is an overflow for the central
// handler, not an empty label.
double Finito(double valor)
{
    // isfinite is false for NaN as well as for both infinities, so an undefined quotient such as
    // 0/0 is raised as an overflow too.
    if (!std::isfinite(valor))
        throw db::Error(ControlErrores::Err::Desbordamiento, u"Desbordamiento"_s);
    return valor;
}

// This function and TextoPlano below hide the LecturaSimulador functions of the same names inside
// this namespace. An unqualified call therefore gets the range check, while a call written with
// LecturaSimulador:: goes past it.
QString Patron(double valor, QStringView patron) { return LecturaSimulador::Patron(Finito(valor), patron); }

QString TextoPlano(double valor) { return LecturaSimulador::TextoPlano(Finito(valor)); }

// A guarded quotient: the literal when the divisor is exactly 0, else the
// pattern of the quotient (an unguarded zero gives the empty text).
QString Cociente(double dividendo, double divisor, const QString& literal, QStringView patron)
{
    // Only an exact 0 takes the literal. A tiny divisor still divides, and if the quotient leaves
    // the range of a double, Patron raises the overflow.
    if (divisor == 0)
        return literal;
    return Patron(dividendo / divisor, patron);
}

// ---- Milk production -------------------------------------------------------

const QStringList kIdsLeche = {
    u"txtArbolFechaInicial"_s, u"txtArbolFechaFinal"_s, u"txtInterparto"_s, u"txtDiasSecos"_s,
    u"txtInventarioPromedioVacas1"_s, u"txtPromocionA150Dias"_s, u"txtDiasEnProduccion"_s,
    u"lblFechaInicial"_s, u"lblFechaFinal"_s, u"lblPeriodo"_s, u"lblPorcentajeVacasEnProduccion"_s,
    u"lblVacasEnProduccion"_s, u"lblPromLtsVacaAno"_s, u"lblProduccionDia"_s, u"lblLtsLechePeriodo"_s};

// Checks both dates before any step runs. With a bad date the page is left untouched and the
// result carries a message and a title, without corrido being set; devuelve stays true in that
// case and otherwise tells whether the chain got to its end.
Desenlace Leche(PaginaModelo& m, const QString& variable)
{
    Desenlace d;
    d.devuelve = true;
    // A page without the box gives a null QDate, which is not valid, so a missing box ends in the
    // same message as an unreadable date.
    const QDate inicial = m.tiene(u"txtArbolFechaInicial"_s) ? LeerFecha(m.texto(u"txtArbolFechaInicial"_s)) : QDate();
    if (!inicial.isValid()) {
        d.mensaje = u"La Fecha Inicial no es válida"_s;
        d.titulo = u"Fecha Inicial No Valida"_s;
        return d;
    }
    const QDate final_ = m.tiene(u"txtArbolFechaFinal"_s) ? LeerFecha(m.texto(u"txtArbolFechaFinal"_s)) : QDate();
    if (!final_.isValid()) {
        d.mensaje = u"La Fecha Final no es válida"_s;
        d.titulo = u"Fecha Final No Valida"_s;
        return d;
    }
    d.corrido = true;
    // The first two steps hold the dates by reference, so the vector must not outlive this call.
    // The period is daysTo, which leaves out the first day: 1 to 31 January gives 30.
    const std::vector<Paso> pasos = {
        {u"lblFechaInicial"_s, false,
         [&](PaginaModelo& p) {
             // Both date labels belong to one step that is no entry point: naming lblFechaInicial
             // runs the whole chain, while naming a later result leaves the two labels as they
             // are.
             p.escribir(u"lblFechaInicial"_s, TextoFecha(inicial));
             p.escribir(u"lblFechaFinal"_s, TextoFecha(final_));
         }},
        {u"lblPeriodo"_s, true,
         [&](PaginaModelo& p) { p.escribir(u"lblPeriodo"_s, TextoPlano(double(inicial.daysTo(final_)))); }},
        {u"lblPorcentajeVacasEnProduccion"_s, true,
         [](PaginaModelo& p) {
             // With txtInterparto 400 and txtDiasSecos 60 the result is 340 * 100 / 400 = 85. It
             // is a percentage, so the next step divides by 100 again.
             const double interparto = p.numero(u"txtInterparto"_s);
             const double dias = interparto - p.numero(u"txtDiasSecos"_s);
             p.escribir(u"lblPorcentajeVacasEnProduccion"_s,
                        Cociente(dias * 100, interparto, u"0"_s, u"##."));
         }},
        {u"lblVacasEnProduccion"_s, true,
         [](PaginaModelo& p) {
             p.escribir(u"lblVacasEnProduccion"_s,
                        Patron(p.numero(u"txtInventarioPromedioVacas1"_s) *
                                   p.numero(u"lblPorcentajeVacasEnProduccion"_s) / 100,
                               u"##"));
         }},
        {u"lblPromLtsVacaAno"_s, true,
         [](PaginaModelo& p) {
             // The yield is corrected by 0.08 for each 30 days away from day 150. A value of 20 at
             // 210 days gives 20 * (1 - 60 * 0.08 / 30) = 16.8; at 150 days it is unchanged, below
             // 150 it rises, and at 525 days the factor reaches 0.
             p.escribir(u"lblPromLtsVacaAno"_s,
                        Patron(p.numero(u"txtPromocionA150Dias"_s) *
                                   (1 - (p.numero(u"txtDiasEnProduccion"_s) - 150) * 0.08 / 30),
                               u"#.0"));
         }},
        {u"lblProduccionDia"_s, true,
         [](PaginaModelo& p) {
             p.escribir(u"lblProduccionDia"_s,
                        TextoPlano(p.numero(u"lblVacasEnProduccion"_s) * p.numero(u"lblPromLtsVacaAno"_s)));
         }},
        {u"lblLtsLechePeriodo"_s, true,
         [](PaginaModelo& p) {
             p.escribir(u"lblLtsLechePeriodo"_s,
                        Patron(p.numero(u"lblProduccionDia"_s) * p.numero(u"lblPeriodo"_s), u"##,###."));
         }},
    };
    d.devuelve = Correr(m, pasos, variable);
    return d;
}

// ---- Meat production -------------------------------------------------------

const QStringList kIdsCarne = {
    u"txtNacidosVivosPorParto"_s, u"txtMortalidadPredestete"_s, u"txtPorcentajeDescarteCrias"_s,
    u"txtPartosHembraPorAno"_s, u"txtAnosHembraAcumulados"_s, u"txtGananciaDiaria"_s, u"txtEdadDestete"_s,
    u"txtPesoNacimiento"_s, u"lblCriasDestetasPorParto"_s, u"lblCriasDestetasHemAno"_s, u"lblCriasDestetas"_s,
    u"lblPesoGanado"_s, u"lblPesoDestete"_s, u"lblKgsCarneDestetaPeriodo"_s};

// A result written as plain text.
Paso Plano(const QString& id, std::function<double(const PaginaModelo&)> valor)
{
    // id and valor are copied into the step because it runs long after this call has returned. The
    // value is computed and range-checked before escribir is reached, so a failing step leaves the
    // old label text in place.
    return {id, true, [id, valor](PaginaModelo& p) { p.escribir(id, TextoPlano(valor(p))); }};
}

Desenlace Carne(PaginaModelo& m, const QString& variable)
{
    const std::vector<Paso> pasos = {
        Plano(u"lblCriasDestetasPorParto"_s,
              [](const PaginaModelo& p) {
                  // The two percentages are added up, not applied one after the other: 5 and 10
                  // with 0.9 births give (1 - 0.15) * 0.9 = 0.765.
                  return (1 - (p.numero(u"txtMortalidadPredestete"_s) / 100 +
                               p.numero(u"txtPorcentajeDescarteCrias"_s) / 100)) *
                         p.numero(u"txtNacidosVivosPorParto"_s);
              }),
        Plano(u"lblCriasDestetasHemAno"_s,
              [](const PaginaModelo& p) {
                  return p.numero(u"txtPartosHembraPorAno"_s) * p.numero(u"lblCriasDestetasPorParto"_s);
              }),
        Plano(u"lblCriasDestetas"_s,
              [](const PaginaModelo& p) {
                  return p.numero(u"lblCriasDestetasHemAno"_s) * p.numero(u"txtAnosHembraAcumulados"_s);
              }),
        Plano(u"lblPesoGanado"_s,
              [](const PaginaModelo& p) {
                  // The daily gain is in grams and the division by 1000 brings it to kilos: 500
                  // over 240 days gives 120, which the next step adds to the birth weight.
                  return p.numero(u"txtGananciaDiaria"_s) * p.numero(u"txtEdadDestete"_s) / 1000;
              }),
        Plano(u"lblPesoDestete"_s,
              [](const PaginaModelo& p) { return p.numero(u"txtPesoNacimiento"_s) + p.numero(u"lblPesoGanado"_s); }),
        Plano(u"lblKgsCarneDestetaPeriodo"_s,
              [](const PaginaModelo& p) { return p.numero(u"lblPesoDestete"_s) * p.numero(u"lblCriasDestetas"_s); }),
    };
    // The chain counts as run even when the handler aborted it; only the last value tells the two
    // apart.
    return {true, {}, {}, Correr(m, pasos, variable)};
}

// ---- Reproduction ----------------------------------------------------------

const QStringList kIdsReproduccion = {
    u"txtIntervaloPartoServicio"_s, u"txtIntervaloServicioConcepcion"_s, u"txtPartosVacasGestación"_s,
    u"txtTasaDescarte"_s, u"txtAnosVaca"_s, u"txtEdadConcepcionNovillas"_s, u"txtEdadAptaNovillas"_s,
    u"txtPartosNovillasGestacion"_s, u"txtAnosNovilla"_s, u"lblIntervaloPartoConcepcion"_s,
    u"lblIntervaloEntrePartos"_s, u"lblPartosVacaAno"_s, u"lblPartosVacas"_s,
    u"lblIntervaloAptaConcepcionNovillas"_s, u"lblIntervaloAptaPartoNovillas"_s, u"lblPartosNovillaAno"_s,
    u"lblPartosNovillas"_s, u"lblAnosHembraAcumulado"_s, u"lblPartosEnElPeriodo"_s, u"lblPartosHembraAno"_s};

Desenlace Reproduccion(PaginaModelo& m, const QString& variable)
{
    // Shortens the formulas below. The [=] lambdas copy it, so the steps do not depend on this
    // local variable.
    auto V = [](const PaginaModelo& p, const char16_t* id) { return p.numero(QString::fromUtf16(id)); };
    std::vector<Paso> pasos = {
        Plano(u"lblIntervaloPartoConcepcion"_s,
              [=](const PaginaModelo& p) {
                  return V(p, u"txtIntervaloPartoServicio") + V(p, u"txtIntervaloServicioConcepcion");
              }),
        Plano(u"lblIntervaloEntrePartos"_s,
              [=](const PaginaModelo& p) {
                  // This id is spelt with an accent, while txtPartosNovillasGestacion has none.
                  // Both spellings must stay equal to those in kIdsReproduccion, since the value
                  // is looked up by the id.
                  return V(p, u"lblIntervaloPartoConcepcion") + V(p, u"txtPartosVacasGestación");
              }),
        {u"lblPartosVacaAno"_s, true,
         [=](PaginaModelo& p) {
             // The guard tests the interval; a cull rate of -100 leaves a
             // zero divisor, a division by zero for the central handler.
             const double intervalo = V(p, u"lblIntervaloEntrePartos");
             if (intervalo == 0) {
                 p.escribir(u"lblPartosVacaAno"_s, u"0.00"_s);
                 return;
             }
             // A second trap inside the one Correr sets: a retry here repeats the division and
             // reads the cull rate again, but keeps the interval already read.
             DividirConTrampa([&] {
                 // A rate of 25 and an interval of 400 give a divisor of 1.25 * 400 = 500 and a
                 // result of 365 / 500 = 0.73.
                 const double divisor = (V(p, u"txtTasaDescarte") / 100 + 1) * intervalo;
                 // Raised by hand because dividing a double by zero throws nothing: it would give
                 // an infinity, which Finito would report as an overflow instead of a division by
                 // zero.
                 if (divisor == 0)
                     throw db::Error(ControlErrores::Err::DivisionPorCero, u"División por cero"_s);
                 p.escribir(u"lblPartosVacaAno"_s, Patron(365 / divisor, u"##.00"));
             });
         }},
        Plano(u"lblPartosVacas"_s,
              [=](const PaginaModelo& p) { return V(p, u"lblPartosVacaAno") * V(p, u"txtAnosVaca"); }),
        Plano(u"lblIntervaloAptaConcepcionNovillas"_s,
              [=](const PaginaModelo& p) {
                  // The ages count in months, taken as 30 days each: 24 and 18 give 180 days, to
                  // which the next step adds the gestation.
                  return (V(p, u"txtEdadConcepcionNovillas") - V(p, u"txtEdadAptaNovillas")) * 30;
              }),
        Plano(u"lblIntervaloAptaPartoNovillas"_s,
              [=](const PaginaModelo& p) {
                  return V(p, u"lblIntervaloAptaConcepcionNovillas") + V(p, u"txtPartosNovillasGestacion");
              }),
        {u"lblPartosNovillaAno"_s, true,
         [=](PaginaModelo& p) {
             p.escribir(u"lblPartosNovillaAno"_s,
                        Cociente(365, V(p, u"lblIntervaloAptaPartoNovillas"), u"0.00"_s, u"##.00"));
         }},
        Plano(u"lblPartosNovillas"_s,
              [=](const PaginaModelo& p) { return V(p, u"lblPartosNovillaAno") * V(p, u"txtAnosNovilla"); }),
        Plano(u"lblAnosHembraAcumulado"_s,
              [=](const PaginaModelo& p) { return V(p, u"txtAnosVaca") + V(p, u"txtAnosNovilla"); }),
        Plano(u"lblPartosEnElPeriodo"_s,
              [=](const PaginaModelo& p) { return V(p, u"lblPartosNovillas") + V(p, u"lblPartosVacas"); }),
        {u"lblPartosHembraAno"_s, true,
         [=](PaginaModelo& p) {
             p.escribir(u"lblPartosHembraAno"_s,
                        Cociente(V(p, u"lblPartosEnElPeriodo"), V(p, u"lblAnosHembraAcumulado"), u"0.00"_s,
                                 u"##.00"));
         }},
    };
    // The loop below calls DividirConTrampa without Correr, so an abort there surfaces as
    // FinRecalculo and has to be caught here. Correr catches its own and returns false.
    try {
        // The numbers in the loop are positions in pasos: 3 lblPartosVacas, 7 lblPartosNovillas, 8
        // lblAnosHembraAcumulado, 9 lblPartosEnElPeriodo and 10 lblPartosHembraAno. Adding or
        // moving a step above shifts them, so the list must change with it. The births a year of
        // steps 2 and 6 are used as the page holds them.
        if (variable == u"lblAnosHembraAcumulado"_s) {
            // The female-years asked for: births of both groups again, the
            // maiden intervals passed over, the years rewritten from the inputs.
            for (size_t i : {3u, 7u, 8u, 9u, 10u})
                DividirConTrampa([&] { pasos[i].calcular(m); });
        } else if (!Correr(m, pasos, variable)) {
            return {true, {}, {}, false};
        }
    } catch (const FinRecalculo&) {
        return {true, {}, {}, false};
    }
    return {true, {}, {}, true};
}

// ---- Carrying capacity -----------------------------------------------------

const QStringList kIdsCapCarga = {
    u"txtDiasPastoreo"_s, u"txtDiasRecuperacion"_s, u"txtArea"_s, u"txtAforoMetro"_s, u"hdnAforo"_s,
    u"txtPerdidaPastoreo"_s, u"txtPerdidaMalezas"_s, u"txtPerdidaClima"_s, u"txtPesoAnimal"_s,
    u"txtProduccionAnimal"_s, u"txtMateriaSeca"_s, u"txtSuplementacion"_s, u"lblRotacion"_s, u"lblCiclosAno"_s,
    u"lblForrajeProducido"_s, u"lblForrajeDisponible"_s, u"lblConsumoDia"_s, u"lblConsumoAno"_s,
    u"lblCapacidadCarga"_s};

// The rotation and the cycles a year, shared by carrying capacity and CO2
// capture.
std::vector<Paso> Ciclos()
{
    // Returned by value, so that each caller appends its own steps to its own copy. These two come
    // first because the later steps read lblCiclosAno.
    return {Plano(u"lblRotacion"_s,
                  [](const PaginaModelo& p) {
                      return p.numero(u"txtDiasPastoreo"_s) + p.numero(u"txtDiasRecuperacion"_s);
                  }),
            {u"lblCiclosAno"_s, true, [](PaginaModelo& p) {
                 // 3 days of grazing and 27 of recovery make a rotation of 30, hence 365 / 30 =
                 // 12.17 cycles; a rotation of 0 gives "0.00".
                 const double rotacion = p.numero(u"lblRotacion"_s);
                 p.escribir(u"lblCiclosAno"_s, Cociente(365, rotacion, u"0.00"_s, u"##.00"));
             }}};
}

Desenlace CapacidadCarga(PaginaModelo& m, const QString& variable, bool leche)
{
    // A nonzero value waiting in PraderaDron is taken over once. It has to be in txtAforoMetro
    // before the chain reads that box, and it is set to 0 through the reference so that the next
    // recalculation does not overwrite what has been typed since. This happens before Correr and
    // so outside its trap.
    if (double& pendiente = PraderaDron::AforoPendiente(); pendiente != 0) {
        m.escribir(u"txtAforoMetro"_s, LecturaSimulador::TextoPlano(pendiente));
        m.escribir(u"hdnAforo"_s, LecturaSimulador::TextoPlano(pendiente));
        pendiente = 0;
    }
    std::vector<Paso> pasos = Ciclos();
    pasos.push_back(Plano(u"lblForrajeProducido"_s, [](const PaginaModelo& p) {
        return p.numero(u"txtArea"_s) * p.numero(u"txtAforoMetro"_s) * p.numero(u"lblCiclosAno"_s);
    }));
    pasos.push_back(Plano(u"lblForrajeDisponible"_s, [](const PaginaModelo& p) {
        // The three losses are added before they are taken off: 20, 5 and 5 leave 0.7 of the
        // forage produced.
        return (1 - (p.numero(u"txtPerdidaPastoreo"_s) + p.numero(u"txtPerdidaMalezas"_s) +
                     p.numero(u"txtPerdidaClima"_s)) /
                        100) *
               p.numero(u"lblForrajeProducido"_s);
    }));
    pasos.push_back({u"lblConsumoDia"_s, true, [leche](PaginaModelo& p) {
                         const double ms = p.numero(u"txtMateriaSeca"_s);
                         // The flag decides the scale of txtProduccionAnimal. On the milk page 10
                         // adds 10 * 0.12 = 1.2; on the other page 500 is first divided by 1000
                         // and adds 0.5 * 0.3 = 0.15.
                         const double produccion = leche ? p.numero(u"txtProduccionAnimal"_s) * 0.12
                                                         : p.numero(u"txtProduccionAnimal"_s) / 1000 * 0.3;
                         // The dry matter percentage is the divisor, so a 0 is answered with the
                         // literal before any division. Weight 450, produccion 1.2, dry matter 20
                         // and supplement 10 give (11.25 + 1.2) * 100 / 20 * 0.9 = 56.025.
                         p.escribir(u"lblConsumoDia"_s,
                                    ms == 0 ? u"0.00"_s
                                            : Patron((p.numero(u"txtPesoAnimal"_s) * 0.025 + produccion) * 100 / ms *
                                                         (1 - p.numero(u"txtSuplementacion"_s) / 100),
                                                     u"##.00"));
                     }});
    pasos.push_back({u"lblConsumoAno"_s, true, [](PaginaModelo& p) {
                         p.escribir(u"lblConsumoAno"_s, Patron(365 * p.numero(u"lblConsumoDia"_s), u"##.00"));
                     }});
    pasos.push_back({u"lblCapacidadCarga"_s, true, [](PaginaModelo& p) {
                         const double consumo = p.numero(u"lblConsumoAno"_s);
                         p.escribir(u"lblCapacidadCarga"_s,
                                    Cociente(p.numero(u"lblForrajeDisponible"_s), consumo, u"0.00"_s, u"##.00"));
                     }});
    return {true, {}, {}, Correr(m, pasos, variable)};
}

// ---- CO2 capture -----------------------------------------------------------

const QStringList kIdsCaptacion = {u"txtDiasPastoreo"_s, u"txtDiasRecuperacion"_s, u"txtArea"_s, u"txtKgCO2"_s,
                                   u"hdnKgCO2Mt2"_s,     u"lblRotacion"_s,         u"lblCiclosAno"_s,
                                   u"lblCO2Producido"_s};

Desenlace CaptacionCO2(PaginaModelo& m, const QString& variable)
{
    // The same one-time hand-over as in CapacidadCarga, with its own pending value. Here the
    // pattern keeps at most two decimals, and the chain reads that rounded text, not the pending
    // number.
    if (double& pendiente = PraderaDron::KgCO2Mt2Pendiente(); pendiente != 0) {
        m.escribir(u"txtKgCO2"_s, LecturaSimulador::Patron(pendiente, u"##,##0.##"));
        m.escribir(u"hdnKgCO2Mt2"_s, LecturaSimulador::Patron(pendiente, u"##,##0.##"));
        pendiente = 0;
    }
    std::vector<Paso> pasos = Ciclos();
    pasos.push_back(Plano(u"lblCO2Producido"_s, [](const PaginaModelo& p) {
        return p.numero(u"txtArea"_s) * p.numero(u"txtKgCO2"_s) * p.numero(u"lblCiclosAno"_s);
    }));
    return {true, {}, {}, Correr(m, pasos, variable)};
}

// ---- Fattening -------------------------------------------------------------

const QStringList kIdsCeba = {
    u"txtArea"_s, u"txtCapacidadCarga"_s, u"txtMortalidad"_s, u"txtPesoInicialReal"_s, u"txtPesoFinalDeseado"_s,
    u"txtGananciaDiariaPeso"_s, u"txtTiempoMuertoCiclo"_s, u"txtValorKgCompra"_s, u"txtValorKgVenta"_s,
    u"txtCostoVariableNovillo"_s, u"txtCostosFijosAsignables"_s, u"txtCostosFijos"_s, u"lblInventarioAnimales"_s,
    u"lblNovillosCiclo"_s, u"lblPesoAGanar"_s, u"lblDiasEngorde"_s, u"lblNumCiclosAno"_s, u"lblNovillosAno"_s,
    u"lblGananciaDiariaPeso1"_s, u"lblPesoGanadoUnidad"_s, u"lblKgProducidosAno"_s, u"lblKgIniciales"_s,
    u"lblCostoInicial"_s, u"lblKgFinal"_s, u"lblIngresoTotal"_s, u"lblCostosVariables"_s, u"lblCostos"_s,
    u"lblMargenAno"_s};

// A result written with a pattern.
Paso ConPatron(const QString& id, const char16_t* patron, std::function<double(const PaginaModelo&)> valor)
{
    // patron is kept as a bare pointer, so it must point to text that outlives the step, such as a
    // string literal; id and valor are copied.
    return {id, true, [id, patron, valor](PaginaModelo& p) { p.escribir(id, Patron(valor(p), patron)); }};
}

// Goes from animals and days to kilos and from kilos to money. Nearly all steps read labels
// written further up, so a new step belongs after the ones it reads and before the ones that read
// it.
Desenlace Ceba(PaginaModelo& m, const QString& variable)
{
    auto V = [](const PaginaModelo& p, const char16_t* id) { return p.numero(QString::fromUtf16(id)); };
    const std::vector<Paso> pasos = {
        ConPatron(u"lblInventarioAnimales"_s, u"#0.##",
                  [=](const PaginaModelo& p) { return V(p, u"txtArea") * V(p, u"txtCapacidadCarga"); }),
        ConPatron(u"lblNovillosCiclo"_s, u"#0.##",
                  [=](const PaginaModelo& p) {
                      return V(p, u"lblInventarioAnimales") * (1 - V(p, u"txtMortalidad") / 100);
                  }),
        ConPatron(u"lblPesoAGanar"_s, u"#0.##",
                  [=](const PaginaModelo& p) { return V(p, u"txtPesoFinalDeseado") - V(p, u"txtPesoInicialReal"); }),
        {u"lblDiasEngorde"_s, true,
         [=](PaginaModelo& p) {
             // The gain is in grams, hence the factor 1000: 150 kilos to gain at 500 a day take
             // 300 days. A gain of 0 writes "0" days, and the next step then divides by the dead
             // time alone.
             const double ganancia = V(p, u"txtGananciaDiariaPeso");
             p.escribir(u"lblDiasEngorde"_s,
                        Cociente(V(p, u"lblPesoAGanar") * 1000, ganancia, u"0"_s, u"#0.##"));
         }},
        {u"lblNumCiclosAno"_s, true,
         [=](PaginaModelo& p) {
             // 300 days of fattening and 20 of dead time give 365 / 320 = 1.14 cycles; the literal
             // "0" is written when both are 0.
             const double ciclo = V(p, u"txtTiempoMuertoCiclo") + V(p, u"lblDiasEngorde");
             p.escribir(u"lblNumCiclosAno"_s, Cociente(365, ciclo, u"0"_s, u"#0.##"));
         }},
        ConPatron(u"lblNovillosAno"_s, u"#0.##",
                  [=](const PaginaModelo& p) { return V(p, u"lblNovillosCiclo") * V(p, u"lblNumCiclosAno"); }),
        ConPatron(u"lblGananciaDiariaPeso1"_s, u"#0.##",
                  [=](const PaginaModelo& p) { return V(p, u"txtGananciaDiariaPeso"); }),
        ConPatron(u"lblPesoGanadoUnidad"_s, u"##.##",
                  [=](const PaginaModelo& p) { return V(p, u"txtGananciaDiariaPeso") * 365 / 1000; }),
        ConPatron(u"lblKgProducidosAno"_s, u"#0.##",
                  [=](const PaginaModelo& p) {
                      // lblPesoGanadoUnidad is the gain of a full year, so it is cut down to the
                      // days of one cycle: 182.5 * 300 / 365 = 150 kilos an animal, times the
                      // animals of the year.
                      return V(p, u"lblNovillosAno") * V(p, u"lblPesoGanadoUnidad") * V(p, u"lblDiasEngorde") / 365;
                  }),
        ConPatron(u"lblKgIniciales"_s, u"#0.##",
                  [=](const PaginaModelo& p) { return V(p, u"lblNovillosAno") * V(p, u"txtPesoInicialReal"); }),
        ConPatron(u"lblCostoInicial"_s, u"########0.##",
                  [=](const PaginaModelo& p) { return V(p, u"lblKgIniciales") * V(p, u"txtValorKgCompra"); }),
        ConPatron(u"lblKgFinal"_s, u"#0.##",
                  [=](const PaginaModelo& p) { return V(p, u"lblKgIniciales") + V(p, u"lblKgProducidosAno"); }),
        ConPatron(u"lblIngresoTotal"_s, u"########0.##",
                  [=](const PaginaModelo& p) { return V(p, u"lblKgFinal") * V(p, u"txtValorKgVenta"); }),
        ConPatron(u"lblCostosVariables"_s, u"########0.##",
                  [=](const PaginaModelo& p) { return V(p, u"lblNovillosAno") * V(p, u"txtCostoVariableNovillo"); }),
        ConPatron(u"lblCostos"_s, u"########0.##",
                  [=](const PaginaModelo& p) {
                      return V(p, u"lblCostosVariables") + V(p, u"txtCostosFijosAsignables") + V(p, u"txtCostosFijos");
                  }),
        ConPatron(u"lblMargenAno"_s, u"##,###,###0.##",
                  [=](const PaginaModelo& p) {
                      // The purchase of the animals is not part of lblCostos, so it is taken off
                      // separately.
                      return V(p, u"lblIngresoTotal") - V(p, u"lblCostoInicial") - V(p, u"lblCostos");
                  }),
    };
    return {true, {}, {}, Correr(m, pasos, variable)};
}

// ---- Population ------------------------------------------------------------

// The young categories, oldest first, as the chain walks them.
const char16_t* const kCategoriasJovenes[] = {u"txtNovVientre", u"txtCrecimientoII", u"txtCrecimientoI",
                                              u"txtLactantes"};

// Joins each category with five suffixes, as in txtLactantesRanInf, which makes 4 + 4 * 5 = 24
// ids. Poblacion builds its ids the same way, so a suffix changed here must change there too.
QStringList IdsPoblacion()
{
    QStringList ids = {u"txtTD"_s, u"txtTR"_s, u"txtVacasDescarte"_s, u"txtVacaInvActual"_s};
    for (const char16_t* c : kCategoriasJovenes)
        for (const char16_t* sufijo : {u"RanInf", u"RanSup", u"InvActual", u"InvNormal", u"Diferencia"})
            ids << QString::fromUtf16(c) + QString::fromUtf16(sufijo);
    return ids;
}

// A whole number half to even, in the 16-bit range: outside it the central
// handler hears of an overflow and, on ignore, the box keeps its value.
void EscribirEntero(PaginaModelo& m, const QString& id, const std::function<double()>& valor)
{
    // valor is called inside the trap, so a retry reads the page again and an error raised while
    // computing is reported like the overflow.
    DividirConTrampa([&] {
        const double redondo = std::nearbyint(valor());
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // as well. The limits apply after rounding: 32767.4 passes, 32767.5 becomes 32768 and does
        // not.
        if (!(redondo >= -32768 && redondo <= 32767))
            throw db::Error(ControlErrores::Err::Desbordamiento, u"Desbordamiento"_s);
        m.escribir(id, TextoEntero(redondo));
    });
}

// The whole chain whatever the arguments.
Desenlace Poblacion(PaginaModelo& m)
{
    try {
        // txtTR receives the rounded rate, while the next step goes on with txtTD as typed.
        EscribirEntero(m, u"txtTR"_s, [&] { return m.numero(u"txtTD"_s); });
        // A rate of 20 on 150 cows gives 30. The categories below read this whole number back, so
        // it has to be written before them.
        EscribirEntero(m, u"txtVacasDescarte"_s,
                       [&] { return m.numero(u"txtTD"_s) / 100 * m.numero(u"txtVacaInvActual"_s); });
        for (const char16_t* c : kCategoriasJovenes) {
            const QString k = QString::fromUtf16(c);
            EscribirEntero(m, k + u"InvNormal"_s, [&] {
                // A twelfth of the yearly figure for each month of the range: 30 / 12 * (24 - 12)
                // = 30. With 18 animals present the difference is then 18 - 30 = -12. If an
                // overflow is ignored, the difference is taken from the old InvNormal.
                return m.numero(u"txtVacasDescarte"_s) / 12 * (m.numero(k + u"RanSup"_s) - m.numero(k + u"RanInf"_s));
            });
            EscribirEntero(m, k + u"Diferencia"_s,
                           [&] { return m.numero(k + u"InvActual"_s) - m.numero(k + u"InvNormal"_s); });
        }
    } catch (const FinRecalculo&) {
    }
    // The same result after a full run and after an abort, so the caller cannot tell them apart
    // here.
    return {true, {}, {}, false};
}

}  // namespace

// The order matters only at the end: an empty list from the ration module means the kind is not
// its own, and basSimuladores2 is asked last. If that list is empty too, the kind is unknown.
QStringList IdsDelTipo(const QString& tipo)
{
    if (tipo == QLatin1StringView(kProdLeche))
        return kIdsLeche;
    if (tipo == QLatin1StringView(kProdCarne))
        return kIdsCarne;
    if (tipo == QLatin1StringView(kReproduccion))
        return kIdsReproduccion;
    // Both carrying capacity kinds share one page layout; they differ only in the flag Recalcular
    // passes on.
    if (tipo == QLatin1StringView(kCapCarga) || tipo == QLatin1StringView(kCapCargaCarne))
        return kIdsCapCarga;
    if (tipo == QLatin1StringView(kCaptacionCO2))
        return kIdsCaptacion;
    if (tipo == QLatin1StringView(kCeba))
        return kIdsCeba;
    if (tipo == QLatin1StringView(kPoblacion))
        return IdsPoblacion();
    if (QStringList ids = RacionSimulador::IdsDelTipo(tipo); !ids.isEmpty())
        return ids;
    return basSimuladores2::IdsDelTipo(tipo);
}

// Having ids is the whole test, so a new kind needs its list in IdsDelTipo as well as its branch
// in Recalcular.
bool EsTipoSimulador(const QString& tipo) { return !IdsDelTipo(tipo).isEmpty(); }

// variable matters only to the chains that run through Correr; the population, ration and
// basSimuladores2 calls do not receive it.
Desenlace Recalcular(const QString& tipo, PaginaModelo& pagina, const QString& variable)
{
    if (tipo == QLatin1StringView(kProdLeche))
        return Leche(pagina, variable);
    if (tipo == QLatin1StringView(kProdCarne))
        return Carne(pagina, variable);
    if (tipo == QLatin1StringView(kReproduccion))
        return Reproduccion(pagina, variable);
    // The flag picks the milk or the meat formula for the daily consumption; the rest of the chain
    // is the same.
    if (tipo == QLatin1StringView(kCapCarga))
        return CapacidadCarga(pagina, variable, true);
    if (tipo == QLatin1StringView(kCapCargaCarne))
        return CapacidadCarga(pagina, variable, false);
    if (tipo == QLatin1StringView(kCaptacionCO2))
        return CaptacionCO2(pagina, variable);
    if (tipo == QLatin1StringView(kCeba))
        return Ceba(pagina, variable);
    if (tipo == QLatin1StringView(kPoblacion))
        return Poblacion(pagina);
    // The ration and mineral pages give back no element.
    if (RacionSimulador::Recalcular(tipo, pagina))
        return {true, {}, {}, false};
    // Reached only when the ration module has answered false, the same order of asking as in
    // IdsDelTipo.
    if (basSimuladores2::RecalcularArbol2(tipo, pagina))
        return {true, {}, {}, false};
    // No module took the kind, so the result is an empty Desenlace and no chain of this namespace
    // has touched the page.
    return {};
}

}  // namespace basSimuladores
