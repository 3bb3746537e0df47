#include "FincaListados.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/basFuncionesDatos.h"
#include "core/db/DbError.h"
#include "listings/columns/ValorPorEdad.h"
#include "listings/pipeline/TablasListado.h"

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

// One table's rows stamped at different times of its day, or a bare date
// beside a stamped one, are all the table in force.
TEST_F(ValorPorEdadTest, LaTablaEnVigorEsTodoSuDia)
{
    finca->ejecutar("DELETE FROM ParamValor");
    banda("2023-12-31 23:00:00", 6, 10, true);  // the day before: not used
    banda("2024-01-01", 6, 100, true);
    banda("2024-01-01 08:30:00", 12, 200, true);
    banda("2024-01-01 17:00:00", 24, 300, false);
    const TablaValor t = CargarTablaValorPorEdad(*finca->conexion(), QDate(2024, 6, 1));
    ASSERT_EQ(t.size(), 3u);
    const QDate ref(2024, 6, 1);
    EXPECT_EQ(ValorPorEdad(ref.addDays(-100), ref, true, t), 100.0);
    EXPECT_EQ(ValorPorEdad(ref.addDays(-300), ref, true, t), 200.0);
    EXPECT_EQ(ValorPorEdad(ref.addDays(-300), ref, false, t), 300.0);
}

// For listing 30 a parameter row with an empty value cannot be converted:
// the error goes to the listing's trap and, gone on from, the rows before it
// stay; the other callers read it as 0.
TEST_F(ValorPorEdadTest, UnaFilaVaciaEsUnErrorDeConversion)
{
    finca->ejecutar("DELETE FROM ParamValor");
    banda("2024-01-01", 6, 100, false);
    banda("2024-01-01", 12, 200, false);
    finca->ejecutar("UPDATE ParamValor SET Valor = NULL WHERE Edad = 12");
    banda("2024-01-01", 6, 300, true);
    TablaValor t;
    EXPECT_THROW(CargarTablaValorPorEdad(*finca->conexion(), QDate(2024, 1, 1), t), db::Error);
    ASSERT_EQ(t.size(), 2u);  // by sex (females first), then age
    EXPECT_EQ(t[1].valor, 100);
    EXPECT_EQ(CargarTablaValorPorEdad(*finca->conexion(), QDate(2024, 1, 1)).size(), 3u);

    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    QStringList avisos;
    ControlErrores::setObservador([&](long numero, const QString& p, const QString&) {
        avisos << QStringLiteral("%1 %2").arg(numero).arg(p);
    });
    basFunciones::GuardarFechasListados(QDate(2024, 1, 1), QDate(2024, 1, 1), QDate(2024, 1, 1));
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    GenerarTabla(finca->conexion(), 30);
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(avisos.value(0), QStringLiteral("94 GenerarTabla"));
    EXPECT_EQ(TablaValorListado().size(), 2u);
}

}  // namespace

namespace {

// With no valuation date on or before the projection date the loaded table
// is empty: every animal of the inventory is valued at 0, not left unworked.
TEST_F(ValorPorEdadTest, SinFechaDeValoracionTodoAnimalValeCero)
{
    finca->ejecutar("DELETE FROM ParamValor");
    banda("2025-01-01", 12, 100, true);  // after the projection date
    finca->ejecutar("UPDATE Animales SET Presente = -1, EsPajilla = 0 WHERE IDAnimal = ?",
                    {animal("oveja", true, QDate(2023, 1, 1))});
    basFunciones::GuardarFechasListados(QDate(2024, 6, 1), QDate(2024, 6, 1), QDate(2024, 6, 1));
    ASSERT_TRUE(GenerarTabla(finca->conexion(), 30));
    EXPECT_TRUE(TablaValorListado().empty());
    const QVariant valor = finca->conexion()->scalar(QStringLiteral("SELECT Valor FROM Personalizado LIMIT 1"));
    ASSERT_TRUE(valor.isValid());
    EXPECT_EQ(valor.toString(), QStringLiteral("0"));
}

}  // namespace

namespace {

// An animal of the valuation listing without a birth date has no age: the
// handler hears the empty value (94) under the engine's trap, and going on
// leaves her without a value while the others are valued.
TEST_F(ValorPorEdadTest, SinNacimientoElValorVaAlManejador)
{
    finca->ejecutar("DELETE FROM ParamValor");
    banda("2024-01-01", 240, 100, true);
    const qint32 sin = animal("sin fecha", true, QDate()), con = animal("con fecha", true, QDate(2023, 1, 1));
    finca->ejecutar("UPDATE Animales SET Presente = -1, EsPajilla = 0 WHERE IDAnimal IN (?, ?)", {sin, con});
    basFunciones::GuardarFechasListados(QDate(2024, 6, 1), QDate(2024, 6, 1), QDate(2024, 6, 1));
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    QStringList avisos;
    ControlErrores::setObservador([&](long numero, const QString& p, const QString&) {
        avisos << QStringLiteral("%1 %2").arg(numero).arg(p);
    });
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    const bool hecho = GenerarTabla(finca->conexion(), 30);
    ControlErrores::setObservador(nullptr);
    ASSERT_TRUE(hecho);
    EXPECT_EQ(avisos, QStringList{QStringLiteral("94 Calcular")});
    auto valor = [&](qint32 id) {
        return finca->conexion()->scalar(QStringLiteral("SELECT Valor FROM Personalizado WHERE Animal = ?"), {id});
    };
    EXPECT_TRUE(valor(sin).toString().isEmpty());
    EXPECT_EQ(valor(con).toString(), QStringLiteral("100"));
}

}  // namespace
