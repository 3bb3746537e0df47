// Walk: the farmer's own listing grouped on two levels, in its window.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/db/Connection.h"
#include "core/ui/IHTMLDocument.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "listings/frmListado.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/basListados.h"
#include "shell/frmPrincipal.h"

#include <QMdiSubWindow>
#include <QTest>
#include "userlistings/CPersonalizado.h"

#include <gtest/gtest.h>

namespace {

using paseo::Paseo;

// The columns and groups are handed straight to the engine and the listing state, not chosen in a
// window; from there the listing is generated, shown in its window and read back from the page.
TEST(PaseoListadoDosNiveles, LaVentanaMuestraLosGruposPorClaseYColor)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("DosNiveles.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    // Any Sexo other than 0 counts as Hembra. Alba and Cora fall under Hembra/Blanca, Bruma under
    // Hembra/Negra and Duque under Macho/Negra; Ido has Presente 0 and must not appear.
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Color, Presente) VALUES "
                             "(1, 'Alba', -1, 'Blanca', -1), (2, 'Bruma', -1, 'Negra', -1), (3, 'Cora', -1, 'Blanca', -1), "
                             "(4, 'Duque', 0, 'Negra', -1), (5, 'Ido', 0, 'Negra', 0)"));
    personalizado::CPersonalizado& motor = personalizado::Personalizado();
    // Each column has its title, its SQL expression and a number: 0 and 1 for the two grouping
    // columns, in the order of `gruposExcel` below, and -1 for Nombre, which does not group.
    ASSERT_TRUE(motor.CrearTablaPersonalizadoDeCampos(
        {{"Clase", "CASE WHEN a.Sexo <> 0 THEN 'Hembra' ELSE 'Macho' END", 0}, {"Color", "a.Color", 1}, {"Nombre", "a.Nombre", -1}},
        false));
    // The totals are filled only if their table could be generated, as && stops at the first
    // false.
    ASSERT_TRUE(motor.GeneraTablaTotales() && motor.LlenarTotales());
    // This is a reference to state that outlives the test, which is why the groups and the order
    // are emptied at the end.
    basListados::EstadoListado& e = basListados::estadoListado();
    e.gruposExcel = {"Clase", "Color"};
    e.ordenExcel = {"Nombre"};
    e.bVerFiltro = false;
    ASSERT_EQ(basListados::GenerarListado(35), basListados::Salida::Ventana);
    ASSERT_TRUE(basListados::ventanas());
    basListados::ventanas()->MostrarVentana(e);
    basListados::frmListado* ventana = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        for (QWidget* w : WindowManager::instancia().cargadas())
            if (auto* l = qobject_cast<basListados::frmListado*>(w); l && l->isVisible())
                ventana = l;
        return ventana != nullptr;
    }));
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Personalizado"));
    // Three groups: Hembra over Blanca and Negra, Macho over Negra; the
    // animal that left is not listed.
    QString texto;
    // The body may not be there yet, which counts as empty text and keeps the wait going. `texto`
    // keeps the last reading, and the checks below work on it.
    ASSERT_TRUE(Paseo::esperar([&] {
        const auto cuerpo = ventana->webListado->Document()->body();
        texto = cuerpo ? cuerpo->innerText() : QString();
        return texto.contains(QStringLiteral("Duque"));
    }));
    for (const char* visto : {"Clase= Hembra", "Color= Blanca", "Color= Negra", "Clase= Macho", "Alba", "Bruma", "Cora"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(visto))) << visto;
    EXPECT_FALSE(texto.contains(QStringLiteral("Ido")));
    // Both are in the Hembra/Blanca group, so their order shows the sort by Nombre within a group.
    EXPECT_LT(texto.indexOf(QStringLiteral("Alba")), texto.indexOf(QStringLiteral("Cora")));
    // A click on the page's title, as a farmer puts the page in front; the
    // click waits until the browser has drawn the page, so the picture shows it.
    QTest::mouseClick(WindowManager::marco(ventana), Qt::LeftButton, {}, QPoint(4, 4));
    Paseo::asentar();
    // The script gives a point 4 pixels inside the heading's left edge and halfway down it, plus
    // the page's inner width: a heading at left 10, top 20 and 30 high gives 14 and 35. It gives
    // null while there is no H2.
    ASSERT_TRUE(Paseo::clicEnPagina(ventana->webListado,
                                    QStringLiteral("(function(){var e=document.querySelector('H2');if(!e)return null;"
                                                   "var b=e.getBoundingClientRect();"
                                                   "return [b.left+4,b.top+b.height/2,window.innerWidth];})()")));
    Paseo::captura(QStringLiteral("listado-personalizado-dos-niveles"), WindowManager::marco(ventana));
    e.gruposExcel.clear();
    e.ordenExcel.clear();
}

}  // namespace
