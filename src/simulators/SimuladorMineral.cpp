#include "simulators/SimuladorMineral.h"

#include "simulators/LecturaSimulador.h"
#include "simulators/PraderaDron.h"
#include "simulators/ValoresPagina.h"

#include "core/AtraparErrores.h"

#include <array>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;
using LecturaSimulador::Patron;
using LecturaSimulador::TextoPlano;

namespace {

struct Mineral {
    const char16_t* simbolo;
    // 100 for a content in % of dry matter (grams), 1000 for mg per kg
    // (milligrams).
    double divisor;
    double PraderaDron::Pradera::*pradera;
};

// The order of the supply, requirement and balance stages.
const std::array<Mineral, 10> kMinerales = {{
    {u"Ca", 100, &PraderaDron::Pradera::calcio},
    {u"P", 100, &PraderaDron::Pradera::fosforo},
    {u"Mg", 100, &PraderaDron::Pradera::magnesio},
    {u"K", 100, &PraderaDron::Pradera::potasio},
    {u"Cu", 1000, &PraderaDron::Pradera::cobre},
    {u"Fe", 1000, &PraderaDron::Pradera::hierro},
    {u"Zn", 1000, &PraderaDron::Pradera::zinc},
    {u"Mn", 1000, &PraderaDron::Pradera::manganeso},
    {u"Bo", 1000, &PraderaDron::Pradera::boro},
    {u"S", 100, &PraderaDron::Pradera::azufre},
}};

QString S(const char16_t* s) { return QString::fromUtf16(s); }

QString Fila(const char16_t* raiz, int fila) { return S(raiz) + QString::number(fila) + u']'; }
QString Fila(const QString& raiz, int fila) { return raiz + QString::number(fila) + u']'; }
QString Total(const QString& raiz) { return raiz + u"T]"_s; }

QString Entrada(const Mineral& x) { return u"txt"_s + S(x.simbolo) + u'['; }
QString Salida(const Mineral& x) { return u"lbl"_s + S(x.simbolo) + u"Gr["_s; }

// What makes the two pages differ.
struct Variante {
    const char16_t* peso;
    const char16_t* produccion;
    // Calcium, phosphorus and magnesium from the weight, the production
    // figure and the intake in grams.
    std::function<double(double, double, double)> req[3];
    // The totals: "#.##" on the meat page, plain on the milk page.
    bool totalesConPatron;
    // The class the central handler hears a failure under.
    const char16_t* clase;
};

const Variante kCarne = {
    u"txtPesoAnimal",
    u"txtGDP",
    {[](double w, double g, double) { return 0.021 * w + 30 * g + 3.933; },
     [](double w, double g, double) { return 0.02166 * w + 10.74 * g + 2.158; },
     [](double w, double g, double) { return w * 0.003 + 0.45 * g; }},
    true,
    u"CSimuladorMineralCarne"};

const Variante kLeche = {
    u"txtPesoVaca",
    u"txtLitros",
    {[](double w, double l, double) { return 0.031 * w + 1.3 * l; },
     [](double, double l, double cms) { return cms / 1000 + l * 0.9; },
     [](double w, double l, double) { return w * 3 / 1000 + 0.15 * l; }},
    false,
    u"CSimuladorMineralLeche"};

double RequerimientoComun(const QString& simbolo, double cms)
{
    if (simbolo == u"K"_s)
        return cms * 0.0135;
    if (simbolo == u"Cu"_s)
        return cms * 16 / 1000;
    if (simbolo == u"Bo"_s)
        return cms / 1000 * 12;
    if (simbolo == u"S"_s)
        return cms / 100 * 0.2;
    return cms / 1000 * 50;  // Fe, Zn, Mn
}

void TomarPradera(PaginaModelo& p)
{
    const PraderaDron::Pradera& r = PraderaDron::PraderaPendiente();
    if (r.alimento.isEmpty())
        return;
    p.escribir(u"txtAlimento[0]"_s, r.alimento);
    p.escribir(u"hdnFDN"_s, TextoPlano(r.fdn));
    p.escribir(u"hdnFDA"_s, TextoPlano(r.fda));
    p.escribir(u"hdnPc"_s, TextoPlano(r.proteina));
    // The pasture's own dry matter is not carried over: a cut pasture is
    // taken as 18 %.
    p.escribir(u"txtMs[0]"_s, u"18"_s);
    for (const Mineral& x : kMinerales) {
        p.escribir(Fila(Entrada(x), 0), TextoPlano(r.*x.pradera));
        p.escribir(u"hdn"_s + S(x.simbolo), TextoPlano(r.*x.pradera));
    }
}

// The handler's abort ends the page's run: what it wrote so far stays.
struct FinCalculo {};

// `procedimiento`, `modulo` and `numeroPaso` name the trap a failure is
// reported under.
void Calcular(PaginaModelo& p, const Variante& v, const QString& procedimiento, const QString& modulo,
              int numeroPaso)
{
    // A figure beyond the range of a double is an overflow for the handler,
    // and its field keeps its text; retry writes again, abort ends the run.
    auto escribir = [&](const QString& id, double valor, const char16_t* patron) {
        const auto paso = AtraparErrores(
            procedimiento, modulo,
            [&] {
                if (!std::isfinite(valor))
                    throw db::Error(ControlErrores::Err::Desbordamiento, u"Desbordamiento"_s);
                p.escribir(id, patron ? Patron(valor, patron) : TextoPlano(valor));
            },
            numeroPaso);
        if (paso.fin == FinPaso::Salida)
            throw FinCalculo{};
    };

    // 1. The pending pasture into row 0.
    TomarPradera(p);

    // 2. Names copied, per-cent contents capped; ends at the first missing row.
    for (int n = 0; n < SimuladorMineral::kFilas; ++n) {
        const QString alimento = Fila(u"txtAlimento[", n);
        if (!p.tiene(alimento))
            break;
        p.escribir(Fila(u"lblAlimento[", n), p.texto(alimento));
        if (n == 0)
            PraderaDron::LimpiarPradera();
        basSimuladores::LimitarPorcentaje(p, Fila(u"txtMs[", n));
        for (const char16_t* x : {u"txtCa[", u"txtP[", u"txtMg[", u"txtK[", u"txtS["})
            basSimuladores::LimitarPorcentaje(p, Fila(x, n));
    }

    // 3. and 4. The animal and its intake; a figure that is no number counts 0.
    const double w = basSimuladores::LeerResultado(p, S(v.peso)).value_or(0);
    const double q = basSimuladores::LeerResultado(p, S(v.produccion)).value_or(0);
    const double cms = (w * 0.025 + q * 0.12) * 1000;
    escribir(u"lblMsGr[T]"_s, cms, u"##.##");

    // 5. Rows 5 down to 0, so row 0 takes what the others leave.
    double otros = 0;
    for (int n = SimuladorMineral::kFilas - 1; n >= 0; --n) {
        const QString ms = Fila(u"lblMsGr[", n);
        if (p.texto(Fila(u"lblAlimento[", n)).isEmpty()) {
            p.escribir(ms, QString());
            for (const Mineral& x : kMinerales)
                p.escribir(Fila(Salida(x), n), QString());
            continue;
        }
        if (n > 0) {
            escribir(ms, p.numero(Fila(u"txtKgAlimento[", n)) * p.numero(Fila(u"txtMs[", n)) * 10, nullptr);
            otros += basSimuladores::LeerResultado(p, ms).value_or(0);
        } else {
            escribir(ms, p.numero(u"lblMsGr[T]"_s) - otros, nullptr);
        }
        for (const Mineral& x : kMinerales)
            escribir(Fila(Salida(x), n), p.numero(ms) * p.numero(Fila(Entrada(x), n)) / x.divisor, u"##.##");
        if (n == 0) {
            // A pasture without dry matter divides by zero: the central
            // handler hears of it; on ignore the weight as fed keeps its
            // text, on abort the call ends here.
            const auto paso = AtraparErrores(
                procedimiento, modulo,
                [&] {
                    const double materiaSeca = p.numero(u"txtMs[0]"_s);
                    const double seca = p.numero(ms);
                    if (materiaSeca == 0)
                        throw db::Error(seca == 0 ? ControlErrores::Err::Desbordamiento
                                                  : ControlErrores::Err::DivisionPorCero,
                                        seca == 0 ? u"Desbordamiento"_s : u"División por cero"_s);
                    p.escribir(u"txtKgAlimento[0]"_s, Patron(seca / materiaSeca / 10, u"##.##"));
                },
                numeroPaso);
            if (paso.fin == FinPaso::Salida)
                throw FinCalculo{};
        }
    }

    // 6. Totals and supply, from the amounts as shown.
    std::array<double, 10> totales{};
    for (int n = 0; n < SimuladorMineral::kFilas; ++n)
        for (size_t k = 0; k < kMinerales.size(); ++k)
            totales[k] += p.numero(Fila(Salida(kMinerales[k]), n));
    const char16_t* patronTotal = v.totalesConPatron ? u"#.##" : nullptr;
    for (size_t k = 0; k < kMinerales.size(); ++k)
        escribir(Total(Salida(kMinerales[k])), totales[k], patronTotal);
    for (size_t k = 0; k < kMinerales.size(); ++k)
        escribir(u"txtDisponible"_s + S(kMinerales[k].simbolo), totales[k], patronTotal);

    // 7. Requirements.
    for (size_t k = 0; k < kMinerales.size(); ++k) {
        const QString x = S(kMinerales[k].simbolo);
        const double r = k < 3 ? v.req[k](w, q, cms) : RequerimientoComun(x, cms);
        escribir(u"txtReqMineral"_s + x, r, u"##.##");
    }
    // 8. Absorbed supply: the coefficient is a plain factor.
    for (const Mineral& m : kMinerales) {
        const QString x = S(m.simbolo);
        escribir(u"txtDisponibleMineral"_s + x,
                 p.numero(u"txtDisponible"_s + x) * p.numero(u"txtCoefAbsorcion"_s + x), u"##.##");
    }
    // 9. and 10. Balance and balance in per cent from the texts as shown; a
    // text that is no number leaves them as they were, a zero requirement
    // gives the per cent the empty text.
    for (const Mineral& m : kMinerales) {
        const QString x = S(m.simbolo);
        const auto absorbido = basSimuladores::LeerResultado(p, u"txtDisponibleMineral"_s + x);
        const auto requerido = basSimuladores::LeerResultado(p, u"txtReqMineral"_s + x);
        if (absorbido && requerido)
            escribir(u"txtBalance"_s + x, *absorbido - *requerido, u"##.##");
    }
    for (const Mineral& m : kMinerales) {
        const QString x = S(m.simbolo);
        const auto absorbido = basSimuladores::LeerResultado(p, u"txtDisponibleMineral"_s + x);
        const auto requerido = basSimuladores::LeerResultado(p, u"txtReqMineral"_s + x);
        if (absorbido && requerido && *requerido == 0)
            p.escribir(u"txtBalancePorc"_s + x, QString());
        else if (absorbido && requerido)
            escribir(u"txtBalancePorc"_s + x, (*absorbido / *requerido - 1) * 100, u"##.##");
    }
}

void Correr(PaginaModelo& p, const Variante& v, const QString& procedimiento, const QString& modulo, int numeroPaso)
{
    try {
        Calcular(p, v, procedimiento, modulo, numeroPaso);
    } catch (const FinCalculo&) {
        // The handler's abort: what was written so far stays on the page.
    }
}

}  // namespace

void CSimuladorMineralCarne::Calcular(PaginaModelo& pagina) const
{
    Correr(pagina, kCarne, u"ISimulador_Calcular"_s, S(kCarne.clase), 1);
}

void CSimuladorMineralLeche::Calcular(PaginaModelo& pagina) const
{
    Correr(pagina, kLeche, u"ISimulador_Calcular"_s, S(kLeche.clase), 1);
}

namespace SimuladorMineral {

void RecalcularLeche(PaginaModelo& pagina)
{
    Correr(pagina, kLeche, u"RecalcularArbol2"_s, u"basSimuladores"_s, 0);
}

std::unique_ptr<ISimulador> CrearSimulador(const QString& nombre)
{
    if (nombre == u"MineralGanadoCarne"_s)
        return std::make_unique<CSimuladorMineralCarne>();
    return std::make_unique<CSimuladorMineralLeche>();
}

QStringList Ids(bool carne)
{
    const Variante& v = carne ? kCarne : kLeche;
    QStringList ids = {S(v.peso), S(v.produccion), u"lblMsGr[T]"_s, u"hdnPc"_s, u"hdnFDN"_s, u"hdnFDA"_s};
    for (int n = 0; n < kFilas; ++n) {
        for (const char16_t* raiz : {u"txtAlimento[", u"lblAlimento[", u"txtKgAlimento[", u"txtMs[", u"lblMsGr["})
            ids << Fila(raiz, n);
        for (const Mineral& x : kMinerales)
            ids << Fila(Entrada(x), n) << Fila(Salida(x), n);
    }
    for (const Mineral& m : kMinerales) {
        const QString x = S(m.simbolo);
        ids << Total(Salida(m)) << u"txtDisponible"_s + x << u"txtReqMineral"_s + x << u"txtCoefAbsorcion"_s + x
            << u"txtDisponibleMineral"_s + x << u"txtBalance"_s + x << u"txtBalancePorc"_s + x << u"hdn"_s + x;
    }
    return ids;
}

}  // namespace SimuladorMineral
