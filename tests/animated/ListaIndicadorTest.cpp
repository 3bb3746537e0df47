/*
 * Checks the indicator catalogue in two farm files: a fresh copy of the template, and a copy
 * stripped of its catalogue that the updater must fill again. Both then go through one set of
 * checks, so the updated farm has to match the template in row counts, family sizes, order and
 * names.
 */
#include "support/FincaPrueba.h"

#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "farmfile/ActualizadorFinca.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using fincaprueba::abrir;

// "código:familia" of the family's indicators as the wizard reads them.
QStringList Lista(db::Connection& c, int familia)
{
    QStringList r;
    auto st = c.prepare(QStringLiteral("SELECT CodigoIndicador, IDListaTipoIndicador FROM ListaIndicador "
                                       "WHERE IDListaTipoIndicador = ? ORDER BY CAST(CodigoIndicador AS INTEGER)"));
    st.bindAll({familia});
    while (st.next())
        r << st.value(0).toString() + u':' + st.value(1).toString();
    return r;
}

// The indicators the chart offers come with the template, and an older farm
// gets them through the updater.
TEST(ListaIndicador, LaPlantillaYUnaFincaAntiguaTraenLosIndicadores)
{
    const QString plantilla = fincaprueba::copiarPlantilla();
    const QString antigua = fincaprueba::copiarPlantilla(QStringLiteral("antigua.fin"));
    // Lowering user_version makes the copy count as an older farm, and emptying the table means
    // that rows found there later were put in by Actualizar.
    abrir(antigua)->executeScript(QStringLiteral("PRAGMA user_version = 10; DELETE FROM ListaIndicador;"));
    ActualizadorFinca::Opciones o;
    o.plantilla = AppPaths::templateFarmFile();
    o.clave = FarmHandles::farmKey();
    o.carpetaCopias = testenv::newTempDir() + QStringLiteral("/BackupVesk");
    const auto r = ActualizadorFinca(o).Actualizar(antigua);
    ASSERT_TRUE(r.ok) << r.paso.toStdString() << ": " << r.error.toStdString();
    for (const QString& ruta : {plantilla, antigua}) {
        auto c = abrir(ruta);
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM ListaIndicador")).toInt(), 256);
        const QStringList poblacion = Lista(*c, 1);
        ASSERT_EQ(poblacion.size(), 88);
        // Positions 8 to 10 hold the ninth to eleventh codes; sorted as text, 10 and 11 would come
        // before 9.
        EXPECT_EQ(poblacion.mid(8, 3), (QStringList{"9:1", "10:1", "11:1"}));  // by number, not by text
        EXPECT_EQ(Lista(*c, 2).size(), 62);
        // With the two families above, 88 + 62 + 24 + 80 + 2 = 256, so no row lies outside
        // families 1 to 5.
        for (const auto& [familia, n] : {std::pair{3, 24}, std::pair{4, 80}, std::pair{5, 2}})
            EXPECT_EQ(Lista(*c, familia).size(), n) << familia;
        // As many distinct names as rows: no name is repeated or null.
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(DISTINCT Nombre) FROM ListaIndicador")).toInt(), 256);
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT Nombre FROM ListaIndicador WHERE CodigoIndicador = '204'")).toString(),
                  QStringLiteral("Machos - Edad destete"));
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT Nombre FROM ListaIndicador WHERE CodigoIndicador = '24'")).toString(),
                  QStringLiteral("Lactantes Entradas - Hembras"));
    }
}

}  // namespace
