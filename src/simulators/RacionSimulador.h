#pragma once

#include "simulators/PaginaModelo.h"

#include <QString>
#include <QStringList>

// The ration balance pages: up to six feeds (row 0 the pasture, which fills
// what the others leave of the intake) with their dry matter, protein,
// bypass protein, fibres and energy, set against the maintenance and
// production needs of a meat animal (the gain the ration allows) or a
// milking female (the litres it allows), grazing or housed.
namespace RacionSimulador {

inline constexpr const char* kCarnePastoreo = "NutricionCarnePastoreo";
inline constexpr const char* kCarneEstabulado = "NutricionCarneEstabulado";
inline constexpr const char* kLechePastoreo = "NutricionLechePastoreo";
inline constexpr const char* kLecheEstabulado = "NutricionLecheEstabulado";

inline constexpr int kFilas = 6;

// The ids the kind reads or writes; empty for another kind.
QStringList IdsDelTipo(const QString& tipo);

// False, and nothing done, for another kind.
bool Recalcular(const QString& tipo, PaginaModelo& pagina);

}  // namespace RacionSimulador
