#include "simulators/HuellaCO2.h"

#include "simulators/LecturaSimulador.h"
#include "simulators/PraderaDron.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/db/DbError.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace HuellaCO2 {

namespace {

using Valor = std::function<double(const PaginaModelo&)>;

double N(const PaginaModelo& p, const char16_t* id) { return p.numero(QString::fromUtf16(id)); }

// A product of the herd: its amount a day and a year, the protein that
// leaves with each unit, its weight in sharing the yearly total, and the
// box of the CO2 per unit.
struct Producto {
    const char16_t* dia;
    const char16_t* ano;
    const char16_t* patronDia;
    Valor porDia;
    double proteina;
    double peso;
    const char16_t* porUnidad;
};

struct Hoja {
    const char* tipo;
    // The daily dry-matter intake that turns the pasture into animals, and
    // the one the emissions are counted from.
    Valor carga, emision;
    const char16_t* patronAnimales;
    std::vector<Producto> productos;
    Valor suplemento;
    QStringList ids;
};

// What the three sheets share: the pasture, the stocking, the emissions and
// the total.
const QStringList kComunes = {
    u"txtKgCO2M2"_s,       u"hdnKgCO2Mt2"_s,       u"txtDiasPastoreo"_s,         u"txtDiasRecuperacion"_s,
    u"txtRotacion"_s,      u"txtAno"_s,            u"txtNCA"_s,                  u"txtM2"_s,
    u"txtKgCO2HAAno"_s,    u"txtAreaHectareas"_s,  u"txtKgCO2Ano"_s,             u"txtPesoVacaKg"_s,
    u"txtPorcentajeSuplemento"_s, u"txtVacasHectarea"_s, u"txtNoVacas"_s,        u"txtPorcentajePC"_s,
    u"txtCO2eqMetano"_s,   u"txtCO2eqN20"_s,       u"txtKgCO2SupAno"_s,          u"txtKgsCO2AnoArboles"_s,
    u"txtKgCO2AnoTotal"_s};

// The milk of the females in milk, whole litres.
double LitrosDia(const PaginaModelo& p)
{
    return N(p, u"txtPorcentajeVacasProduccion") / 100 * N(p, u"txtNoVacas") * N(p, u"txtProduccionLecheLt");
}

// The supplement eaten in a year by the females in milk.
double SuplementoOrdeno(const PaginaModelo& p)
{
    return (N(p, u"txtPesoVacaKg") * 0.025 + N(p, u"txtProduccionLecheLt") * 0.12) *
           (N(p, u"txtPorcentajeSuplemento") / 100) * (N(p, u"txtPorcentajeVacasProduccion") / 100) * 365 *
           N(p, u"txtNoVacas") * 0.5 * 3.67;
}

const Producto kLitros = {u"txtLtDia", u"txtLtsAno", u"##", LitrosDia, 0.031, 0.12, u"txtKgCO2LtLeche"};

const std::vector<Hoja>& Hojas()
{
    static const std::vector<Hoja> h = {
        {kDobleProposito,
         [](const PaginaModelo& p) {
             return (N(p, u"txtPesoVacaKg") + N(p, u"txtPesoPromedioCria")) * 0.025 +
                    N(p, u"txtProduccionLecheLt") * 0.12 + N(p, u"txtGDPCria") * 0.3;
         },
         [](const PaginaModelo& p) {
             return N(p, u"txtPesoVacaKg") * 0.025 + N(p, u"txtProduccionLecheLt") * 0.12 +
                    N(p, u"txtPesoPromedioCria") * 0.025 + N(p, u"txtGDPCria") * 0.35;
         },
         u"##.###",
         {kLitros,
          {u"txtKgDia", u"txtKgAno", u"##",
           [](const PaginaModelo& p) { return N(p, u"txtNoVacas") * N(p, u"txtCriaHembrasAno") * N(p, u"txtGDPCria"); },
           0.26, 0.3, u"txtKgCO2KgCarne"}},
         SuplementoOrdeno,
         kComunes + QStringList{u"txtPesoPromedioCria"_s, u"txtProduccionLecheLt"_s, u"txtGDPCria"_s,
                                u"txtPorcentajeVacasProduccion"_s, u"txtCriaHembrasAno"_s, u"txtLtDia"_s,
                                u"txtLtsAno"_s, u"txtKgDia"_s, u"txtKgAno"_s, u"txtKgCO2LtLeche"_s,
                                u"txtKgCO2KgCarne"_s}},
        {kLeche,
         [](const PaginaModelo& p) { return N(p, u"txtPesoVacaKg") * 0.025 + N(p, u"txtProduccionLecheLt") * 0.12; },
         [](const PaginaModelo& p) { return N(p, u"txtPesoVacaKg") * 0.025 + N(p, u"txtProduccionLecheLt") * 0.12; },
         u"##",
         {kLitros},
         SuplementoOrdeno,
         kComunes + QStringList{u"txtProduccionLecheLt"_s, u"txtPorcentajeVacasProduccion"_s, u"txtLtDia"_s,
                                u"txtLtsAno"_s, u"txtKgCO2LtLeche"_s}},
        {kCarne,
         [](const PaginaModelo& p) { return N(p, u"txtPesoVacaKg") * 0.025 + N(p, u"txtGDPCria") * 0.3; },
         [](const PaginaModelo& p) { return N(p, u"txtPesoVacaKg") * 0.025 + N(p, u"txtGDPCria") * 0.35; },
         u"##.##",
         {{u"txtKgDia", u"txtKgAno", u"#0.0#",
           [](const PaginaModelo& p) { return N(p, u"txtNoVacas") * N(p, u"txtGDPCria"); }, 0.26, 0.3,
           u"txtKgCO2KgCarne"}},
         // One animal's supplement: the sheet counts neither the herd nor
         // the gain here.
         [](const PaginaModelo& p) {
             return N(p, u"txtPesoVacaKg") * 0.025 * (N(p, u"txtPorcentajeSuplemento") / 100) * 365 * 0.5 * 3.67;
         },
         kComunes + QStringList{u"txtGDPCria"_s, u"txtKgDia"_s, u"txtKgAno"_s, u"txtKgCO2KgCarne"_s}},
    };
    return h;
}

const Hoja* HojaDe(const QString& tipo)
{
    for (const Hoja& h : Hojas())
        if (tipo == QLatin1StringView(h.tipo))
            return &h;
    return nullptr;
}

void Escribir(PaginaModelo& p, const char16_t* id, const QString& texto) { p.escribir(QString::fromUtf16(id), texto); }

// The handler's abort ends the sheet's run: what it wrote so far stays.
struct FinHoja {};

// Each step under the sheet's trap: retry runs it again, going on moves to
// the next step, abort ends the run.
void Paso(const std::function<void()>& paso)
{
    if (AtraparErrores(u"RecalcularArbol2"_s, u"basSimuladores"_s, paso).fin == FinPaso::Salida)
        throw FinHoja{};
}

// A figure beyond the range of a double is an overflow, and the step that
// met it writes nothing.
double Finito(double valor)
{
    if (!std::isfinite(valor))
        throw db::Error(ControlErrores::Err::Desbordamiento, u"Desbordamiento"_s);
    return valor;
}

QString Patron(double valor, QStringView patron) { return LecturaSimulador::Patron(Finito(valor), patron); }

void Cadena(const Hoja& h, PaginaModelo& p)
{
    // The drone's figure seeds an empty box and is always kept for the
    // save; one recalculation takes it.
    Paso([&] {
        if (double& pendiente = PraderaDron::KgCO2Mt2Pendiente(); pendiente != 0) {
            const QString texto = Patron(pendiente, u"##,##0.##");
            if (p.tiene(u"txtKgCO2M2"_s) && p.texto(u"txtKgCO2M2"_s).isEmpty())
                p.escribir(u"txtKgCO2M2"_s, texto);
            p.escribir(u"hdnKgCO2Mt2"_s, texto);
            pendiente = 0;
        }
    });
    // The pasture's CO2 over the grazing cycles of a year.
    Paso([&] {
        Escribir(p, u"txtRotacion", Patron(N(p, u"txtDiasPastoreo") + N(p, u"txtDiasRecuperacion"), u"##.0"));
    });
    Paso([&] {
        const double rotacion = N(p, u"txtRotacion");
        Escribir(p, u"txtNCA", rotacion != 0 ? Patron(N(p, u"txtAno") / rotacion, u"##.000") : u"0.00"_s);
    });
    Paso([&] { Escribir(p, u"txtKgCO2HAAno", Patron(N(p, u"txtKgCO2M2") * N(p, u"txtNCA") * N(p, u"txtM2"), u"##")); });
    Paso([&] { Escribir(p, u"txtKgCO2Ano", Patron(N(p, u"txtKgCO2HAAno") * N(p, u"txtAreaHectareas"), u"##")); });

    // The animals: the forage of that CO2 over the pasture part of one animal's
    // intake. Without an area or a pasture intake there is no figure, and
    // an older one must not stay on the sheet. A test that overflows leads
    // into the write, as if it had held.
    bool hayAnimales = true;
    Paso([&] {
        hayAnimales = true;
        hayAnimales = N(p, u"txtAreaHectareas") != 0 &&
                      Finito(h.carga(p) * (1 - N(p, u"txtPorcentajeSuplemento") / 100)) != 0;
    });
    Paso([&] {
        if (!hayAnimales) {
            Escribir(p, u"txtVacasHectarea", QString());
            return;
        }
        const double pasto = 1 - N(p, u"txtPorcentajeSuplemento") / 100;
        const double anual = Finito(Finito(h.carga(p)) * 365 * pasto);
        Escribir(p, u"txtVacasHectarea",
                 Patron(N(p, u"txtKgCO2Ano") / 3.67 / 0.41 / anual / N(p, u"txtAreaHectareas"), u"##.00"));
    });
    Paso([&] {
        Escribir(p, u"txtNoVacas", Patron(N(p, u"txtAreaHectareas") * N(p, u"txtVacasHectarea"), h.patronAnimales));
    });

    // Each product a day, then a year from the day's shown figure.
    for (const Producto& x : h.productos) {
        Paso([&] { Escribir(p, x.dia, Patron(x.porDia(p), x.patronDia)); });
        Paso([&] { Escribir(p, x.ano, Patron(N(p, x.dia) * 365, u"##")); });
    }

    // Methane, nitrous oxide net of the protein that leaves in
    // the products (negative when more leaves than is fed), supplement.
    Paso([&] {
        Escribir(p, u"txtCO2eqMetano", Patron(Finito(h.emision(p)) * 365 * 0.00576 * 23 * N(p, u"txtNoVacas"), u"##"));
    });
    Paso([&] {
        double proteina = Finito(Finito(h.emision(p)) * 365 * N(p, u"txtNoVacas") * (N(p, u"txtPorcentajePC") / 100));
        for (const Producto& x : h.productos)
            proteina -= N(p, x.ano) * x.proteina;
        Escribir(p, u"txtCO2eqN20", Patron(proteina * (1 / 6.25) * 0.002 * 298, u"##"));
    });
    Paso([&] { Escribir(p, u"txtKgCO2SupAno", Patron(h.suplemento(p), u"##")); });

    // The total: the pasture's CO2 counts with the emissions; only the trees'
    // capture is taken off.
    Paso([&] {
        Escribir(p, u"txtKgCO2AnoTotal",
                 Patron(N(p, u"txtKgCO2Ano") + N(p, u"txtCO2eqMetano") + N(p, u"txtCO2eqN20") +
                            N(p, u"txtKgCO2SupAno") - N(p, u"txtKgsCO2AnoArboles"),
                        u"##"));
    });

    // The total shared among the products by their weights; a product
    // the herd does not give has no figure.
    for (const Producto& x : h.productos) {
        bool hayFigura = true;
        Paso([&] {
            hayFigura = true;
            double pesado = 0;
            for (const Producto& y : h.productos)
                pesado += N(p, y.ano) * y.peso;
            hayFigura = N(p, x.ano) != 0 && Finito(pesado) != 0;
        });
        Paso([&] {
            if (!hayFigura) {
                Escribir(p, x.porUnidad, QString());
                return;
            }
            const double total = N(p, u"txtKgCO2AnoTotal"), a = N(p, x.ano);
            double pesado = 0;
            for (const Producto& y : h.productos)
                pesado += N(p, y.ano) * y.peso;
            Escribir(p, x.porUnidad,
                     Patron(h.productos.size() == 1 ? total / a : total / a * (a * x.peso) / Finito(pesado), u"##.00"));
        });
    }
}

}  // namespace

QStringList Ids(const QString& tipo)
{
    const Hoja* h = HojaDe(tipo);
    return h ? h->ids : QStringList();
}

bool Calcular(const QString& tipo, PaginaModelo& pagina)
{
    const Hoja* h = HojaDe(tipo);
    if (!h)
        return false;
    try {
        Cadena(*h, pagina);
    } catch (const FinHoja&) {
    }
    return true;
}

}  // namespace HuellaCO2
