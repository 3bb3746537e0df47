#include "FincaListados.h"

#include "listings/columns/ValorPorEdad.h"

#include <gtest/gtest.h>

using namespace basListados;

namespace {

class ValorPorEdadTest : public FincaListadosTest {
protected:
    void banda(const char* fecha, int edad, double valor, bool hembra, bool porKilo = false)
    {
        finca->ejecutar("INSERT INTO ParamValor (Fecha, Edad, Valor, Sexo, PorKilo) VALUES (?, ?, ?, ?, ?)",
                        {QString::fromLatin1(fecha), edad, valor, hembra ? -1 : 0, porKilo ? -1 : 0});
    }
};

TEST_F(ValorPorEdadTest, BandasDeLaUltimaFechaHastaElDia)
{
    finca->ejecutar("DELETE FROM ParamValor");
    banda("2023-01-01", 6, 10, false);  // an older date: not used
    banda("2024-01-01 08:30:00", 6, 100, true);
    banda("2024-01-01 08:30:00", 12, 200, true);
    banda("2024-01-01 08:30:00", 24, 300, true);
    banda("2024-03-01", 6, 999, true, true);  // per kilogram: takes no part
    banda("2024-09-01", 6, 555, true);        // after the load date
    const QDate ref(2024, 6, 1);
    const TablaValor t = CargarTablaValorPorEdad(*finca->conexion(), QDate(2024, 1, 1));
    ASSERT_EQ(t.size(), 3u);
    const struct {
        int dias;
        double valor;
    } casos[] = {{182, 100}, {183, 200}, {364, 200}, {365, 300}, {900, 300}, {-10, 100}};
    for (const auto& c : casos)
        EXPECT_EQ(ValorPorEdad(ref.addDays(-c.dias), ref, true, t), c.valor) << c.dias;
    // The latest date has females only: males are valued at 0.
    EXPECT_EQ(ValorPorEdad(ref.addDays(-100), ref, false, t), 0.0);
    EXPECT_TRUE(CargarTablaValorPorEdad(*finca->conexion(), QDate(2022, 1, 1)).empty());
}

}  // namespace
