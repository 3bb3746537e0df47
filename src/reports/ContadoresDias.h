#pragma once

#include <QDate>

#include <memory>
#include <unordered_map>

struct ParametrosInforme;

namespace db {
class Connection;
}

// Report day counters and category ages. A day count is end − start: a span
// counts its first day and not its last. An invalid date is an empty one
// (no exit: the animal has not left; no first calving: she never calved).
namespace ContadoresDias {

// The six category age limits (Categorias 1 to 6, Maxima in months, rounded)
// into the state; a category without a row keeps its previous value.
void CargarEdadesCategorias(db::Connection& c, ParametrosInforme& estado);

// Each female's first calving date (the earliest dated calving), read once
// per run.
std::unordered_map<qint32, QDate> PrimerosPartos(db::Connection& c);

// Days as an adult female within [inicio, fin]: from her first calving
// before `fin` on. `primerParto` is her first calving of all time.
qint64 NumeroDiasVaca(const QDate& inicio, const QDate& fin, const QDate& entrada, const QDate& salida,
                      const QDate& primerParto);

// Days as a maiden female within the period: from reaching the maiden age
// (`fechaNovilla`) until her first calving of all time.
qint64 NumeroDiasNovilla(const QDate& inicio, const QDate& fin, const QDate& entrada, const QDate& salida,
                         const QDate& fechaNovilla, const QDate& primerParto);

// Days in a category within the period: the overlap of presence, category
// time and period (one common day counts 0).
qint64 NumeroDiasAnimalCategoria(const QDate& entrada, const QDate& salida, const QDate& inicioCategoria,
                                 const QDate& finCategoria, const QDate& inicio, const QDate& fin);

}  // namespace ContadoresDias
