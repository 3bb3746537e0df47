#pragma once

#include <QString>

#include <functional>

// How a long task on a farm file reports itself: the step's text and its
// percentage (0 to 100; -1 for a step whose length is not known). The answer false asks to cancel; a task stops only
// at a step it can still undo, and then throws db::Error 3059.
using Progreso = std::function<bool(const QString& paso, int porcentaje)>;
