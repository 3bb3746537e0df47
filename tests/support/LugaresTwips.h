#pragma once

// Checks that a window's named controls stand at their designed places,
// given in twips.

#include "core/grid/Twips.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>

struct LugarTwips {
    const char* nombre;
    int izquierda, arriba, ancho, alto;
};

inline void EsperarLugaresTwips(const QWidget* ventana, std::initializer_list<LugarTwips> lugares)
{
    for (const LugarTwips& l : lugares) {
        const QWidget* c = ventana->findChild<QWidget*>(QString::fromLatin1(l.nombre));
        ASSERT_NE(c, nullptr) << l.nombre;
        EXPECT_EQ(c->geometry(), QRect(Twips::toPixels(l.izquierda), Twips::toPixels(l.arriba),
                                       Twips::toPixels(l.ancho), Twips::toPixels(l.alto)))
            << l.nombre;
    }
}

// A fixed border: the window cannot be resized, and it is at least its
// designed size in twips (grown where the font needs more).
inline void EsperarTamanoFijoTwips(const QWidget* ventana, int ancho, int alto)
{
    EXPECT_EQ(ventana->minimumSize(), ventana->maximumSize()) << ventana->objectName().toStdString();
    EXPECT_GE(ventana->width(), Twips::toPixels(ancho)) << ventana->objectName().toStdString();
    EXPECT_GE(ventana->height(), Twips::toPixels(alto)) << ventana->objectName().toStdString();
}
