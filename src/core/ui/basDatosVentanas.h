#pragma once

// The basDatos procedures that act on windows (the rest of the module needs
// no screen and lives in the core library).
namespace basDatos {

// Works on the control that has the focus, a text box (or an editable
// combo): with `normalizar`, a text that reads as a date after 1 January
// 1980 is rewritten in the short date form (NormalizarFechaTexto); then, in
// both cases, the whole text is selected and pending events are processed.
// Any other control, or none, is passed over quietly.
void NormalizarFechaControlActivo(bool normalizar);

}  // namespace basDatos
