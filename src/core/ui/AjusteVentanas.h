#pragma once

#include <QRect>

#include <functional>

class QWidget;

// Every window of the program fits the smallest screen it is made for
// (1280 × 720): a top-level window or dialog within its screen's free area,
// an MDI child within the main window's area. A window larger than the
// room it gets is cut to that room; what no longer shows is the window's
// own to scroll.
namespace AjusteVentanas {

// `marco` cut to the size of `libre` at most and moved inside it.
QRect DentroDe(const QRect& marco, const QRect& libre);

// Fits the window (or the MDI frame around it) into its room now.
void Ajustar(QWidget* ventana);

// As Ajustar, and for a top-level window not yet on the screen once more
// when it first shows, framed by the window manager.
void AjustarConMarco(QWidget* ventana);

// Runs `colocar` (which moves the window) once the window manager has framed
// the window, then fits it: a place asked for before the frame is known is
// taken by the manager as the inside's, the frame then hanging past it.
void ColocarConMarco(QWidget* ventana, std::function<void()> colocar);

// Makes `interior` the scrolled content of `ventana`: the window asks for
// the size of its content and, in a smaller room, scrolls it.
void Desplazable(QWidget* ventana, QWidget* interior);

// From now on every window and MDI child is fitted as it is shown.
void Instalar();

}  // namespace AjusteVentanas
