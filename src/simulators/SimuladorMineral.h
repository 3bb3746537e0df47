#pragma once

#include "simulators/PaginaModelo.h"

#include <QString>
#include <QStringList>

#include <memory>

// The mineral balance of one animal's ration on its page model: up to six
// feeds (row 0 the pasture, which takes whatever the intake leaves), the
// supply of ten minerals, the requirement, the absorbed supply and the
// balance. The meat and milk pages differ only in their two animal inputs,
// the calcium, phosphorus and magnesium requirements and how the totals are
// written.
class ISimulador {
public:
    virtual ~ISimulador() = default;
    virtual void Calcular(PaginaModelo& pagina) const = 0;
};

class CSimuladorMineralCarne : public ISimulador {
public:
    void Calcular(PaginaModelo& pagina) const override;
};

class CSimuladorMineralLeche : public ISimulador {
public:
    void Calcular(PaginaModelo& pagina) const override;
};

namespace SimuladorMineral {

// The milk page as the second recalculation computes it: the milk
// simulator's steps, failures reported under "RecalcularArbol2".
void RecalcularLeche(PaginaModelo& pagina);

// "MineralGanadoCarne" gives the meat simulator, any other name the milk one.
std::unique_ptr<ISimulador> CrearSimulador(const QString& nombre);

// Every id the mineral pages use, rows 0 to 5 and the totals row, with the
// two animal inputs of the kind.
QStringList Ids(bool carne);

inline constexpr int kFilas = 6;

}  // namespace SimuladorMineral
