// The rainfall report's views and reads over a real farm file: the years
// with rain, a year's monthly totals by day (a stored time of day keeps its
// month), and twelve months with zeros where there was no rain.
#include "support/FincaPrueba.h"

#include "climate/InformeLluvias.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <gtest/gtest.h>

namespace {

class InformeLluviasTest : public fincaprueba::FincaTest {
protected:
    void lluvia(const QString& fecha, double mm)
    {
        finca->ejecutar(QStringLiteral("INSERT INTO Lluvias (Fecha, Cantidad) VALUES (?, ?)"), {fecha, mm});
    }
    QStringList columnas(const QString& vista)
    {
        QStringList r;
        auto st = finca->conexion()->prepare(QStringLiteral("PRAGMA table_info(%1)").arg(vista));
        while (st.next())
            r << st.value(1).toString();
        return r;
    }
    db::Connection& c() { return *finca->conexion(); }
};

TEST_F(InformeLluviasTest, LasVistasDanLasColumnasQueElInformeLee)
{
    EXPECT_EQ(columnas(QStringLiteral("vw_lluvias_total")),
              (QStringList{QStringLiteral("Año"), QStringLiteral("Mes"), QStringLiteral("Total")}));
    EXPECT_TRUE(columnas(QStringLiteral("vw_lluvias")).contains(QStringLiteral("Año")));
}

TEST_F(InformeLluviasTest, SinLluviasNoHayAnosNiMeses)
{
    EXPECT_TRUE(InformeLluvias::Anos(c()).isEmpty());
    EXPECT_TRUE(InformeLluvias::TotalesDelAno(c(), 2024).isEmpty());
    const auto meses = InformeLluvias::DoceMeses(c(), 2024);
    for (double m : meses)
        EXPECT_EQ(m, 0);
}

TEST_F(InformeLluviasTest, CadaMesSumaSusDiasYLaHoraNoLoCambiaDeMes)
{
    lluvia(QStringLiteral("2024-03-05"), 10);
    lluvia(QStringLiteral("2024-03-31 18:00:00"), 2.5);  // last day, late: still March
    lluvia(QStringLiteral("2024-04-01"), 4);
    lluvia(QStringLiteral("2024-11-20"), 7);
    lluvia(QStringLiteral("2022-01-02"), 1);
    lluvia(QStringLiteral("2025-12-31 23:59:00"), 3);

    EXPECT_EQ(InformeLluvias::Anos(c()), (QList<int>{2022, 2024, 2025}));
    QStringList filas;
    for (const auto& t : InformeLluvias::TotalesDelAno(c(), 2024))
        filas << QStringLiteral("%1-%2=%3").arg(t.ano).arg(t.mes).arg(t.total);
    EXPECT_EQ(filas, (QStringList{QStringLiteral("2024-3=12.5"), QStringLiteral("2024-4=4"), QStringLiteral("2024-11=7")}));

    const auto meses = InformeLluvias::DoceMeses(c(), 2024);
    EXPECT_EQ(std::count(meses.begin(), meses.end(), 0.0), 9);
    EXPECT_DOUBLE_EQ(meses[2], 12.5);
    EXPECT_DOUBLE_EQ(meses[10], 7);
    EXPECT_DOUBLE_EQ(InformeLluvias::DoceMeses(c(), 2025)[11], 3);

    // Several years in one read: each as read alone, a year without rain all
    // zeros, a year not asked left out.
    const auto varios = InformeLluvias::DoceMesesDe(c(), {2025, 2023, 2024});
    ASSERT_EQ(varios.size(), 3u);
    for (int ano : {2023, 2024, 2025})
        EXPECT_EQ(varios.at(ano), InformeLluvias::DoceMeses(c(), ano)) << ano;
    EXPECT_EQ(std::count(varios.at(2023).begin(), varios.at(2023).end(), 0.0), 12);
    EXPECT_TRUE(InformeLluvias::DoceMesesDe(c(), {}).empty());

    // The window's one read gives what each read gives.
    const InformeLluvias::Lluvias l = InformeLluvias::Leer(c());
    EXPECT_EQ(l.anos(), InformeLluvias::Anos(c()));
    for (int ano : {2022, 2023, 2024, 2025}) {
        const auto x = l.delAno(ano), y = InformeLluvias::TotalesDelAno(c(), ano);
        ASSERT_EQ(x.size(), y.size()) << ano;
        for (qsizetype i = 0; i < x.size(); ++i) {
            EXPECT_EQ(x[i].mes, y[i].mes) << ano;
            EXPECT_EQ(x[i].total, y[i].total) << ano;
        }
    }
    EXPECT_EQ(l.doceMesesDe({2025, 2023, 2024}), varios);
    EXPECT_TRUE(InformeLluvias::Leer(c()).doceMesesDe({}).empty());
}

TEST_F(InformeLluviasTest, UnaLecturaSinLluviasNoDaAnos)
{
    lluvia(QStringLiteral("no es fecha"), 5);  // no day: in no year
    const InformeLluvias::Lluvias l = InformeLluvias::Leer(c());
    EXPECT_TRUE(l.anos().isEmpty());
    EXPECT_TRUE(l.delAno(2024).isEmpty());
    EXPECT_EQ(l.doceMesesDe({2024}).at(2024), InformeLluvias::DoceMeses(c(), 2024));
}

}  // namespace
