/*
 * Checks the gauges page from stored configuration to HTML. Chart rows and their colour bands go
 * into the farm's database, LeerActivos turns the active ones into Medidor entries, Calcular then
 * fills in their values for a given day, and Pagina renders the result. The order matters, as the
 * page prints the values that the calculation left in the vector. Number formatting is also
 * checked apart from the database, through Cifra.
 */
#include "indicators/PaginaMedidores.h"

#include "support/FincaPrueba.h"

#include <gtest/gtest.h>

namespace {

using namespace PaginaMedidores;

class Medidores : public fincaprueba::FincaRegistros {
protected:
    db::Connection& c() { return *finca->conexion(); }

    // Four adult females, three in milk on 9 and 10 March 2024.
    void SetUp() override
    {
        FincaRegistros::SetUp();
        for (int id = 1; id <= 4; ++id) {
            animal(id, true);
            parto(id, 1, QDate(2023, 6, 1));
        }
        // Animal 4 calves but gets no milk record, so the expected share in milk is 3 of 4, the
        // 75.0 asserted for PVP, while INVVL counts all 4.
        for (int id = 1; id <= 3; ++id)
            sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, 2, -1)"),
                {id, QDate(2024, 3, id)});
    }
    // Stores a chart with limits 0 to 4 and two bands that meet at 2, and returns its row id.
    qint64 grafico(qint64 indicador, const QString& sufijo, bool activo = true)
    {
        sql(QStringLiteral("INSERT INTO ConfiguracionChart (IDListaIndicadorMultifinca, LimiteInferior, LimiteSuperior, "
                           "SufijoNumero, MostrarValor, Activo) VALUES (?, 0, 4, ?, 1, ?)"),
            {indicador, sufijo, activo ? 1 : 0});
        // Picks up the row just inserted, which both bands must point to.
        const qint64 id = uno(QStringLiteral("SELECT max(IDConfiguracionChart) FROM ConfiguracionChart")).toLongLong();
        sql(QStringLiteral("INSERT INTO ColorRango (IDConfiguracionChart, IDColor, MinValor, MaxValor, Orden) VALUES "
                           "(?, 4, 0, 2, 1), (?, 1, 2, 4, 2)"),
            {id, id});
        return id;
    }
    // Reads the configuration afresh on each call, so a change to Activo shows in the next result.
    // The fixed default day keeps the values independent of the clock.
    std::vector<Medidor> activos(const QDate& hoy = QDate(2024, 3, 10))
    {
        std::vector<Medidor> m = LeerActivos(c());
        Calcular(c(), m, hoy);
        return m;
    }
};

TEST_F(Medidores, UnMedidorPorGraficoActivoConSuEscalaBandasYValor)
{
    grafico(23, QStringLiteral(" cab."));
    grafico(25, QStringLiteral(" <%>"));
    grafico(28, QString(), false);
    const std::vector<Medidor> m = activos();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].sigla, QStringLiteral("INVVL"));
    EXPECT_EQ(m[0].valor, 4.0);
    ASSERT_EQ(m[0].bandas.size(), 2u);
    EXPECT_EQ(m[0].bandas[0].maximo, 2);
    EXPECT_EQ(m[0].bandas[1].color, 13840175);  // Rojo
    EXPECT_EQ(m[1].sigla, QStringLiteral("PVP"));
    EXPECT_EQ(m[1].valor, 75.0);

    const QString pagina = Pagina(QStringLiteral("La <Loma>"), m, QDate(2024, 3, 10));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<div class=\"valor\">4 cab.</div>")));
    // The suffix comes from the database and must reach the page escaped.
    EXPECT_TRUE(pagina.contains(QStringLiteral("<div class=\"valor\">75.0 &lt;%&gt;</div>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<h1>La &lt;Loma&gt;</h1>")));
    // Two charts with two bands each give 4.
    EXPECT_EQ(pagina.count(QStringLiteral("class=\"banda\"")), 4);
    EXPECT_EQ(pagina.count(QStringLiteral("class=\"indicador\"")), 2);
    EXPECT_FALSE(pagina.contains(QStringLiteral("<Loma>")));

    sql(QStringLiteral("UPDATE ConfiguracionChart SET Activo = 0 WHERE IDListaIndicadorMultifinca = 25"));
    EXPECT_EQ(activos().size(), 1u);
    sql(QStringLiteral("UPDATE ConfiguracionChart SET Activo = 0"));
    EXPECT_TRUE(activos().empty());
}

TEST_F(Medidores, CifrasConLosDecimalesDeCadaCodigo)
{
    // Decimals depend on the code: 75 becomes "75.0" for PVP, but 4 stays "4" for INVVL. A PVPA of
    // 0.004 shows as "0", not "0.00".
    const std::vector<std::tuple<const char*, double, const char*>> casos = {
        {"PVP", 75, "75.0"}, {"LTD", 6, "6.0"}, {"INVVL", 4, "4"}, {"PVPA", 0.85, "0.85"}, {"PVPA", 0.004, "0"},
        {"TD", 12.345, "12.35"}, {"UFC", 25.5, "25.5"}};
    for (const auto& [sigla, valor, texto] : casos)
        EXPECT_EQ(Cifra(QLatin1String(sigla), valor), QLatin1String(texto)) << sigla << " " << valor;
}

}  // namespace
