// The grid helpers of basFunciones over the open farm.
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"

#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/AdoConnection.h"
#include "core/grid/DataGrid.h"
#include "core/grid/basFuncionesGrilla.h"

#include <gtest/gtest.h>

namespace {

using FarmOpen = fincaprueba::FincaAbierta;

}  // namespace

TEST(basFuncionesGrilla, ListsFromTheFarmAndMonths)
{
    FarmOpen farm;
    auto conn = FarmHandles::connection();
    conn->Execute(QStringLiteral("DELETE FROM ListaPreventiva"));
    conn->Execute(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, Activo, DescripcionTratamiento) VALUES"
                                 " (1, -1, 'Vacuna Zeta'), (2, -1, 'Antiparasitario'), (3, 0, 'Baja'),"
                                 " (4, -1, 'Ántrax')"));
    DataGrid grid;
    grid.setDataSource(conn->OpenRecordset(QStringLiteral("SELECT Fecha, IDPreventiva, Valor FROM PreventivaAplicada")));

    basFunciones::CargarComboGrillaPreventivas(grid, 1);
    const GridValueItems& lista = grid.Columns()[1].ValueItems();
    ASSERT_EQ(lista.Count(), 3);  // active ones only
    EXPECT_TRUE(lista.Translate());
    EXPECT_EQ(lista.Presentation(), dbgSortedComboBox);
    EXPECT_EQ(grid.Columns()[1].Width(), 1500);
    QStringList shown;
    for (int i : lista.presentedOrder())
        shown << lista.Item(i).DisplayValue;
    EXPECT_EQ(shown, (QStringList{"Antiparasitario", "Ántrax", "Vacuna Zeta"}));  // by code point Á would be last

    ASSERT_TRUE(grid.addNew());
    ASSERT_TRUE(grid.pickFromList(0, 1, 2));
    EXPECT_EQ(basFunciones::fnObtenerTextoFromGridComboColumn(grid.Columns()[1]), QStringLiteral("Vacuna Zeta"));
    grid.Columns()[1].setValue(99);
    EXPECT_EQ(basFunciones::fnObtenerTextoFromGridComboColumn(grid.Columns()[1]), QString());

    conn->Execute(QStringLiteral("INSERT INTO ListaPreventiva (Activo, DescripcionTratamiento) VALUES (-1, 'Nueva')"));
    const QVariant nuevo = basFunciones::CargarValueItemsColumnaGrilla(QStringLiteral("ListaPreventiva"), 1, 0, 2, grid,
                                                                        QString());
    EXPECT_EQ(nuevo.toInt(), 5);
    EXPECT_EQ(lista.Item(lista.Count() - 1).DisplayValue, QStringLiteral("Nueva"));

    basFunciones::ConfigurarComboColumnaGrilla(grid, 2, QStringLiteral("(Todos)"), 0, dbgComboBox);
    const GridValueItems& meses = grid.Columns()[2].ValueItems();
    ASSERT_EQ(meses.Count(), 13);
    EXPECT_EQ(meses.Item(0).DisplayValue, QStringLiteral("(Todos)"));
    EXPECT_EQ(meses.Item(12).DisplayValue, QStringLiteral("Diciembre"));

    basFunciones::ModificarDisenoGrid(grid, false);
    EXPECT_FALSE(grid.tabletMode());
    basFunciones::ModificarDisenoGrid(grid, true);
    EXPECT_TRUE(grid.tabletMode());
}

// A list whose rows could not be read stays as it was, and the caller is
// told: a failed read is no empty list.
TEST(basFuncionesGrilla, AListThatCouldNotBeReadIsLeftAsItWas)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    FarmOpen farm;
    auto conn = FarmHandles::connection();
    conn->Execute(QStringLiteral("DELETE FROM ListaPreventiva"));
    conn->Execute(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, Activo, DescripcionTratamiento) VALUES"
                                 " (1, -1, 'Vacuna Zeta'), (2, -1, 'Antiparasitario')"));
    DataGrid grid;
    grid.setDataSource(conn->OpenRecordset(QStringLiteral("SELECT Fecha, IDPreventiva, Valor FROM PreventivaAplicada")));
    ASSERT_TRUE(basFunciones::CargarComboGrillaPreventivas(grid, 1));
    const GridValueItems& lista = grid.Columns()[1].ValueItems();
    ASSERT_EQ(lista.Count(), 2);
    conn->Execute(QStringLiteral("INSERT INTO ListaPreventiva (Activo, DescripcionTratamiento) VALUES (-1, 'Nueva')"));

    {
        fincaprueba::LecturaRechazada rechazo(*FarmHandles::gridConnection(), QStringLiteral("ListaPreventiva"));
        EXPECT_FALSE(basFunciones::CargarComboGrillaPreventivas(grid, 1));
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basFunciones.CargarComboColumnaGrilla")});
    }
    EXPECT_EQ(lista.Count(), 2);
    {
        fincaprueba::LecturaRechazada rechazo(*FarmHandles::gridConnection(), QStringLiteral("ListaPreventiva"));
        bool leido = true;
        EXPECT_TRUE(basFunciones::CargarValueItemsColumnaGrilla(QStringLiteral("ListaPreventiva"), 1, 0, 2, grid, QString(),
                                                                &leido)
                        .isNull());
        EXPECT_FALSE(leido);
    }
    EXPECT_EQ(lista.Count(), 2);

    bool leido = false;
    EXPECT_EQ(basFunciones::CargarValueItemsColumnaGrilla(QStringLiteral("ListaPreventiva"), 1, 0, 2, grid, QString(), &leido)
                  .toInt(),
              3);
    EXPECT_TRUE(leido);
    EXPECT_TRUE(basFunciones::CargarComboGrillaPreventivas(grid, 1));
    EXPECT_EQ(lista.Count(), 3);
}
