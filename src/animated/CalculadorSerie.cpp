/*
 * Maps an indicator family to the calculators that fill it, and turns their figures into the
 * values the chart stores. A generation asks ParaFamilia for its calculators, runs them over one
 * shared FuentesSerie and passes each cell through Valor, which settles the special cases and
 * leaves the rest to ValorGuardado. The calculators are constants without state, so callers hold
 * plain pointers and never delete them.
 */
#include "animated/CalculadorSerie.h"

#include "animated/SerieCarne.h"
#include "animated/SerieClima.h"
#include "animated/SerieLeche.h"
#include "animated/SeriePoblacion.h"
#include "animated/SerieReproduccion.h"
#include "core/ParametrosInforme.h"
#include "core/db/SqlFunctions.h"

#include <QString>

#include <array>
#include <cmath>

FuentesSerie::FuentesSerie(std::shared_ptr<db::Connection> c) : m_c(std::move(c)) {}

// Defined here because the header only declares ParametrosInforme, and unique_ptr needs the
// complete type to delete it.
FuentesSerie::~FuentesSerie() = default;

const SeleccionInformes::MotorSeleccion& FuentesSerie::motor()
{
    // The state is created before the engine that is given it, and is declared first so that it is
    // destroyed last. If the engine's constructor throws, m_motor stays null and the next call
    // builds both again.
    if (!m_motor) {
        m_estado = std::make_unique<ParametrosInforme>();
        m_motor = std::make_unique<SeleccionInformes::MotorSeleccion>(m_c, *m_estado,
                                                                       SeleccionInformes::Criterios::Ninguno);
    }
    return *m_motor;
}

TablaIndicadores CalculadorSerie::Calcular(const std::shared_ptr<db::Connection>& c,
                                           const std::vector<SeleccionInformes::Intervalo>& ventanas,
                                           const Progreso& progreso) const
{
    FuentesSerie fuentes(c);
    return Calcular(c, ventanas, progreso, fuentes);
}

namespace CalculadoresSerie {

namespace {

struct Entrada {
    int familia;
    const CalculadorSerie* calculador;
};

const SeriePoblacion kPoblacion;
const SerieReproduccion kReproduccion;
const SerieLeche kLeche;
const SerieCarne kCarne;
const SerieClima kClima;

const std::array<Entrada, 5> kTabla{
    {{1, &kPoblacion}, {2, &kReproduccion}, {3, &kLeche}, {4, &kCarne}, {5, &kClima}}};

// Families 1 to 5 in the order a generation of all of them runs them.
constexpr std::array<int, 5> kOrdenTodas{1, 2, 3, 4, 5};

int Decimales(int codigo)
{
    switch (codigo) {
    case 20: case 146: case 148: case 150:
        return 2;
    case 92: case 140: case 142: case 144:
        return 1;
    default:
        return -1;
    }
}

}  // namespace

const CalculadorSerie* DeFamilia(int familia)
{
    for (const Entrada& e : kTabla)
        if (e.familia == familia)
            return e.calculador;
    return nullptr;
}

std::vector<const CalculadorSerie*> ParaFamilia(int familia)
{
    std::vector<const CalculadorSerie*> r;
    if (familia == kTodas) {
        for (int f : kOrdenTodas) {
            const CalculadorSerie* c = DeFamilia(f);
            if (!c)
                return {};
            r.push_back(c);
        }
        return r;
    }
    if (const CalculadorSerie* c = DeFamilia(familia))
        r.push_back(c);
    return r;
}

QVariant ValorGuardado(int codigo, double valor)
{
    if (codigo == 137)
        return QVariant();
    if (codigo == 98 || codigo == 111 || !std::isfinite(valor))
        return 0.0;
    // Code 92 holding 12.34 is stored as 12.3; a code without fixed decimals holding
    // 0.30000000000000004 is stored as 0.3.
    const int d = Decimales(codigo);
    // Through the code's pattern, rounded as the figure reads (1.005 is held
    // just below its half).
    const QString texto = d >= 0 ? db::formatNumber(valor, d == 2 ? u"0.00" : u"0.0") : QString::number(valor, 'g', 15);
    return texto.toDouble();
}

QVariant Valor(const TablaIndicadores& t, int codigo, int columna)
{
    // Needs 105 and 106 in the same table and column. With 105 at 12 and 106 at 45 the result is
    // 100 whatever cell 104 holds; a median of 45.5 takes the ordinary path.
    if (codigo == 104 && t.valor(105, columna) > 0 && t.valor(106, columna) == 45)
        return 100.0;
    // No readings or no rain records: no value, where the herd's series
    // write 0. A rate over a median of 0 days failed: no value either.
    if ((codigo == 255 || codigo == 256 || codigo == 89 || codigo == 96) && t.celda(codigo, columna).isNull())
        return QVariant();
    return ValorGuardado(codigo, t.valor(codigo, columna));
}

}  // namespace CalculadoresSerie
