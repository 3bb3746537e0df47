// Walk: "Discrepancias Inv. - Potrero" from the ribbon to its listing window.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/db/Connection.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "listings/frmListado.h"

#include <QMdiSubWindow>
#include "shell/frmPrincipal.h"

#include <gtest/gtest.h>

namespace {

using paseo::Paseo;

// Ribbon command id that the test hands to `pulsar`.
constexpr int kDiscrepancias = 1480;

// Seeds one matching animal and three mismatches, opens the listing through the ribbon, then
// checks names in the rendered table.
TEST(PaseoDiscrepancia, LaCintaListaLosAnimalesQueNoCuadranConSusPotreros)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Discrepancia.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, Activo) VALUES (901, 'Loma', -1), (902, 'Bajo', -1)"));
    // Presence is -1 or 0: Vendida is the one animal no longer present, yet it gets a paddock row
    // below.
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES "
                             "(1, 'Cuadra', -1, -1), (2, 'Suelta', -1, -1), (3, 'Vendida', -1, 0), (4, 'Doble', 0, -1)"));
    // Rows per animal decide the outcome: Cuadra is present with one, Suelta present with none,
    // Vendida absent with one, Doble present with two. Only the first agrees with its paddocks.
    c.execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES "
                             "(901, 1, '2020-01-01'), (901, 3, '2020-01-01'), (901, 4, '2020-01-01'), (902, 4, '2020-01-01')"));
    // The rows must be in place before this press, since the listing is built from them.
    p.pulsar(kDiscrepancias);
    basListados::frmListado* ventana = nullptr;
    // The lambda captures by reference, so the successful wait also leaves `ventana` set for the
    // checks below.
    ASSERT_TRUE(Paseo::esperar([&] {
        for (QWidget* w : WindowManager::instancia().cargadas())
            if (auto* l = qobject_cast<basListados::frmListado*>(w); l && l->isVisible())
                ventana = l;
        return ventana != nullptr;
    }));
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Discrepancia Inventario vs. Potrero"));
    const auto tabla = ventana->webListado->Document()->getElementById(QStringLiteral("tablaDatos1"));
    ASSERT_TRUE(tabla);
    const QString texto = tabla->innerText();
    for (const char* nombre : {"Suelta", "Vendida", "Doble"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(nombre))) << nombre;
    // The matching animal guards against a listing that simply shows everyone.
    EXPECT_FALSE(texto.contains(QStringLiteral("Cuadra")));
    Paseo::captura(QStringLiteral("listado-discrepancia-potrero"), WindowManager::marco(ventana));
}

}  // namespace
