#pragma once

#include <QDate>

// The category (Categorias.IDCategoria 1..10, 0 when none applies) of an
// animal from its birth date, sex and calvings: age in whole months today
// or at its exit, the growing categories by age, then heifer/cow or steer;
// an unweaned category becomes the first growing one once weaned.
namespace CategoriaAnimal {

// The age of an animal the farm does not hold yet: 0 for the entry grid's
// lists; from the birth date being typed to today for the animal window,
// which shows the category of the record it is about to save.
enum class SinFila { EdadCero, EdadAHoy };

// `sexo` -1 female, 0 male. Errors go to the handler ("CalculaCategoria");
// leaving answers the category set so far.
qint16 CalculaCategoria(const QDate& nacimiento, int sexo, long idAnimal, SinFila sinFila = SinFila::EdadCero);

}  // namespace CategoriaAnimal
