#pragma once

#include <QDate>

// The category (Categorias.IDCategoria 1..10, 0 when none applies) of an
// animal from its birth date, sex and calvings: age in whole months today
// or at its exit, the growing categories by age, then heifer/cow or steer;
// an unweaned category becomes the first growing one once weaned.
namespace CategoriaAnimal {

// `sexo` -1 female, 0 male. Errors go to the handler ("CalculaCategoria");
// leaving answers the category set so far.
qint16 CalculaCategoria(const QDate& nacimiento, int sexo, long idAnimal);

}  // namespace CategoriaAnimal
