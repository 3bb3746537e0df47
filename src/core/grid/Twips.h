#pragma once

// Layouts give every measure in twips (1/1440 inch). This is the one rule
// that turns them into pixels, for the grid and the window helpers alike;
// header-only so the window library uses it without linking the grid.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSize>
#include <QtMath>

namespace Twips {

inline constexpr double kPerInch = 1440.0;
inline constexpr double kDefaultDpi = 96.0;  // without a screen

inline int toPixels(int twips, double dpi)
{
    return qRound(twips * dpi / kPerInch);
}

inline int fromPixels(int pixels, double dpi)
{
    return dpi > 0 ? qRound(pixels * kPerInch / dpi) : 0;
}

// The primary screen's logical resolution; 96 dpi in a program without
// screens (a QCoreApplication, or none yet).
inline double screenDpi()
{
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen ? screen->logicalDotsPerInchX() : kDefaultDpi;
}

inline int toPixels(int twips) { return toPixels(twips, screenDpi()); }
inline int fromPixels(int pixels) { return fromPixels(pixels, screenDpi()); }

// A widget at its designed left, top, width and height, in twips.
template <class Widget>
void place(Widget* w, int left, int top, int width, int height)
{
    w->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

// A fixed border at least the designed size in twips, grown where our font
// needs more, so no caption is cut (0: the layout's own measure).
template <class Widget>
void fixAtLeast(Widget* w, int width, int height)
{
    w->setFixedSize(w->sizeHint().expandedTo(QSize(toPixels(width), toPixels(height))));
}

}  // namespace Twips
