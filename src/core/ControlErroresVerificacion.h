#pragma once

#include <QString>

#include <functional>

// The central handler (ControlErrores.h) and the day's check of the open
// farm. The farm file's own failures are said as they are, not as the
// user's input: a full or failed disk (3043), a damaged file (3049) and a
// locked one (3260: another program, or the check until its verdict) are
// recorded in ErrCrit.txt, never in the file that failed, and shown in the
// abort, retry and ignore box with their own text. A damaged page read while the check still runs says, once per
// opening, that the farm is being checked (kTextoLecturaVerificando), and
// answers 3: the check's verdict says the rest.
namespace ControlErrores {

// Tells whether the open farm's check is still running (the database layer
// installs it with the other probes).
void setFincaVerificandoProbe(std::function<bool()> probe);

extern const char* const kTextoLecturaVerificando;

}  // namespace ControlErrores
