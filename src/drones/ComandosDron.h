#pragma once

#include <QString>

class QWidget;

// The ribbon's drone photo commands of the bromatological kinds.
namespace ComandosDron {

// Asks for a JPEG photo, the dialog starting in `carpeta` (the farm
// dialogs' folder), and opens a new bromatological window over it: kind 0
// milk goats, 1 meat sheep. An unreadable photo is said, no window.
void ImagenDron(int tipo, const QString& carpeta);

}  // namespace ComandosDron
