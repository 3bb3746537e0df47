#pragma once

#include <QString>

class QWidget;

// The multi-farm run as the upload starts it: the shared progress window
// over `principal` with "Buscando la conexión a Internet..." while it
// computes and stores, closed and the pointer given back on every way out.
namespace CorridaMultifinca {

// The run on the open farm. False with the reason in `error` when it
// failed; the previous run's rows then stay.
bool Correr(QWidget* principal, QString* error = nullptr);

}  // namespace CorridaMultifinca
