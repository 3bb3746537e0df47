#pragma once

#include <QString>

class frmMapaDron;

// The ribbon's drone photo commands of the map kinds: 2 forage (525), 3
// carbon (524), 4 foliar minerals (199). Each kind has one window, reused
// for the next photo.
namespace ComandosMapaDron {

// Asks for a JPEG photo and shows the kind's window over it. An unreadable
// photo is said: a new window is not opened, a reused one keeps its photo.
void ImagenDron(int tipo, const QString& carpeta);

// Opens the kind's window over a photo without asking (kinds 2 to 4, and 5
// for the version-3 mineral window no command opens); nullptr when the
// photo cannot be read.
frmMapaDron* AbrirSobreFoto(int tipo, const QString& ruta);

}  // namespace ComandosMapaDron
