#pragma once

#include <QString>

#include <functional>

namespace testenv {

// Points the program at a fresh temporary program folder and at the built
// share folder. Called once by the test mains before any test runs.
void setUp();

// The walks' screen: the smallest the program's windows are made for.
constexpr int kAnchoPantalla = 1280;
constexpr int kAltoPantalla = 720;
// As setUp, on an offscreen screen of kAnchoPantalla × kAltoPantalla (a
// display given for screenshots keeps its own size).
void setUpConPantalla();

// The share folder of the build tree (template farm file, styles, scripts).
QString shareDir();

// A new empty folder that lives until the process ends.
QString newTempDir();

// Runs the event loop until `cond` holds or `ms` pass; whether it holds.
bool esperarHasta(const std::function<bool()>& cond, int ms = 60000);

}  // namespace testenv
