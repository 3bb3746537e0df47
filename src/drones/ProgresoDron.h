#pragma once

#include "drones/basDrones.h"

#include <QString>

#include <optional>

class QWidget;

namespace ProgresoDron {

// The message the progress window shows while a photo is analysed, and its
// bar's length: one step per column of cells, up to 200.
inline const QString kMensaje = QStringLiteral("Procesando...");
inline constexpr int kPasos = 200;

// Reads and analyses a drone photo (LectorImagenDron::AnalizarArchivo)
// behind the shared progress window, which is closed however the analysis
// ends.
std::optional<RejillaDron> Analizar(QWidget* padre, const QString& ruta, int filas, int columnas, int muestras,
                                    QString* error);

}  // namespace ProgresoDron
