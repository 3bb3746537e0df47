#pragma once

#include "simulators/PaginaModelo.h"

#include <QString>
#include <QStringList>

// The second recalculation: the page kinds the first one hands on (the
// three herd CO2 balance sheets and the two mineral balance pages), on the
// same page model.
namespace basSimuladores2 {

inline constexpr const char* kMineralesLeche = "NutricionMineralesLeche";
inline constexpr const char* kMineralesCarne = "NutricionMineralesCarne";

// The ids the kind reads or writes; empty for a kind not computed here.
QStringList IdsDelTipo(const QString& tipo);

// False, and nothing done, for a kind not computed here.
bool RecalcularArbol2(const QString& tipo, PaginaModelo& pagina);

}  // namespace basSimuladores2
