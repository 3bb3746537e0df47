// The entry window's treatment tab with the supplies exit service installed:
// a saved row takes its supply out, a delete gives it back, and a delete whose
// supply cannot go back keeps the row.
#include "support/FincaPrueba.h"

#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/Reloj.h"
#include "core/grid/DataGrid.h"
#include "entry/EventosEntrada.h"
#include "entry/IGrid.h"
#include "entry/ReglasEntradaEstado.h"
#include "entry/ReglasEntradaFila.h"
#include "entry/VariablesEntrada.h"
#include "entry/frmDatos.h"
#include "inventory/SalidaKardexEntrada.h"

#include <gtest/gtest.h>

namespace {

// Turns a visible text into its place in the presented order, which is what pickFromList is given
// here; the raw index into the items can differ from it. Answers -1 when no item shows the text.
int posicion(DataGrid& g, int col, const QString& texto)
{
    const GridValueItems& items = g.Columns()[col].ValueItems();
    const std::vector<int> orden = items.presentedOrder();
    for (int i = 0; i < int(orden.size()); ++i)
        if (items.Item(orden[size_t(i)]).DisplayValue == texto)
            return i;
    return -1;
}

// Runs the real entry window on a test farm with scripted dialogs. The stock is ten units of item
// 70 worth 30, so each unit costs 3.
class VentanaKardex : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reloj::Fijar(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
        fincaprueba::abrirConHistoriaEntrada();
        auto& c = fincaprueba::conexion();
        // Any earlier row of this parameter goes first, so that the SI inserted next is the only
        // value to be found.
        c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'GrabarMovimientosKardex'"));
        c.execute(
            QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('GrabarMovimientosKardex', 'SI')"));
        c.execute(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (70, 'Vacuna aftosa')"));
        c.execute(
            QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) "
                           "VALUES (70, '2024-03-01', 10, 30)"));
        // Released after the parameter is written, so that the value is not taken from an instance
        // filled before the change.
        CParametrosVarios::LiberarInstancia();
        EstadoEntrada::bCancelar = false;
        // The events and the exit service are in place before the window is built, so it never
        // runs without them.
        instalarEventosEntrada(EventosEntrada::fabrica());
        SalidaKardexEntrada::Instalar();
        ventana = std::make_unique<frmDatos>();
    }
    void TearDown() override
    {
        // The window goes first, while the services, the connection and the fixed clock it may use
        // are still there. Closing the farm earlier would leave a live window over a closed
        // database.
        ventana.reset();
        instalarFabricaGrid({});
        instalarEventosEntrada({});
        ServiciosEntrada::instalarSalidaKardex(nullptr);
        fincaprueba::cerrarFinca();
        Reloj::Liberar();
    }
    DataGrid& g() { return ventana->grdDatos(); }
    // Picks in row 0 only. A text missing from the list answers false without touching the grid,
    // so the test stops there instead of saving a half-filled row.
    bool elegir(int col, const QString& texto)
    {
        const int i = posicion(g(), col, texto);
        return i >= 0 && g().pickFromList(0, col, i);
    }
    qint64 cuenta(const QString& sql) { return fincaprueba::conexion().scalar(sql).toLongLong(); }
    std::string vistos() const { return dialogos.textosMostrados().join(QStringLiteral(" | ")).toStdString(); }

    // Order matters: instalado keeps the address of dialogos, and members are destroyed in reverse
    // order, so the window and the installation end before the dialog service does.
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
    std::unique_ptr<frmDatos> ventana;
};

TEST_F(VentanaKardex, TratamientoSacaSuInsumoYBorrarloLoDevuelve)
{
    ventana->LimpiarTabs();
    ventana->AgregarTab(QStringLiteral("Preventiva"), QStringLiteral("Preventiva"));
    ventana->SeleccionarPrimerTab();
    ASSERT_TRUE(g().typeText(0, 0, QStringLiteral("15/03/2024")));
    ASSERT_TRUE(g().leaveCell()) << vistos();
    ASSERT_TRUE(elegir(1, QStringLiteral("Canela")));
    ASSERT_TRUE(elegir(2, QStringLiteral("Vacuna aftosa")));
    ASSERT_TRUE(g().typeText(0, 3, QStringLiteral("2")));
    ASSERT_TRUE(g().leaveCell()) << vistos();
    ASSERT_TRUE(elegir(4, QStringLiteral("Sanidad")));
    // Leaving a cell only ends that cell's edit; Update is what saves the row, and the exit is
    // looked for after it.
    ASSERT_TRUE(g().Update()) << vistos();
    EXPECT_TRUE(dialogos.textosMostrados().isEmpty()) << vistos();
    // Valor is 2 * 30 / 10 = 6. The date typed as 15/03/2024 is stored as 2024-03-15.
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM SalidasKardex WHERE IDElemento = 70 AND IDMotivoSalidaKardex = 3 "
                              "AND IDListaCuentasKardex = 1 AND IDAnimal = 1 AND Cantidad = 2 AND Valor = 6 "
                              "AND Motivo = 'Vacuna aftosa' AND substr(Fecha, 1, 10) = '2024-03-15'")),
        1);

    // The exit cannot go back (no tombstone can be written): the row stays.
    auto& c = fincaprueba::conexion();
    // The abort makes the tombstone insert fail in the middle of the delete, so the exit and the
    // treatment row must both still be there afterwards.
    c.execute(
        QStringLiteral("CREATE TEMP TRIGGER sin_tumbas BEFORE INSERT ON RegistroEliminado "
                       "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    // Clears what was shown so far, so the comparison below sees only the messages of the refused
    // delete.
    dialogos.limpiar();
    QStringList oidos;
    // The observer holds a reference to the local list, so it is removed right after the call and
    // cannot write to it once the test ends.
    ControlErrores::setObservador(
        [&oidos](long, const QString& procedimiento, const QString& modulo) { oidos << modulo + u'.' + procedimiento; });
    EXPECT_FALSE(g().deleteRow(0));
    ControlErrores::setObservador({});
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SalidasKardex")), 1);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM PreventivaAplicada WHERE substr(Fecha, 1, 10) = '2024-03-15'")), 1);
    // Told once, by the central handler under the ledger's trap; the window
    // adds no box of its own.
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{QString::fromUtf8(ControlErrores::kTextoCaja)}) << vistos();
    ASSERT_EQ(oidos.size(), 1);
    EXPECT_TRUE(oidos[0].endsWith(QStringLiteral(".EliminarSalidaKardexDesdePreventiva"))) << oidos[0].toStdString();
    c.execute(QStringLiteral("DROP TRIGGER sin_tumbas"));

    // With the trigger gone the same row can be deleted, which shows the refused attempt left the
    // grid and the ledger usable.
    EXPECT_TRUE(g().deleteRow(0)) << vistos();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM SalidasKardex")), 0);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM PreventivaAplicada WHERE substr(Fecha, 1, 10) = '2024-03-15'")), 0);
}

TEST_F(VentanaKardex, UnInsumoEnUsoNoSeBorra)
{
    ventana->LimpiarTabs();
    ventana->AgregarTab(QStringLiteral("Insumos"), QStringLiteral("Insumos"));
    ventana->SeleccionarPrimerTab();
    // Rows are by text: "Avena", "Heno", "Sal mineral", "Vacuna aftosa" (counted, so in use).
    int fila = -1;
    for (int i = 0; i < g().ApproxCount(); ++i)
        if (g().DataSource()->value(i, 1).toString() == QLatin1String("Vacuna aftosa"))
            fila = i;
    // Stops here if the item is not listed; deleting row -1 could also be refused and would pass
    // for the wrong reason.
    ASSERT_GE(fila, 0);
    EXPECT_FALSE(g().deleteRow(fila));
    // Must be fatal, since back() on an empty list is undefined.
    ASSERT_FALSE(dialogos.mensajes().empty());
    EXPECT_EQ(dialogos.mensajes().back().titulo, QStringLiteral("Error al eliminar el registro"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ListaElementos WHERE IDElemento = 70")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva WHERE IDPreventiva = 1")), 1);
}

}  // namespace
