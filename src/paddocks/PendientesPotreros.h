#pragma once

#include <QString>

// What the paddock windows reach in parts of the program not yet built: one
// list, each entry telling the farmer it is not available yet. An entry goes
// when its part exists and the caller opens it instead.
namespace PendientesPotreros {

enum class Pendiente {
    FiltroAnimales,  // the criteria wizard of "Filtro Animales"
};

// Says so in the standard box.
void Avisar(Pendiente p);

}  // namespace PendientesPotreros
