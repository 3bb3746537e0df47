#pragma once

#include <QString>

#include <optional>

namespace db {
class Connection;
}

// The animal a read chip names. Of several animals with one chip, the one
// on the farm, then the lowest number; one that has left is found too.
struct AnimalLeido {
    qint32 idAnimal = 0;
    QString nombre;
    bool presente = false;
    bool hembra = false;
};

namespace BusquedaChip {

// The chip as readers and the animal record store it ("982 000123456789").
std::optional<AnimalLeido> Buscar(db::Connection& c, const QString& chip);

// The batch windows' look-up: the present animal, or false after saying why
// ("no se encuentra registrado" / "no se encuentra en la finca").
std::optional<AnimalLeido> BuscarAnimalPorChip(db::Connection& c, const QString& chip);

// The capture's check: true when no animal has the chip, the animal being
// edited included; otherwise says which one has it and answers false.
bool ValidarMicrochipLibre(db::Connection& c, const QString& chip);

} // namespace BusquedaChip
