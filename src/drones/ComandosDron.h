#pragma once

class QWidget;

// The ribbon's drone photo commands of the bromatological kinds.
namespace ComandosDron {

// Asks for a JPEG photo and opens a new bromatological window over it:
// kind 0 milk goats, 1 meat sheep. An unreadable photo is said, no window.
void ImagenDron(int tipo);

}  // namespace ComandosDron
