// The genetic evaluation listings over the built statistics component:
// heritability by sire, the analysis of variance by a grouping, the relative
// value of females and their pages.
#include "FincaListados.h"

#include "core/db/Connection.h"
#include "listings/AnalisisGenetico.h"
#include "listings/ColumnasCalculadas.h"
#include "listings/MotorCalculo.h"
#include "listings/PaginasGeneticas.h"
#include "listings/ValorRelativo.h"

#include <gtest/gtest.h>

using namespace basListados;

namespace {

class GeneticaTest : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        qputenv("VESKAROL_VESKCALC", VESKCALC_CONSTRUIDA);
    }
    void TearDown() override
    {
        qunsetenv("VESKAROL_VESKCALC");
        FincaListadosTest::TearDown();
    }

    // Personalizado with these columns (all text) and rows.
    void personalizado(const QStringList& columnas, const QList<QStringList>& filas)
    {
        finca->ejecutar("DROP TABLE IF EXISTS Personalizado");
        QStringList defs;
        for (const QString& c : columnas)
            defs << "[" + c + "] TEXT (255)";
        finca->ejecutar("CREATE TABLE Personalizado (" + defs.join(", ") + ")");
        for (const QStringList& f : filas) {
            QVariantList v;
            for (const QString& x : f)
                v << (x == "<null>" ? QVariant() : QVariant(x));
            finca->ejecutar("INSERT INTO Personalizado VALUES (" + QStringList(v.size(), "?").join(", ") + ")", v);
        }
    }
    // Sires and their daughters' values, one animal per value.
    void hijas(const QList<std::pair<QString, QStringList>>& sires)
    {
        QList<QStringList> filas;
        int n = 1;
        for (const auto& [padre, valores] : sires)
            for (const QString& v : valores)
                filas << QStringList{QString::number(n++), padre, v};
        personalizado({"Animal", "Padre", "PesoAjustado"}, filas);
    }
    // HEREDABILIDAD as printed: sire or population, then its four figures.
    QList<QStringList> heredabilidad()
    {
        QList<QStringList> r;
        db::Statement st = finca->conexion()->prepare(
            "SELECT Animal, Variable, VariablePromedio, Heredabilidad, AporteGenetico FROM HEREDABILIDAD ORDER BY rowid");
        const QStringList cols{"Animal", "Variable", "VariablePromedio", "Heredabilidad", "AporteGenetico"};
        while (st.next()) {
            QStringList fila{st.value(0).toString()};
            for (int i = 1; i < 5; ++i)
                fila << TextoHeredabilidad(cols[i], st.value(i));
            r << fila;
        }
        return r;
    }
    QList<QStringList> anova(const QString& columnas)
    {
        QList<QStringList> r;
        db::Statement st = finca->conexion()->prepare("SELECT " + columnas + " FROM ANOVA ORDER BY rowid");
        const QStringList nombres = columnas.split(", ");
        while (st.next()) {
            QStringList fila{st.value(0).toString()};
            for (int i = 1; i < nombres.size(); ++i)
                fila << TextoAnova(nombres[i], st.value(i));
            r << fila;
        }
        return r;
    }
    std::shared_ptr<db::Connection> c() { return finca->conexion(); }
    QString ultimoError()
    {
        return finca->conexion()->scalar("SELECT Descripcion FROM RegistroErrores ORDER BY rowid DESC LIMIT 1").toString();
    }
};

const QString kPob = QStringLiteral("Heredabilidad en la población");

TEST_F(GeneticaTest, HeredabilidadPorReproductor)
{
    hijas({{"A", {"2", "4", "6"}}, {"B", {"3", "5", "7"}}, {"C", {"6", "8", "10"}}});
    ASSERT_TRUE(GenerarAnova(c(), "PesoAjustado"));
    const QList<QStringList> esperado = {{"A", "4", "-1.75", "1.77", "-0.05"},
                                         {"B", "5", "-0.75", "2.5", "-0.79"},
                                         {"C", "8", "2.25", "0.0", "1.71"},  // a negative component is no variance
                                         {kPob, "6", "0.25", "1.71", "0.0"}};
    EXPECT_EQ(heredabilidad(), esperado);

    // A fourth sire with two values, an unknown sire and words change nothing.
    hijas({{"A", {"2", "4", "6"}}, {"B", {"3", "5", "7"}}, {"C", {"6", "8", "10"}}, {"D", {"5", "7", "-"}},
           {"-", {"1", "50", "9"}}, {"A", {"kilos"}}});
    ASSERT_TRUE(GenerarAnova(c(), "PesoAjustado"));
    EXPECT_EQ(heredabilidad(), esperado);

    // A negative sire component in the population gives 0, not its absolute value.
    hijas({{"A", {"1", "3", "5"}}, {"B", {"2", "4", "6"}}, {"C", {"3", "5", "7"}}});
    ASSERT_TRUE(GenerarAnova(c(), "PesoAjustado"));
    EXPECT_EQ(heredabilidad().last().mid(0, 4), (QStringList{kPob, "4", "0.00", "0.0"}));

    // Two sires: the population row and theirs without heritability.
    hijas({{"A", {"2", "4", "6"}}, {"C", {"6", "8", "10"}}});
    ASSERT_TRUE(GenerarAnova(c(), "PesoAjustado"));
    EXPECT_EQ(heredabilidad(), (QList<QStringList>{{"A", "4", "-2.00", "", ""},
                                                   {"C", "8", "2.00", "", ""},
                                                   {kPob, "6", "0.00", "2.5", "0.0"}}));

    // No sire with three values, or values without variation: no data.
    for (const auto& sires : {QList<std::pair<QString, QStringList>>{{"A", {"2", "4", "-"}}},
                              QList<std::pair<QString, QStringList>>{{"A", {"5", "5", "5"}}, {"B", {"5", "5", "5"}}}}) {
        hijas(sires);
        ASSERT_TRUE(GenerarAnova(c(), "PesoAjustado"));
        EXPECT_EQ(heredabilidad(), (QList<QStringList>{{"No hay datos suficientes", "", "", "", ""}}));
    }
}

TEST_F(GeneticaTest, HeredabilidadSinComponenteNiColumna)
{
    hijas({{"A", {"2", "4", "6"}}, {"B", {"3", "5", "7"}}, {"C", {"6", "8", "10"}}});
    ASSERT_TRUE(GenerarAnova(c(), "PesoAjustado"));
    // A column the work table lacks is refused and leaves no old figures.
    EXPECT_FALSE(GenerarAnova(c(), "Prolificidad"));
    EXPECT_EQ(finca->contar("HEREDABILIDAD"), 0);
    ASSERT_TRUE(GenerarAnova(c(), "PesoAjustado"));
    qputenv("VESKAROL_VESKCALC", "/no/existe/libveskcalc.so");
    dialogos.limpiar();
    EXPECT_FALSE(GenerarAnova(c(), "PesoAjustado"));
    EXPECT_EQ(finca->contar("HEREDABILIDAD"), 0);
    EXPECT_FALSE(mensajes().isEmpty());
    EXPECT_TRUE(ultimoError().contains("/no/existe/libveskcalc.so")) << ultimoError().toStdString();
}

TEST_F(GeneticaTest, AnovaPorAgrupamiento)
{
    personalizado({"Animal", "Nombre", "Raza", "Peso"},
                  {{"1", "a", "Merino", "30"},
                   {"2", "b", "merino", "32"},
                   {"3", "c", "Merino", "34"},
                   {"4", "d", "Manchega", "40"},
                   {"5", "e", "Manchega", "44"},
                   {"6", "f", "Manchega", "-"},
                   {"7", "g", "", "90"},
                   {"8", "h", "<null>", "90"}});
    ASSERT_TRUE(GenerarAnovaPersonalizado(c(), "Raza", "Peso"));
    EXPECT_EQ(anova("Animal, Variable, Frecuencia"),
              (QList<QStringList>{{"Anova en la población", "36.", "5"}, {"Manchega", "42.", "2"}, {"Merino", "32.", "3"}}));
    EXPECT_EQ(anova("Animal, SumaCuadradosGrupo, GradosLibertad, MedianaCuadratica, FRatio, PAcumulado, "
                    "SumaCuadradosResidual, GradosLibertadMuestra, MedianaCuadraticaResidual, SumaCuadradosTotal, "
                    "GradosLibertadTotal, MedianaCuadraticaTotal, Heredabilidad")
                  .first(),
              (QStringList{"Anova en la población", "120.", "1", "120.", "22.5", "0.0178", "16.", "3", "5.33", "136.", "4",
                           "36.", "0."}));

    // Equal responses, one group: no data. An empty table: nothing.
    for (const QList<QStringList>& filas : {QList<QStringList>{{"1", "a", "X", "5"}, {"2", "b", "Y", "5"}, {"3", "c", "Y", "5"}},
                                            QList<QStringList>{{"1", "a", "X", "5"}, {"2", "b", "X", "7"}}}) {
        personalizado({"Animal", "Nombre", "Raza", "Peso"}, filas);
        ASSERT_TRUE(GenerarAnovaPersonalizado(c(), "Raza", "Peso"));
        EXPECT_EQ(anova("Animal, Variable, Frecuencia"), (QList<QStringList>{{"No hay datos suficientes", "", ""}}));
    }
    personalizado({"Animal", "Nombre", "Raza", "Peso"}, {});
    ASSERT_TRUE(GenerarAnovaPersonalizado(c(), "Raza", "Peso"));
    EXPECT_EQ(finca->contar("ANOVA"), 0);
    EXPECT_FALSE(GenerarAnovaPersonalizado(c(), "Raza]; DROP TABLE Animales; --", "Peso"));
    EXPECT_TRUE(finca->conexion()->hasTable("Animales"));

    qputenv("VESKAROL_VESKCALC", "/no/existe/libveskcalc.so");
    personalizado({"Animal", "Nombre", "Raza", "Peso"}, {{"1", "a", "X", "5"}, {"2", "b", "Y", "7"}});
    dialogos.limpiar();
    EXPECT_FALSE(GenerarAnovaPersonalizado(c(), "Raza", "Peso"));
    EXPECT_EQ(finca->contar("ANOVA"), 0);
    EXPECT_TRUE(ultimoError().contains("/no/existe/libveskcalc.so"));
}

TEST_F(GeneticaTest, ValorRelativoPorEdad)
{
    auto correr = [&] {
        personalizado({"Animal", "Edad", "MargenVaca", "ValorRelativoVaca"},
                      {{"1", "50", "1,200", "Calculado"},
                       {"2", "58", "1,800", "Calculado"},
                       {"3", "49", "-300", "Calculado"},
                       {"4", "11", "0", "Calculado"},
                       {"5", "312", "900", "Calculado"},
                       {"6", "-", "900", "Calculado"}});
        Calcular(*finca->conexion());
        CalcularValorRelativo(*finca->conexion());
    };
    const qint64 registros = finca->contar("RegistroErrores");
    correr();
    EXPECT_EQ(columna("Personalizado", "Edad"), (QStringList{"4.02", "4.10", "4.01", "0.11", "26.00", "-"}));
    EXPECT_EQ(columna("Personalizado", "ValorRelativoVaca"), (QStringList{"80.0", "120.0", "-20.0", "-", "-", "-"}));
    EXPECT_EQ(finca->contar("RegistroErrores") - registros, 1);  // the age of 26 years, once
    const QString pagina = PaginaValorRelativo(*finca->conexion(), {});
    EXPECT_TRUE(pagina.contains("<TH width='10%'>4</TH>\r\n</TR>"));
    EXPECT_TRUE(pagina.contains("<TD width='10%'>1,500</TD>\r\n</TR>"));
    EXPECT_TRUE(pagina.contains("<TD width='10%'>2</TD>\r\n</TR>"));
    // A second run shows the same.
    correr();
    EXPECT_EQ(MargenPorEdad()[4].cuenta, 2);
    EXPECT_EQ(PaginaValorRelativo(*finca->conexion(), {}), pagina);

    EXPECT_EQ(GrupoEdad("0.11"), 0);
    EXPECT_EQ(GrupoEdad("25.11"), 25);
    EXPECT_EQ(GrupoEdad("26.00"), std::nullopt);
    EXPECT_EQ(GrupoEdad("4"), std::nullopt);
}

}  // namespace
