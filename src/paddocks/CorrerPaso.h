#pragma once

#include <functional>

// Runs step `paso` of a routine through the caller's trap; false ends the
// routine there.
using CorrerPaso = std::function<bool(int paso, const std::function<void()>& cuerpo)>;
