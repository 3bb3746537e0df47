#pragma once

#include "drones/basDrones.h"

#include <QString>

#include <optional>

// Reads drone photos. The analysis takes JPEG only, decoded as stored
// (no orientation turn), so a cell always covers the same pixels.
namespace LectorImagenDron {

// The decoded picture, or nothing with `error` set to the message the
// farmer sees.
std::optional<ImagenRGB> LeerJpeg(const QString& ruta, QString* error);

// Reads and analyses in one step; an unreadable file is an error, never a
// grid of empty cells.
std::optional<RejillaDron> AnalizarArchivo(const QString& ruta, int filas, int columnas, int muestras,
                                           const basDrones::FuenteAzar& azar, QString* error,
                                           const std::function<void(int)>& avance = {});

}  // namespace LectorImagenDron
