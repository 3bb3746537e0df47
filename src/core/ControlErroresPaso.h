#pragma once

#include <QString>

#include <functional>

// Beside the central handler's observer (ControlErrores.h): every report
// with the step its trap names. With no farm open a report is recorded
// nowhere, so this is the one place its step can be seen. Null removes it.
namespace ControlErrores {

using ObservadorPaso = std::function<void(long numero, const QString& procedimiento, const QString& modulo, int paso)>;
void setObservadorPaso(ObservadorPaso observador);

}  // namespace ControlErrores
