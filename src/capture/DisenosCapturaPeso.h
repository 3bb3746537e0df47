#pragma once

#include "capture/DisenosCaptura.h"

// The capture grids of the chute windows that weigh, score and wean.
namespace DisenosCaptura {

// "Registrar Pesajes": animal, hidden date, chip, weight, days since the
// last weighing and daily gain.
const Diseno& Pesajes();
// "Registrar Condición Corporal": animal, date, chip, score.
const Diseno& CondicionCorporal();
// "Registrar Destetes": lamb, chip, date, type, lamb's weight, the dam's
// drying-off, score and last yield, and the hidden dam.
const Diseno& Destetes();

} // namespace DisenosCaptura
