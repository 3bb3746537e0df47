// Walk: in the windows inside the main window, Enter on the button the
// farmer has tabbed to presses it, as the space bar does.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "animals/frmAnimal.h"
#include "core/Reloj.h"
#include "core/ui/WindowManager.h"
#include "economy/frmMercadoLeche.h"
#include "entry/frmDatos.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

using paseo::Paseo;

// Tab (or Shift+Tab) until `boton` has the focus, as a farmer walks a
// window's fields; false when a whole round of the window never reaches it.
bool tabularHasta(QWidget* boton, bool atras = false)
{
    for (int i = 0; i < 200 && QApplication::focusWidget() != boton; ++i)
        Paseo::tecla(atras ? Qt::Key_Backtab : Qt::Key_Tab, atras ? int(Qt::ShiftModifier) : 0);
    return QApplication::focusWidget() == boton;
}

template <class T>
T* esperarVentana(const QString& nombre)
{
    T* w = nullptr;
    Paseo::esperar([&] {
        w = WindowManager::instancia().estaCargada(nombre) ? WindowManager::instancia().ventana<T>(nombre) : nullptr;
        return w && w->isVisible();
    });
    return w;
}

// The milk sales window's "&Ver Lista" by Return opens the list of sales,
// its "&Cancelar" by the keypad's Enter closes it; the animal record's
// "Cancelar" and the entry window's "&Cerrar" by Return close theirs.
TEST(PaseoEnterEnBotones, EnterPulsaElBotonQueTieneElFoco)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Enter.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    WindowManager& wm = WindowManager::instancia();

    p.pulsar(1316);
    auto* mercado = esperarVentana<frmMercadoLeche>(frmMercadoLeche::kNombreVentana);
    ASSERT_NE(mercado, nullptr);
    ASSERT_TRUE(tabularHasta(mercado->cmdVerMas));
    Paseo::tecla(Qt::Key_Return);
    auto* datos = esperarVentana<frmDatos>(frmDatos::kNombreVentana);
    ASSERT_NE(datos, nullptr);
    ASSERT_EQ(datos->tabDatos()->count(), 1);
    EXPECT_EQ(datos->tabDatos()->tabText(0), QStringLiteral("Comercio Leche"));

    // Back in the entry window's grid, the button before it.
    datos->setFocus(Qt::OtherFocusReason);
    auto* cerrar = datos->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    ASSERT_NE(cerrar, nullptr);
    ASSERT_TRUE(tabularHasta(cerrar, true));
    Paseo::tecla(Qt::Key_Return);
    EXPECT_TRUE(Paseo::esperar([&] { return !datos->isVisible(); }));

    wm.mostrar(frmMercadoLeche::kNombreVentana);
    ASSERT_TRUE(tabularHasta(mercado->cmdCancelar));
    Paseo::tecla(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(Paseo::esperar([&] { return !wm.estaCargada(frmMercadoLeche::kNombreVentana); }));

    p.pulsar(801);
    auto* ficha = esperarVentana<frmAnimal>(QString::fromLatin1(frmAnimal::kNombre));
    ASSERT_NE(ficha, nullptr);
    auto* cancelar = ficha->findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
    ASSERT_NE(cancelar, nullptr);
    ASSERT_TRUE(tabularHasta(cancelar));
    Paseo::tecla(Qt::Key_Return);
    EXPECT_TRUE(Paseo::esperar([&] { return !wm.estaCargada(QString::fromLatin1(frmAnimal::kNombre)); }));
}

}  // namespace
