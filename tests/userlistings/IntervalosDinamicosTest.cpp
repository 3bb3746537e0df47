/*
 * Checks how CrearTablaIncluidosDinamicos turns filter criteria into dated stays per animal. The
 * fixture builds a farm with two animals and overlapping group stays, then prepares the tables the
 * engine works from. Each test adds its criteria, calls the engine and compares both the returned
 * flag and the rows left in IncluidosDinamicos, read back as text through filas().
 */
#include "listings/FincaListados.h"

#include "core/ControlErrores.h"
#include "core/basFuncionesDatos.h"
#include "userlistings/CPersonalizado.h"
#include "utilities/basReportes.h"

#include <gtest/gtest.h>

namespace {

// The period 2024-01-01 to 2024-03-31; X in G1 since 2023-11-01 and in G2
// from 02-10 to 02-20, Y in G1 only; both on the farm since 2023-01-01.
class IntervalosDinamicos : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        basFunciones::GuardarFechasListados(inicio, inicio, fin);
        x = animal("X", true, QDate(2022, 1, 1));
        y = animal("Y", true, QDate(2022, 1, 1));
        // There is no WHERE, so every animal gets this entry date; it is the start expected when
        // no criterion narrows the stay.
        finca->ejecutar("UPDATE Animales SET FechaIngresoGranja = ?", {QDate(2023, 1, 1)});
        finca->ejecutar("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (1, 'G1'), (2, 'G2')");
        grupo(x, 1, QDate(2023, 11, 1), {});
        grupo(y, 1, QDate(2023, 11, 1), {});
        grupo(x, 2, QDate(2024, 2, 10), QDate(2024, 2, 20));
        motor = std::make_unique<personalizado::CPersonalizado>(finca->conexion());
        // A fatal assertion in SetUp keeps the test body from running, so no test goes on without
        // these tables.
        ASSERT_TRUE(motor->CrearTablaPersonalizadoDesdeSQL("SELECT IDAnimal AS Animal FROM Animales"));
        ASSERT_TRUE(motor->CrearTablaIncluidos());
        ASSERT_TRUE(basReportes::BorrarFiltro(*finca->conexion()));
    }
    // An invalid salida, passed as {}, is stored as NULL and stands for a stay that is still open.
    void grupo(qint32 id, int g, QDate entrada, QDate salida)
    {
        finca->ejecutar("INSERT INTO Grupos (IDAnimal, IDGrupo, FechaEntrada, FechaSalida) VALUES (?, ?, ?, ?)",
                        {id, g, entrada, salida.isValid() ? QVariant(salida) : QVariant()});
    }
    // "name from to" per row of IncluidosDinamicos.
    QStringList filas()
    {
        QStringList r;
        // The dates are cut to their first ten characters so a time part cannot affect the
        // comparison, and the ORDER BY is needed because QStringList equality depends on order.
        db::Statement st = finca->conexion()->prepare(
            "SELECT a.Nombre, substr(d.FechaInicio, 1, 10), substr(d.FechaFin, 1, 10) FROM IncluidosDinamicos d "
            "JOIN Animales a ON a.IDAnimal = d.IDAnimal ORDER BY a.Nombre, d.FechaInicio");
        while (st.next())
            r << st.value(0).toString() + ' ' + st.value(1).toString() + ' ' + st.value(2).toString();
        return r;
    }
    const QDate inicio{2024, 1, 1}, fin{2024, 3, 31};
    qint32 x = 0, y = 0;
    std::unique_ptr<personalizado::CPersonalizado> motor;
};

TEST_F(IntervalosDinamicos, LosGruposSeCruzanDentroDelPeriodo)
{
    criterio("Poblacion", "Grupo", 1, "G1");
    criterio("Poblacion", "Grupo", 1, "G2");
    // X is in both groups only from 02-10 to 02-20; Y never enters G2, so it gets no row.
    EXPECT_TRUE(motor->CrearTablaIncluidosDinamicos(inicio, fin, false, false));
    EXPECT_EQ(filas(), QStringList({"X 2024-02-10 2024-02-20"}));
}

TEST_F(IntervalosDinamicos, SinCriteriosLaEstanciaEnLaFincaOVacioSiEsDinamico)
{
    // False does not mean an empty table here: the stays are written, starting at the farm entry,
    // before inicio, and ending at fin. The second call, with the last flag true, must also clear
    // those rows.
    EXPECT_FALSE(motor->CrearTablaIncluidosDinamicos(inicio, fin, false, false));
    EXPECT_EQ(filas(), QStringList({"X 2023-01-01 2024-03-31", "Y 2023-01-01 2024-03-31"}));
    EXPECT_FALSE(motor->CrearTablaIncluidosDinamicos(inicio, fin, false, true));
    EXPECT_EQ(filas(), QStringList());
}

TEST_F(IntervalosDinamicos, SoloLosAnimalesDeIncluidos)
{
    criterio("Poblacion", "Grupo", 1, "G1");
    // X still meets the G1 criterion, so only its absence from Incluidos keeps it out. Y's open
    // stay since 2023-11-01 is clipped to the period.
    finca->ejecutar("DELETE FROM Incluidos WHERE IDAnimal = ?", {x});
    EXPECT_TRUE(motor->CrearTablaIncluidosDinamicos(inicio, fin, false, false));
    EXPECT_EQ(filas(), QStringList({"Y 2024-01-01 2024-03-31"}));
}

// A group that names nothing adds no stay and no message: the groups cross
// to nothing.
TEST_F(IntervalosDinamicos, UnGrupoQueNoExisteNoDaEstanciaNiMensaje)
{
    criterio("Poblacion", "Grupo", 1, "Nadie");
    criterio("Poblacion", "Grupo", 1, "G1");
    QStringList avisos;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString&) { avisos << procedimiento; });
    EXPECT_TRUE(motor->CrearTablaIncluidosDinamicos(inicio, fin, false, false));
    // The observer holds a reference to the local avisos, so it has to be removed before the test
    // returns.
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(avisos, QStringList());
    EXPECT_EQ(filas(), QStringList());
}

// With the calving flag the windows are those the caller left in TempParto,
// whatever calving criterion Filtro holds.
TEST_F(IntervalosDinamicos, LasVentanasDePartoSonLasDeTempParto)
{
    criterio("Poblacion", "NumeroParto", 2, "=1");
    finca->ejecutar("DROP TABLE IF EXISTS TempParto");
    finca->ejecutar("CREATE TABLE TempParto (IDAnimal INTEGER, FechaInicial DATETIME, FechaFinal DATETIME)");
    // The window starts before the period, so 2023-12-01 becomes 2024-01-01 while the end stays at
    // 01-20. X has no window and therefore no row.
    finca->ejecutar("INSERT INTO TempParto VALUES (?, '2023-12-01', '2024-01-20')", {y});
    EXPECT_TRUE(motor->CrearTablaIncluidosDinamicos(inicio, fin, true, false));
    EXPECT_EQ(filas(), QStringList({"Y 2024-01-01 2024-01-20"}));
}

}  // namespace
