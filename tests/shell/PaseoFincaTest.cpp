// Walk: a farmer starts the program and creates a farm from the
// application menu, typing its name into the save dialog.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "shell/frmPrincipal.h"

namespace {

TEST(PaseoFinca, CrearFincaDesdeElMenu)
{
    paseo::Paseo p;
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("Los Almendros.fin"));
    p.crearFinca(ruta);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(QFile::exists(ruta));
    EXPECT_TRUE(p.principal().windowTitle().startsWith(QStringLiteral("Los Almendros - Veskarol")))
        << p.principal().windowTitle().toStdString();
    EXPECT_TRUE(fincaprueba::abrir(ruta)->hasTable(QStringLiteral("Animales")));
}

}  // namespace
