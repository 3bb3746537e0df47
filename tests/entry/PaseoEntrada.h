#pragma once

// What the walks through the entry windows share: a farm opened as the open
// command opens it, a small flock, the windows found by their titles and the
// grid's cells reached with clicks.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"

#include <QDate>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <tuple>

namespace paseoentrada {

using paseo::Paseo;

// Two present females (one known by her ear-tag number) and a male, as the
// animal record would leave them.
inline void sembrarRebano()
{
    db::Connection& c = fincaprueba::conexion();
    for (const auto& [id, nombre, sexo] :
         {std::tuple{1, "Canela", -1}, {2, "Aurora", -1}, {3, "Bruno", 0}, {4, "7210002", -1}})
        c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, "
                                 "FechaIngresoGranja, Nacimiento) VALUES (?, ?, ?, -1, 0, ?, ?)"),
                  {id, QString::fromUtf8(nombre), sexo, QDate(2023, 1, 10), QDate(2022, 1, 10)});
}

// A farm made from the template, opened as the open command opens it (a new
// farm is not due for a backup: nothing is asked).
inline QString abrirFinca(Paseo& p, const QString& nombre, const QString& ruta = {})
{
    const QString archivo = ruta.isEmpty() ? fincaprueba::copiarPlantilla(nombre) : ruta;
    EXPECT_TRUE(p.principal().AbrirArchivo(archivo));
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    return archivo;
}

inline QList<QMdiSubWindow*> marcos(Paseo& p)
{
    return p.principal().mdiArea()->subWindowList();
}

inline int marcosTitulados(Paseo& p, const QString& titulo)
{
    int n = 0;
    for (QMdiSubWindow* m : marcos(p))
        if (m->widget() && m->widget()->windowTitle() == titulo)
            ++n;
        else if (!m->widget())
            ++n;  // an empty frame counts against every title
    return n;
}

// What "Ventanas" lists when the farmer opens it.
inline QStringList listaVentanas(Paseo& p)
{
    auto* boton = p.principal().findChild<QToolButton*>(QStringLiteral("botonVentanas"));
    QStringList textos;
    p.alAparecer(QStringLiteral("menu Ventanas"), [&textos](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            textos << a->text();
        QTest::keyClick(menu, Qt::Key_Escape);  // the open list holds the keyboard
    });
    Paseo::clic(boton);
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    return textos;
}

inline QWidget* esperarVentana(const QString& titulo)
{
    QWidget* encontrada = nullptr;
    Paseo::esperar([&] {
        for (QWidget* w : WindowManager::instancia().cargadas())
            if (w->isVisible() && w->windowTitle() == titulo)
                encontrada = w;
        return encontrada != nullptr;
    });
    return encontrada;
}

inline QVariant uno(const QString& sql, const QVariantList& p = {})
{
    return fincaprueba::conexion().scalar(sql, p);
}

}  // namespace paseoentrada
