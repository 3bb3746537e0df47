// The multi-farm bodies over a real farm file.

#include "support/FincaPrueba.h"

#include "core/FarmHandles.h"
#include "core/JSON.h"
#include "core/db/Connection.h"
#include "multifarm/EnvioMultifinca.h"
#include "multifarm/MultifincaAciento.h"

namespace {

using namespace Qt::StringLiterals;

class EnvioMultifincaTest : public fincaprueba::FincaTest {};

JSON::JsonColeccion Leer(const QByteArray& cuerpo)
{
    auto c = JSON::ParsearJson(QString::fromUtf8(cuerpo));
    EXPECT_TRUE(c.has_value() && JSON::UltimoError().isEmpty()) << cuerpo.toStdString();
    return c ? *c : JSON::JsonColeccion{};
}

TEST(CamposCapitulo, LasListasTienenSusCampos)
{
    const std::vector<std::pair<int, int>> casos = {{1, 22}, {2, 20}, {3, 82}, {4, 24}, {5, 19}, {0, 0}, {6, 0}};
    for (const auto& [capitulo, campos] : casos)
        EXPECT_EQ(basMultifinca::CamposCapitulo(capitulo).size(), campos) << capitulo;
    QStringList tres = basMultifinca::CamposCapitulo(3);
    EXPECT_EQ(tres[23], u"prodtLeche305"_s);
    EXPECT_EQ(tres[24 + 28], u"prodtPesoHembras40meses"_s);
    EXPECT_EQ(tres.last(), u"prodtPesoMachos40meses"_s);
    EXPECT_EQ(tres.removeDuplicates(), 0);
}

TEST_F(EnvioMultifincaTest, ElCapituloLlevaDocePeriodosDelMasRecienteAlMasAntiguo)
{
    auto c = FarmHandles::farmConnection();
    MultifincaAciento::Reemplazar(c, {{u"pobtTotAnimales_12"_s, u"120"_s},
                                      {u"pobtTotHembras_12"_s, u"Ab\"c\\d\ne"_s},
                                      {u"pobtTotMachos_12"_s, QString()},
                                      {u"pobtTotAnimales_1"_s, u"100"_s},
                                      {u"PraderaZinc_12"_s, u"3"_s}});
    const QByteArray cuerpo = basMultifinca::CuerpoCapitulo(*c, 1, u"518"_s, QDate(2024, 5, 15));
    EXPECT_TRUE(cuerpo.startsWith("[{\"dfdftxtCodigoWeb\":\"518\",\"dfpobtTotAnimales\":\"120\","
                                  "\"dfpobtTotHembras\":\"Ab\\\"c\\\\d\\ne\",\"dfpobtTotMachos\":\"\","
                                  "\"anno\":\"2024\",\"mes\":\"4\"},"))
        << cuerpo.toStdString();
    const auto objetos = Leer(cuerpo);
    ASSERT_EQ(objetos.count(), 12);
    EXPECT_EQ(objetos.item(1)["dfpobtTotHembras"].aTexto(), u"Ab\"c\\d\ne"_s);
    // A period without rows: the code, year and month only.
    EXPECT_EQ(objetos.item(2).objeto()->count(), 3);
    EXPECT_EQ(objetos.item(12)["anno"].aTexto(), u"2023"_s);
    EXPECT_EQ(objetos.item(12)["mes"].aTexto(), u"5"_s);
    EXPECT_EQ(objetos.item(12)["dfpobtTotAnimales"].aTexto(), u"100"_s);

    // The end of a month steps back by whole months: March 2023 to February 2024.
    const auto marzo = Leer(basMultifinca::CuerpoCapitulo(*c, 5, QString(), QDate(2024, 3, 31)));
    QStringList meses;
    for (const auto& o : marzo)
        meses << o["anno"].aTexto() + u'-' + o["mes"].aTexto();
    EXPECT_EQ(meses.join(u' '), u"2024-2 2024-1 2023-12 2023-11 2023-10 2023-9 2023-8 2023-7 2023-6 2023-5 "
                                "2023-4 2023-3"_s);
    EXPECT_EQ(marzo.item(1)["dfdftxtCodigoWeb"].aTexto(), QString());
    EXPECT_EQ(marzo.item(1)["dfPraderaZinc"].aTexto(), u"3"_s);
}

TEST_F(EnvioMultifincaTest, LaConsultaSeEnviaComoObjetosConSusReglas)
{
    auto c = FarmHandles::farmConnection();
    EXPECT_EQ(basMultifinca::CuerpoConsulta(*c, u"SELECT 1 AS a WHERE 0"_s, u"518"_s), "[]");

    const QByteArray cuerpo = basMultifinca::CuerpoConsulta(
        *c,
        u"SELECT 'otro' AS numIdFinca, NULL AS fUltParto, '-' AS ultPesaje, "
        "'2024-03-05 10:20:30' AS fUltServicio, '2024-03-05' AS ultControl, NULL AS Nulo, '-' AS Guion, "
        "2.5 AS diasAbiertos, 3.5 AS diasLactancia, 'Ab\"c\\d' || char(10) || 'ñ' AS Texto, 7 AS Entero, "
        "1.25 AS Real"_s,
        u"518"_s);
    EXPECT_EQ(cuerpo, QString(u"[{\"numIdFinca\":\"518\",\"numIdFinca\":\"otro\","
                              "\"fUltServicio\":\"2024-03-05T10:20:30 +0000\","
                              "\"ultControl\":\"2024-03-05T00:00:00 +0000\",\"Nulo\":\"0\",\"Guion\":\"0\","
                              "\"diasAbiertos\":\"2\",\"diasLactancia\":\"4\",\"Texto\":\"Ab\\\"c\\\\d\\nñ\","
                              "\"Entero\":\"7\",\"Real\":\"1.25\"}]"_s)
                          .toUtf8());
    const auto dos = Leer(basMultifinca::CuerpoConsulta(*c, u"SELECT 1 AS a UNION ALL SELECT 2"_s, u"5"_s));
    ASSERT_EQ(dos.count(), 2);
    EXPECT_EQ(dos.item(2)["a"].aTexto(), u"2"_s);
}

}  // namespace
