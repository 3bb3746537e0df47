#pragma once

#include "core/Progreso.h"
#include "reports/SeleccionInformes.h"
#include "reports/TablaIndicadores.h"

#include <QVariant>

#include <memory>
#include <vector>

struct ParametrosInforme;

namespace db {
class Connection;
}

// What the calculators of one generation share, read once: the whole-herd
// selection (no criteria of Filtro), built on first use.
class FuentesSerie {
public:
    explicit FuentesSerie(std::shared_ptr<db::Connection> c);
    ~FuentesSerie();
    FuentesSerie(const FuentesSerie&) = delete;
    FuentesSerie& operator=(const FuentesSerie&) = delete;

    // Throws db::Error.
    const SeleccionInformes::MotorSeleccion& motor();

private:
    std::shared_ptr<db::Connection> m_c;
    std::unique_ptr<ParametrosInforme> m_estado;
    std::unique_ptr<SeleccionInformes::MotorSeleccion> m_motor;
};

// One indicator family's series: every code of the family over each window
// the animated chart needs, computed once for all the windows (the sources
// read once per generation). The families' calculators sit in one table;
// a family without an entry is not offered.
class CalculadorSerie {
public:
    virtual ~CalculadorSerie() = default;

    // Thrown by a calculator whose own trap was told to leave: the
    // generation writes none of its codes.
    struct Dejado {};

    virtual int Familia() const = 0;
    virtual int PrimerCodigo() const = 0;
    virtual int UltimoCodigo() const = 0;

    // Rows PrimerCodigo()..UltimoCodigo(), column k for window k (1-based).
    // `progreso` hears the bar after each window: 100 / n more each time,
    // rounded, and full from 90 on. Throws db::Error.
    // The selection comes from `fuentes`, shared with the generation's
    // other calculators.
    virtual TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c,
                                      const std::vector<SeleccionInformes::Intervalo>& ventanas,
                                      const Progreso& progreso, FuentesSerie& fuentes) const = 0;
    // The same with sources of its own.
    TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c,
                              const std::vector<SeleccionInformes::Intervalo>& ventanas,
                              const Progreso& progreso) const;
};

namespace CalculadoresSerie {

// The family that asks for every other one.
inline constexpr int kTodas = 6;

// The registered calculator of a family (1 population, 2 reproduction,
// 3 milk, 4 weaning and growth, 5 climate);
// null for a family with none yet.
const CalculadorSerie* DeFamilia(int familia);

// The calculators a generation of `familia` runs, in order; empty when one
// of them is missing (the chart is not offered then).
std::vector<const CalculadorSerie*> ParaFamilia(int familia);

// The value the chart stores for a code: ratios with fixed decimals rounded
// as the page shows them (20, 146, 148, 150: two; 92, 140, 142, 144: one),
// the others to 15 significant digits; 98 and 111 are always 0 and 137 is
// never computed (null: a gap in the chart).
QVariant ValorGuardado(int codigo, double valor);

// The value the chart stores for `codigo` in column `columna` of a family's
// table, where the chart's rule differs from the report's: code 104 is 100
// when the median of 106 is exactly 45 (the report writes its zero form);
// 255 and 256 are null for a window without readings or rain records.
QVariant Valor(const TablaIndicadores& tabla, int codigo, int columna);

}  // namespace CalculadoresSerie
