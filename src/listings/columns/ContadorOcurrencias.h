#pragma once

#include <QtGlobal>

// The tally behind the counting columns ("Numumero de Servicios",
// "NumServ"): how many times a value (a row's animal) has been counted.
// Every caller of one computed-column run shares it, so two counting
// columns of a row advance one count; the engine empties it when a run
// starts, so building a listing again numbers from 1 once more.
namespace basListados::inline columnas {

// Counts one more occurrence of `valor` and gives its count, this one
// included (1 the first time the value is seen since the tally was emptied).
qint64 ContadorOcurrencias(qint32 valor);

// Empties the tally (at the start of every computed-column run).
void VaciarContadorOcurrencias();

}  // namespace basListados::columnas
