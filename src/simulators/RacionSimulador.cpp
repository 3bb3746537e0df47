/*
 * Balances a ration on the page model, in numbered stages that must run in order. Recalcular()
 * turns the kind's name into a Tipo and Calcular() drives the stages: feeds, intake, grams of each
 * row, nutrients, totals, balance. The grams of dry matter travel between stages through the
 * page's own labels, written by one and read back as shown by the next, while nutrient sums travel
 * unrounded in a Nutrientes. An abort chosen in the central handler unwinds as FinRacion and ends
 * in Recalcular().
 */
#include "simulators/RacionSimulador.h"

#include "simulators/LecturaSimulador.h"
#include "simulators/PraderaDron.h"
#include "simulators/ValoresPagina.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"

#include <cmath>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using LecturaSimulador::NumeroEstricto;
using LecturaSimulador::Patron;
using LecturaSimulador::TextoPlano;

namespace RacionSimulador {

namespace {

// The pattern of the results unless a call passes another, as the potentials of the grazing meat
// page do.
constexpr QStringView kPatron = u"##,##0.##";

enum class Tipo { CarnePastoreo, CarneEstabulado, LechePastoreo, LecheEstabulado, Ninguno };

// The match is exact, case included. Any other name gives Ninguno, by which IdsDelTipo() and
// Recalcular() refuse a page that is not theirs.
Tipo TipoDe(const QString& tipo)
{
    if (tipo == QLatin1StringView(kCarnePastoreo))
        return Tipo::CarnePastoreo;
    if (tipo == QLatin1StringView(kCarneEstabulado))
        return Tipo::CarneEstabulado;
    if (tipo == QLatin1StringView(kLechePastoreo))
        return Tipo::LechePastoreo;
    if (tipo == QLatin1StringView(kLecheEstabulado))
        return Tipo::LecheEstabulado;
    return Tipo::Ninguno;
}

bool EsLeche(Tipo t) { return t == Tipo::LechePastoreo || t == Tipo::LecheEstabulado; }

// `raiz` brings its own opening bracket: u"txtMs[" and 2 give "txtMs[2]".
QString Fila(const char16_t* raiz, int n) { return QString::fromUtf16(raiz) + QString::number(n) + u']'; }

// The whole text a number; nullopt for the empty text too.
std::optional<double> Estricto(const PaginaModelo& p, const QString& id)
{
    if (!p.tiene(id))
        return std::nullopt;
    return basSimuladores::LeerResultado(p, id);
}

// An animal figure: 0 when its box is empty or no number.
double Animal(const PaginaModelo& p, const QString& id) { return Estricto(p, id).value_or(0); }

void Escribir(PaginaModelo& p, const QString& id, double valor, QStringView patron = kPatron)
{
    p.escribir(id, Patron(valor, patron));
}

// The handler's abort ends the recalculation: what the page holds so far stays.
struct FinRacion {};

// A failed step goes to the central handler: on ignore its label keeps its
// text, on retry the step runs again, on abort the recalculation ends.
void PasoConTrampa(const std::function<void()>& paso)
{
    // A retry runs `paso` again from its start, so a step may assign or write a result but must
    // not accumulate into one.
    if (AtraparErrores(u"RecalcularArbol"_s, u"basSimuladores"_s, paso).fin == FinPaso::Salida)
        throw FinRacion{};
}

// A divisor of 0 is a division by zero (0 by 0 an overflow) for the handler.
void EscribirCociente(PaginaModelo& p, const QString& id, double dividendo, double divisor,
                      QStringView patron = kPatron)
{
    PasoConTrampa([&] {
        // Tested by hand because a floating-point division by 0 raises nothing in C++: it would
        // put an infinity or a NaN on the page without the handler hearing of it.
        if (divisor == 0)
            throw db::Error(dividendo == 0 ? ControlErrores::Err::Desbordamiento : ControlErrores::Err::DivisionPorCero,
                            dividendo == 0 ? u"Desbordamiento"_s : u"División por cero"_s);
        p.escribir(id, Patron(dividendo / divisor, patron));
    });
}

// The boxes capped as percentages. Energy is left out, being an amount per kilogram and not a
// share.
const char16_t* const kPorcentajes[] = {u"txtMs[", u"txtPc[", u"txtPp[", u"txtFDN[", u"txtFDA["};

// The figures go into the input boxes of row 0, so the later stages read them as if they had been
// typed. The record's minerals have no box here and are not used.
void TomarPradera(PaginaModelo& p)
{
    const PraderaDron::Pradera& r = PraderaDron::PraderaPendiente();
    if (r.alimento.isEmpty())
        return;
    p.escribir(u"txtAlimento[0]"_s, r.alimento);
    p.escribir(u"txtMs[0]"_s, TextoPlano(r.materiaSeca));
    p.escribir(u"txtPc[0]"_s, TextoPlano(r.proteina));
    p.escribir(u"txtPp[0]"_s, TextoPlano(r.proteinaPasante));
    p.escribir(u"txtFDN[0]"_s, TextoPlano(r.fdn));
    p.escribir(u"txtFDA[0]"_s, TextoPlano(r.fda));
    p.escribir(u"txtEnergia[0]"_s, TextoPlano(r.energia));
}

// Stages 2 and 3: the pending pasture, names, caps.
void TomarAlimentos(PaginaModelo& p)
{
    // Has to come before the loop, which copies the name of row 0 to its label and caps its
    // percentages, the pasture's included.
    TomarPradera(p);
    for (int n = 0; n < kFilas; ++n) {
        const QString alimento = Fila(u"txtAlimento[", n);
        // Rows are taken as contiguous: the first one without a name box ends the loop.
        if (!p.tiene(alimento))
            break;
        p.escribir(Fila(u"lblAlimento[", n), p.texto(alimento));
        // Dropped once the page is known to have row 0. Were it kept, the next recalculation would
        // write the pasture again over whatever the user had typed since.
        if (n == 0)
            PraderaDron::LimpiarPradera();
        for (const char16_t* raiz : kPorcentajes)
            basSimuladores::LimitarPorcentaje(p, Fila(raiz, n));
    }
}

// Stage 4: the animal's intake of dry matter in grams, from its weight `w`
// and its production `q`.
double Consumo(const PaginaModelo& p, Tipo tipo, double w, double q)
{
    switch (tipo) {
    case Tipo::CarnePastoreo:
        // Kilograms from weight and gain, then grams: 300 kg gaining 1 kg give (10.5 + 0.35) *
        // 1000 = 10850.
        return (w * 0.035 + q * 0.35) * 1000;
    case Tipo::CarneEstabulado:
        return (w * 0.025 + q * 0.35) * 1000;
    case Tipo::LechePastoreo:
        return (w * 0.025 + q * 0.12) * 1000;
    case Tipo::LecheEstabulado: {
        const double d = Animal(p, u"txtDiasLactancia"_s);
        const double f = Animal(p, u"txtPorGrasa"_s);
        // Milk enters corrected by its fat: at 4 % the bracket is q * 0.4 + q * 0.6, the litres
        // themselves, and at 3 % it is 0.85 of them. A negative `w` makes pow() return NaN, which
        // Calcular() catches.
        const double a = std::pow(w, 0.75) * 0.0968 + (q * 0.4 + q * (f / 100 * 15)) * 0.372;
        // Lowers the intake early in lactation, with the days turned into weeks: about 0.36 on day
        // 0, 0.91 on day 70, approaching 1 later.
        const double k = 1 - std::pow(2.71, -0.192 * (d / 7 + 2.36));
        return k * a * 1000;
    }
    case Tipo::Ninguno:
        break;
    }
    return 0;
}

// Stages 5 and 6: rows 1 to 5 from their kilograms as fed; the sum of
// their grams as shown.
double GramosDeFilas(PaginaModelo& p, Tipo tipo)
{
    for (int n = 1; n < kFilas; ++n) {
        const QString ms = Fila(u"txtMs[", n);
        if (!p.tiene(ms))
            break;
        // A fraction of 0.9 and 10 kg as fed give 9000 g. If either figure is no number the label
        // keeps its earlier text, and the sum below still counts that text.
        const auto fraccion = basSimuladores::LeerFraccion(p, ms);
        const QString kg = Fila(u"txtKgAlimento[", n);
        // The grazing milk page counts a row without its kilogram box as 0.
        const auto kilos = tipo == Tipo::LechePastoreo && !p.tiene(kg) ? std::optional<double>(0)
                                                                        : basSimuladores::LeerNumero(p, kg);
        if (fraccion && kilos)
            Escribir(p, Fila(u"lblMsGr[", n), *fraccion * *kilos * 1000);
    }
    double s = 0;
    // A second pass over the labels, so that the pasture's share is worked out from the figures
    // the user sees and not from unrounded ones.
    for (int n = 1; n < kFilas; ++n) {
        const QString ms = Fila(u"lblMsGr[", n);
        if (!p.tiene(ms))
            break;
        s += basSimuladores::LeerNumero(p, ms).value_or(0);
    }
    return s;
}

// Stage 7: the pasture fills the rest.
void Pradera(PaginaModelo& p, double resto)
{
    // The rest is not clamped: feeds that exceed the intake leave a negative figure for the
    // pasture.
    Escribir(p, u"lblMsGr[0]"_s, resto);
    // Back from dry grams to kilograms as fed: 3600 g at a fraction of 0.18 are 20 kg. Without a
    // usable dry matter the label stays as it was.
    if (p.tiene(u"txtMs[0]"_s))
        if (const auto ms0 = basSimuladores::LeerFraccion(p, u"txtMs[0]"_s); ms0 && *ms0 != 0)
            Escribir(p, u"lblKgAlimento[0]"_s, resto / *ms0 / 1000);
}

// Sums over the rows, taken from the computed values before they are formatted: grams, except
// `energia`, which is in the unit of the energy boxes.
struct Nutrientes {
    double pc = 0, pp = 0, fdn = 0, fda = 0, energia = 0;
};

// Stage 8: nutrients of every row from its grams as shown. A box that is no
// number leaves its own result as it was and adds nothing.
Nutrientes NutrientesDeFilas(PaginaModelo& p)
{
    Nutrientes suma;
    for (int n = 0; n < kFilas; ++n) {
        const QString ms = Fila(u"lblMsGr[", n);
        if (!p.tiene(ms))
            break;
        const auto g = Estricto(p, ms);
        // Unlike a missing label, which ends the loop, a label that is no number only skips its
        // own row.
        if (!g)
            continue;
        // Bypass protein is a share of the protein, not of the dry matter, hence the nesting: 9000
        // g at 0.16 give 1440 g of protein, and 0.3 of that is 432 g. Without a protein figure the
        // row's bypass protein is not computed either.
        if (const auto pc = basSimuladores::LeerFraccion(p, Fila(u"txtPc[", n))) {
            const double proteina = *g * *pc;
            Escribir(p, Fila(u"lblPcGr[", n), proteina);
            suma.pc += proteina;
            if (const auto pp = basSimuladores::LeerFraccion(p, Fila(u"txtPp[", n))) {
                Escribir(p, Fila(u"lblPpGr[", n), proteina * *pp);
                suma.pp += proteina * *pp;
            }
        }
        if (const auto fdn = basSimuladores::LeerFraccion(p, Fila(u"txtFDN[", n))) {
            Escribir(p, Fila(u"lblFDNGr[", n), *g * *fdn);
            suma.fdn += *g * *fdn;
        }
        if (const auto fda = basSimuladores::LeerFraccion(p, Fila(u"txtFDA[", n))) {
            Escribir(p, Fila(u"lblFDAGr[", n), *g * *fda);
            suma.fda += *g * *fda;
        }
        // An empty energy box is a feed without energy.
        if (const auto e = basSimuladores::LeerNumero(p, Fila(u"txtEnergia[", n))) {
            // Energy is given per kilogram of dry matter, so the grams are divided by 1000 first.
            Escribir(p, Fila(u"lblEnergiaGr[", n), *g / 1000 * *e);
            suma.energia += *g / 1000 * *e;
        }
    }
    return suma;
}

// Stages 9 and 10: totals, fibre ratios, supply.
void EscribirTotales(PaginaModelo& p, const Nutrientes& suma, double cms)
{
    Escribir(p, u"lblPcGr[T]"_s, suma.pc);
    Escribir(p, u"lblPpGr[T]"_s, suma.pp);
    Escribir(p, u"lblFDNGr[T]"_s, suma.fdn);
    Escribir(p, u"lblFDAGr[T]"_s, suma.fda);
    Escribir(p, u"lblEnergiaGr[T]"_s, suma.energia);
    // Fibre as a percentage of a reference of 32 % of the intake, 25 % for the other fibre: with
    // 15000 g the reference is 4800 g, and 5280 g of fibre read 110. An intake of 0 reaches the
    // handler as a zero divisor.
    EscribirCociente(p, u"lblRFDN"_s, suma.fdn * 100, cms * 0.32);
    EscribirCociente(p, u"lblRFDA"_s, suma.fda * 100, cms * 0.25);
    Escribir(p, u"lblDisponiblePc"_s, suma.pc);
    Escribir(p, u"lblDisponiblePp"_s, suma.pp);
    Escribir(p, u"lblDisponibleEnl"_s, suma.energia);
}

// Maintenance (protein, energy) and the need per unit of production.
struct Necesidades {
    // `mpc` and `rpc` are grams of protein; `me` and `re` share the unit of the energy supply they
    // are compared with.
    double mpc = 0, me = 0, rpc = 0, re = 0;
};

Necesidades NecesidadesDe(const PaginaModelo& p, Tipo tipo, double w, double q)
{
    Necesidades n;
    switch (tipo) {
    case Tipo::CarnePastoreo:
        n.mpc = w * 1.525 + 6.533;
        n.me = w * 0.0351 + 0.4652;
        n.rpc = w * (-0.015) + 344.6;
        n.re = (w * 0.0699 + 30.4361) / 4.18;
        break;
    case Tipo::CarneEstabulado:
        // The protein formulas of this kind come out in kilograms; the factor 1000 brings them to
        // the grams of the supply.
        n.mpc = (w * 0.0004696 + q * 0.2631896 + 0.1423673) * 1000;
        n.me = (w * 0.0126 + 1.2477) * 4.18;
        n.rpc = (w * 0.0007015 + q * 0.3928916 + 0.2122174) * 1000;
        // Uses `n.rpc`, which must already be set; the division by 1000 takes it back to
        // kilograms.
        n.re = ((w * 0.0143658 + q * 8.587876) - n.rpc / 1000 * 10.76484 - 0.1012206) * 4.18;
        break;
    default: {
        // Both milk kinds share these needs. Maintenance is stated for 500 kg and scaled in
        // proportion: 600 kg need 518.4 g of protein.
        n.mpc = w * 432 / 500;
        n.me = 35.39 / 500 * w;
        const double f = Animal(p, u"txtPorGrasa"_s);
        const double pr = Animal(p, u"txtPorProteina"_s);
        n.rpc = f * 11.4 + 43.61;
        n.re = (f * 0.0929 + pr * 0.0547 + 0.191575) * 4.18;
        break;
    }
    }
    return n;
}

// Stage 11: maintenance, what is left for production, the need per unit
// of production and what the ration allows.
void EscribirBalance(PaginaModelo& p, Tipo tipo, double q, const Nutrientes& suma, const Necesidades& n)
{
    // The bypass need is derived as 36 % of the protein need, for maintenance and production
    // alike.
    const double mpp = n.mpc * 0.36, rpp = n.rpc * 0.36;
    Escribir(p, u"lblManteniemientoPc"_s, n.mpc);
    Escribir(p, u"lblMantenimientoPp"_s, mpp);
    Escribir(p, u"lblMantenimientoEnl"_s, n.me);
    // Negative when the ration does not cover maintenance; the sign is carried on into the
    // potentials.
    const double xpc = suma.pc - n.mpc, xpp = suma.pp - mpp, xe = suma.energia - n.me;
    Escribir(p, u"lblParaProdPc"_s, xpc);
    Escribir(p, u"lblParaProdPp"_s, xpp);
    Escribir(p, u"lblParaProdEnl"_s, xe);
    const QString req = EsLeche(tipo) ? u"lblReqLt"_s : u"lblReqKg"_s;
    Escribir(p, req + u"Pc"_s, n.rpc);
    Escribir(p, req + u"Pp"_s, rpp);
    Escribir(p, req + u"Enl"_s, n.re);
    const QStringView patron = tipo == Tipo::CarnePastoreo ? u"##,##0.###" : kPatron;
    // The housed meat page scales the quotient by the gain.
    const double factor = tipo == Tipo::CarneEstabulado ? q : 1;
    // What is left over the need per unit: 1200 g left at 80 g per litre allow 15 litres. Each
    // quotient is a trapped step of its own, so ignoring one failure still lets the others be
    // written.
    EscribirCociente(p, u"lblPotencialPc"_s, xpc * factor, n.rpc, patron);
    EscribirCociente(p, u"lblPotencialPp"_s, xpp * factor, rpp, patron);
    EscribirCociente(p, u"lblPotencialEnl"_s, xe * factor, n.re, patron);
}

void Calcular(PaginaModelo& p, Tipo tipo)
{
    TomarAlimentos(p);
    if (tipo == Tipo::Ninguno)
        return;
    const double w = Animal(p, u"txtPesoAnimal"_s);
    const double q = Animal(p, EsLeche(tipo) ? u"txtLts"_s : u"txtKgsGDP"_s);
    // A negative weight has no power 0.75: an invalid argument for the
    // handler; passed over, the intake stays 0.
    const double consumo = Consumo(p, tipo, w, q);
    double cms = 0;
    PasoConTrampa([&] {
        if (!std::isfinite(consumo))
            throw db::Error(ControlErrores::Err::SinDatos, u"Llamada a procedimiento o argumento no válido"_s);
        cms = consumo;
    });
    Escribir(p, u"lblMsGrTotal"_s, cms);
    // The argument is evaluated first, so rows 1 to 5 are settled before row 0 takes the rest.
    // NutrientesDeFilas() must follow, since it reads the label of row 0 too.
    Pradera(p, cms - GramosDeFilas(p, tipo));
    const Nutrientes suma = NutrientesDeFilas(p);
    EscribirTotales(p, suma, cms);
    EscribirBalance(p, tipo, q, suma, NecesidadesDe(p, tipo, w, q));
}

}  // namespace

// Must name each id the stages use, because the page model is filled from this list: an id added
// to a stage has to be added here as well.
QStringList IdsDelTipo(const QString& tipo)
{
    const Tipo t = TipoDe(tipo);
    if (t == Tipo::Ninguno)
        return {};
    const bool leche = EsLeche(t);
    QStringList ids = {u"txtPesoAnimal"_s, u"lblMsGrTotal"_s, u"lblKgAlimento[0]"_s};
    if (leche)
        ids << u"txtLts"_s << u"txtPorGrasa"_s << u"txtPorProteina"_s << u"txtDiasLactancia"_s;
    else
        ids << u"txtKgsGDP"_s;
    // Row 0 has no txtKgAlimento box: the pasture's kilograms are a result, listed above as
    // lblKgAlimento[0].
    for (int n = 0; n < kFilas; ++n)
        for (const char16_t* raiz :
             {u"txtAlimento[", u"lblAlimento[", u"txtMs[", u"txtPc[", u"txtPp[", u"txtFDN[", u"txtFDA[",
              u"txtEnergia[", u"txtKgAlimento[", u"lblMsGr[", u"lblPcGr[", u"lblPpGr[", u"lblFDNGr[", u"lblFDAGr[",
              u"lblEnergiaGr["})
            if (n > 0 || QStringView(raiz) != u"txtKgAlimento[")
                ids << Fila(raiz, n);
    const QString req = leche ? u"lblReqLt"_s : u"lblReqKg"_s;
    for (const QString& x : {u"Pc"_s, u"Pp"_s, u"Enl"_s})
        ids << u"lblDisponible"_s + x << u"lblParaProd"_s + x << req + x << u"lblPotencial"_s + x;
    // The spelling of lblManteniemientoPc is the id EscribirBalance() writes; the two have to
    // change together.
    ids << u"lblManteniemientoPc"_s << u"lblMantenimientoPp"_s << u"lblMantenimientoEnl"_s;
    for (const QString& x : {u"lblPcGr[T]"_s, u"lblPpGr[T]"_s, u"lblFDNGr[T]"_s, u"lblFDAGr[T]"_s,
                             u"lblEnergiaGr[T]"_s, u"lblRFDN"_s, u"lblRFDA"_s})
        ids << x;
    return ids;
}

bool Recalcular(const QString& tipo, PaginaModelo& pagina)
{
    const Tipo t = TipoDe(tipo);
    if (t == Tipo::Ninguno)
        return false;
    try {
        // After an abort the model keeps the results written so far and the function still returns
        // true, so the caller treats it as a run.
        Calcular(pagina, t);
    } catch (const FinRacion&) {
    }
    return true;
}

}  // namespace RacionSimulador
