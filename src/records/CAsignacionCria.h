#pragma once

#include <QDate>
#include <QString>

#include <vector>

// What the candidate-offspring dialog does, without the window: the animals
// born on a day, and linking one of them to the dam's birth of that day as
// its next offspring (the birth's first free slot, and the dam on the
// animal), in one transaction.
namespace CAsignacionCria {

struct Candidata {
    qint32 IDAnimal = 0;
    QString Texto;  // "<name> cría de la <dam's name>"
};

// Every animal born that day, whoever its dam, ordered by text.
std::vector<Candidata> Candidatas(const QDate& nacimiento);

inline const char* const kExito = "Cría asignada al parto satisfactoriamente.";
inline const char* const kError = "Error al asignar la cría a ese parto";
inline const char* const kSinCria = "Debe seleccionar la cría que desea asignar al parto.";
inline const char* const kSinParto = "La madre no tiene un parto registrado en esa fecha.";
inline const char* const kSinCupo = "El parto ya tiene registradas cinco crías.";

// Answers true with kExito, or false with the reason in `mensaje`.
bool Asignar(qint32 idMadre, const QDate& nacimiento, qint32 idCria, QString* mensaje);

}  // namespace CAsignacionCria
