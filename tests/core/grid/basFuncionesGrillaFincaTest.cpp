// Grid helpers that read the display mode, check typed dates and add list
// entries, over a farm file and the scripted dialogs.
#include "support/FincaPrueba.h"

#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/VariablesGlobales.h"
#include "core/grid/DataGrid.h"
#include "core/grid/XArrayDB.h"
#include "core/grid/basFuncionesGrillaFinca.h"
#include "inventory/CListasKardex.h"

#include <gtest/gtest.h>

using fincaprueba::FincaAbierta;

namespace {

// Runs the grid helpers with scripted dialogs and the date held at 15 June 2024, so that answers
// and "today" are known. Most of the checks use a DataGrid over a one-row XArrayDB and compare the
// cell, the messages shown and, for list entries, the tables of an open farm file. An answer must
// be queued before the call that asks for it. The clock and the display mode are shared by the
// process, so both are put back after each test.
class GrillaFinca : public ::testing::Test {
protected:
    GrillaFinca() : m_guard(&dialogos) {}
    void SetUp() override { Reloj::Fijar(QDateTime(QDate(2024, 6, 15), QTime(9, 0))); }
    void TearDown() override
    {
        Reloj::Liberar();
        // The display mode test ends in tablet mode, which would otherwise carry over to the next
        // test.
        ModoPantalla::g_TipoDispositivo = ModoPantalla::kComputador;
    }
    Dialogos::ScriptedDialogService dialogos;

private:
    // It is built with the address of dialogos, so it must stay declared after it.
    Dialogos::ServicioInstalado m_guard;
};

TEST_F(GrillaFinca, DesignFollowsTheDisplayModeOfTheRun)
{
    for (int modo : {ModoPantalla::kComputador, ModoPantalla::kTablet}) {
        ModoPantalla::g_TipoDispositivo = modo;
        // A new grid for each mode keeps the tablet's row height from carrying over to another
        // case.
        DataGrid g;
        basFunciones::ModificarDisenoGrid(g);
        EXPECT_EQ(g.tabletMode(), modo == ModoPantalla::kTablet);
        EXPECT_EQ(g.RowHeight(), modo == ModoPantalla::kTablet ? 320 : 0);
    }
}

TEST_F(GrillaFinca, ValidarFechaCompletaGridRewritesAGoodDateAndSaysWhyNot)
{
    // A valid date has a texto, the rewritten cell, and a refused one has a mensaje; the other
    // pointer is null and is not read.
    struct Caso { const char* tecleado; bool valida; const char* texto; const char* mensaje; };
    // Dates are read day first, so 3/2/2024 is 3 February. The fixed day itself, the 15th, is
    // accepted and the 16th is refused as later than today. 31/02/2024 has the right form but no
    // such day exists, so it gets the same message as an empty cell.
    const Caso casos[] = {
        {"3/2/2024", true, "03-feb-2024", nullptr},
        {"15-06-2024", true, "15-jun-2024", nullptr},
        {"16/06/2024", false, nullptr, "La fecha no puede ser mayor a hoy"},
        {"31/02/2024", false, nullptr, "El valor capturado no es una fecha. Formato de fecha día/mes/año."},
        {"", false, nullptr, "El valor capturado no es una fecha. Formato de fecha día/mes/año."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        // The dialogs are shared by the cases, so old messages are cleared for the counts of zero
        // or one to hold.
        dialogos.limpiar();
        XArrayDB datos;
        // Inclusive bounds make this a single cell.
        datos.ReDim(0, 0, 0, 0);
        DataGrid g;
        g.setArray(&datos);
        ASSERT_TRUE(g.moveTo(0, 0));
        g.Columns()[0].setText(QString::fromUtf8(c.tecleado));
        EXPECT_EQ(basFunciones::ValidarFechaCompletaGrid(g, 0), c.valida);
        if (c.valida) {
            EXPECT_TRUE(dialogos.mensajes().empty());
            EXPECT_EQ(g.Columns()[0].Text(), QString::fromUtf8(c.texto));
        } else {
            // The count is asserted first because the next line reads the first message.
            ASSERT_EQ(dialogos.mensajes().size(), 1u);
            EXPECT_EQ(dialogos.mensajes()[0].texto, QString::fromUtf8(c.mensaje));
        }
    }
}

TEST_F(GrillaFinca, NewListEntriesReachTheColumnAndTheCell)
{
    FincaAbierta finca;
    XArrayDB datos;
    datos.ReDim(0, 0, 0, 1);
    DataGrid g;
    g.setArray(&datos);
    ASSERT_TRUE(g.moveTo(0, 1));

    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_FALSE(basDatos::CrearListaNueva(5, QStringLiteral("el motivo"), QStringLiteral("Regalo"), g, 1,
                                           QStringLiteral("ListaMotivosCompraKardex"), QStringLiteral("IDListaMotivosCompraKardex")));
    EXPECT_EQ(dialogos.mensajes().back().texto, QStringLiteral("¿Está seguro que desea crear el motivo Regalo?"));
    // Yes and No, no icon, the program's title.
    EXPECT_EQ(dialogos.mensajes().back().botones, Dialogos::vbYesNo);
    EXPECT_EQ(dialogos.mensajes().back().icono, Dialogos::SinIcono);
    EXPECT_TRUE(dialogos.mensajes().back().titulo.isEmpty());
    // Answering No must leave the column's list without the new entry.
    EXPECT_EQ(g.Columns()[1].ValueItems().Count(), 0);

    dialogos.encolarRespuesta(Dialogos::vbYes);
    EXPECT_TRUE(basDatos::CrearListaNueva(5, QStringLiteral("el motivo"), QStringLiteral("Regalo"), g, 1,
                                          QStringLiteral("ListaMotivosCompraKardex"), QStringLiteral("IDListaMotivosCompraKardex")));
    const QVariant id = finca.escalar(QStringLiteral("SELECT IDListaMotivosCompraKardex FROM ListaMotivosCompraKardex WHERE Descripcion = 'Regalo'"));
    // A null id would turn into 0 in toLongLong and could match an empty cell, so it is ruled out
    // before the comparison.
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(g.Columns()[1].ValueItems().Count(), 1);
    // The cell holds the id of the new entry and not the typed text.
    EXPECT_EQ(g.Columns()[1].Value().toLongLong(), id.toLongLong());

    // A supply: the treatment and the supply item; the cell takes the item.
    const CreadorInsumo insumo = CElementoKardex::Creador(CElementoKardex::Hallado::Conservar);
    // No is not a refusal here: it chooses a supply, Yes chooses an event, and Cancel is the
    // answer that creates nothing.
    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_EQ(basDatos::CrearEventoInsumoGrillaCnFinca(g, QStringLiteral("Yodo"), 1, false, insumo), int(Dialogos::vbNo));
    const QVariant elemento = finca.escalar(QStringLiteral("SELECT IDElemento FROM ListaElementos WHERE Descripcion = 'Yodo'"));
    ASSERT_FALSE(elemento.isNull());
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva WHERE DescripcionTratamiento = 'Yodo'")).toInt(), 1);
    EXPECT_EQ(g.Columns()[1].Value().toLongLong(), elemento.toLongLong());

    // Typed again, as an event or as a supply: each answer adds the
    // treatment as typed beside the one of the same text.
    for (int respuesta : {int(Dialogos::vbYes), int(Dialogos::vbNo)}) {
        dialogos.encolarRespuesta(respuesta);
        EXPECT_EQ(basDatos::CrearEventoInsumoGrillaCnFinca(g, QStringLiteral("Yodo"), 1, false, insumo), respuesta);
    }
    // One treatment from the first call and one from each of the two repeats make 3, while the
    // supply item is still the single one created at the start.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva WHERE DescripcionTratamiento = 'Yodo'")).toInt(), 3);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ListaElementos WHERE Descripcion = 'Yodo'")).toInt(), 1);
    EXPECT_EQ(g.Columns()[1].Value().toLongLong(), elemento.toLongLong());

    // Cancel is returned to the caller, and no treatment is added for the typed text.
    dialogos.encolarRespuesta(Dialogos::vbCancel);
    EXPECT_EQ(basDatos::CrearEventoInsumoGrillaCnFinca(g, QStringLiteral("Nada"), 1, true, insumo), int(Dialogos::vbCancel));
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva WHERE DescripcionTratamiento = 'Nada'")).toInt(), 0);
}

}  // namespace
