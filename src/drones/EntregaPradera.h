#pragma once

#include <functional>

// What "Analizar" of a drone chart hands on: the estimate of the pasture
// shown and the nutrition selector's choice (0 milk goats, 1 meat sheep).
// The nutrition pages sit in a layer above the drones, so that side sets
// the receiver when the program starts; without one the chart answers that
// the pages are not there.
namespace EntregaPradera {

struct Analisis {
    double proteina = 0;
    double energia = 0;  // MJ for choice 0, Mcal for choice 1
    double fdn = 0;
    double fda = 0;
};

using Receptor = std::function<void(int opcion, const Analisis& analisis)>;

void FijarReceptor(Receptor receptor);
// False, and nothing done, while no receiver is set.
bool Entregar(int opcion, const Analisis& analisis);

}  // namespace EntregaPradera
