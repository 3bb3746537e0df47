#pragma once

#include <QString>

// A report that cannot run on the state it was given: the farmer is told
// why, and the run stops without a table or a page.
namespace AvisoInforme {

// Shows `mensaje` and throws a db::Error that the central handler passes
// over in silence (the message was already shown).
[[noreturn]] void Detener(const QString& mensaje);

// Ends a run the central handler was already asked about and told to
// leave: no table, no page, nothing more shown.
[[noreturn]] void Abandonar();

}  // namespace AvisoInforme
