// The rainfall report's views and reads over a real farm file: the years
// with rain, a year's monthly totals by day (a stored time of day keeps its
// month), and twelve months with zeros where there was no rain; the
// window's one read equal to the view over the dates a file may hold, and
// the chart's figures from it only while the farm is unchanged.
#include "support/FincaPrueba.h"

#include "climate/InformeLluvias.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <gtest/gtest.h>

namespace {

class InformeLluviasTest : public fincaprueba::FincaTest {
protected:
    void lluvia(const QVariant& fecha, const QVariant& mm)
    {
        finca->ejecutar(QStringLiteral("INSERT INTO Lluvias (Fecha, Cantidad) VALUES (?, ?)"), {fecha, mm});
    }
    static QStringList filas(const QList<InformeLluvias::TotalMes>& totales)
    {
        QStringList r;
        for (const auto& t : totales)
            r << QStringLiteral("%1-%2=%3").arg(t.ano).arg(t.mes).arg(t.total, 0, 'g', 17);
        return r;
    }
    QStringList filasDeLaVista()
    {
        QList<InformeLluvias::TotalMes> r;
        auto st = c().prepare(QStringLiteral("SELECT \"Año\", Mes, Total FROM vw_lluvias_total"));
        while (st.next())
            r.append({st.value(0).toInt(), st.value(1).toInt(), st.value(2).toDouble()});
        return filas(r);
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

TEST_F(InformeLluviasTest, LaLecturaDeLaVentanaEsLaDeLaVistaConCualquierFecha)
{
    const QVariant nula;
    const std::pair<QVariant, QVariant> registros[] = {
        {QStringLiteral("2024-03-05"), 10.0},
        {QStringLiteral("2024-03-31 18:00:00"), 2.5},
        {QStringLiteral("2024-03-31T23:59:59.999"), 0.1},
        {QStringLiteral(" 2024-03-06"), 1.0},        // leading blank: no date for the engine
        {QStringLiteral("2024/03/07"), 1.0},         // slashes: idem
        {QStringLiteral("2024-3-8"), 1.0},
        {QStringLiteral("no es fecha"), 5.0},
        {nula, 4.0},
        {QStringLiteral("2024-04-02"), nula},        // no amount: 0
        {QStringLiteral("2024-04-03"), QStringLiteral("3,5")},
        {2460000, 1.25},                             // day numbers, whole, fractional and as text
        {2460000.7, 1.5},
        {QStringLiteral("2460371.5"), 2.0},
        {-5, 1.0},
        {1700000000, 1.0},
        {QStringLiteral("0000-01-01"), 6.0},
        {QStringLiteral("10000-01-01"), 6.0},
        {QStringLiteral("2024-02-30"), 7.0},
        {QStringLiteral("2023-12-31 24:00"), 8.0},
        {QStringLiteral("2024-05-01Z"), 9.0},
        {QByteArray("2024-06-01"), 1.0},
        // One month whose sum depends on the order of addition.
        {QStringLiteral("2021-06-01"), 1e16},
        {QStringLiteral("2021-06-02"), 1.0},
        {QStringLiteral("2021-06-03"), -1e16},
        {QStringLiteral("2021-06-04"), 1.0},
    };
    for (const auto& [fecha, mm] : registros)
        lluvia(fecha, mm);

    const QStringList vista = filasDeLaVista();
    EXPECT_GE(vista.size(), 8);
    EXPECT_TRUE(vista.contains(QStringLiteral("2021-6=1"))) << vista.join(u' ').toStdString();
    EXPECT_EQ(filas(InformeLluvias::Leer(c()).totales), vista);
}

TEST_F(InformeLluviasTest, LaGraficaLeeDeNuevoSoloSiLaFincaCambio)
{
    lluvia(QStringLiteral("2024-03-05"), 10);
    const InformeLluvias::Lluvias l = InformeLluvias::Leer(c());
    EXPECT_TRUE(l.vigente(c()));
    EXPECT_EQ(InformeLluvias::DoceMesesDe(c(), {2024}, l), l.doceMesesDe({2024}));

    // A change of this connection's own, even to another table.
    finca->ejecutar(QStringLiteral("UPDATE Lluvias SET Cantidad = 11"));
    EXPECT_FALSE(l.vigente(c()));
    EXPECT_EQ(InformeLluvias::DoceMesesDe(c(), {2024}, l).at(2024)[2], 11);
    const InformeLluvias::Lluvias l2 = InformeLluvias::Leer(c());
    finca->ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('x', 'y')"));
    EXPECT_FALSE(l2.vigente(c()));

    // A commit by another connection to the file.
    const InformeLluvias::Lluvias l3 = InformeLluvias::Leer(c());
    {
        auto otra = fincaprueba::abrir(finca->ruta());
        otra->execute(QStringLiteral("INSERT INTO Lluvias (Fecha, Cantidad) VALUES ('2024-03-20', 1)"));
    }
    EXPECT_FALSE(l3.vigente(c()));
    EXPECT_EQ(InformeLluvias::DoceMesesDe(c(), {2024}, l3).at(2024)[2], 12);

    // A change of the schema, and a read of another connection.
    const InformeLluvias::Lluvias l4 = InformeLluvias::Leer(c());
    finca->ejecutar(QStringLiteral("CREATE TABLE Otra (x)"));
    EXPECT_FALSE(l4.vigente(c()));
    auto otra = fincaprueba::abrir(finca->ruta());
    EXPECT_FALSE(InformeLluvias::Leer(c()).vigente(*otra));
    EXPECT_TRUE(InformeLluvias::Leer(*otra).vigente(*otra));
}

}  // namespace
