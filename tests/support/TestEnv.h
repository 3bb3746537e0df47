#pragma once

#include <QString>

namespace testenv {

// Points the program at a fresh temporary program folder and at the built
// share folder. Called once by the test mains before any test runs.
void setUp();

// The share folder of the build tree (template farm file, styles, scripts).
QString shareDir();

// A new empty folder that lives until the process ends.
QString newTempDir();

}  // namespace testenv
