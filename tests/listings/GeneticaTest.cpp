// The genetic evaluation listings over the built statistics component:
// heritability by sire, the analysis of variance by a grouping, the relative
// value of females and their pages.
#include "FincaListados.h"

#include "core/ControlErrores.h"

#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "listings/columns/ColumnasCalculadas.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/custom/ListadosGuardados.h"
#include "listings/genetics/AnalisisGenetico.h"
#include "listings/genetics/AsistenteAnova.h"
#include "listings/genetics/PaginasGeneticas.h"
#include "listings/genetics/ValorRelativo.h"
#include "listings/pages/MarcoListado.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"
#include "listings/pipeline/basListados.h"
#include "support/LecturaRechazada.h"
#include "support/PaginaDorada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <bit>
#include <cmath>
#include <optional>
#include <random>
#include <tuple>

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

    // A sire of three rows but two values, or values without variation: no
    // data. No sire of three rows at all: the population row of zeros.
    const QList<QStringList> sinDatos{{"No hay datos suficientes", "", "", "", ""}};
    const QList<QStringList> ceros{{kPob, "0", "0.00", "0.0", "0.0"}};
    const std::vector<std::pair<QList<std::pair<QString, QStringList>>, QList<QStringList>>> casos{
        {{{"A", {"2", "4", "-"}}}, sinDatos},
        {{{"A", {"5", "5", "5"}}, {"B", {"5", "5", "5"}}}, sinDatos},
        {{{"A", {"2", "4"}}, {"B", {"3"}}}, ceros},
        {{{"-", {"2", "4", "6"}}}, ceros},
        {{}, ceros},
    };
    for (const auto& [sires, esperado] : casos) {
        hijas(sires);
        ASSERT_TRUE(GenerarAnova(c(), "PesoAjustado"));
        EXPECT_EQ(heredabilidad(), esperado);
    }
}

// A pass without one sire that has no data ends the run there: the rows of
// the passes before it stay, no population row, no VariablePromedio.
TEST_F(GeneticaTest, HeredabilidadTerminaEnLaPasadaSinDatos)
{
    hijas({{"A", {"5", "5", "5"}}, {"B", {"1", "2", "3"}}, {"C", {"7", "7", "7"}}});
    ASSERT_TRUE(GenerarAnova(c(), "PesoAjustado"));
    const QList<QStringList> filas = heredabilidad();
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0].mid(0, 3), (QStringList{"A", "5", ""}));
    EXPECT_FALSE(filas[0][3].isEmpty());
    EXPECT_EQ(filas[1], (QStringList{"No hay datos suficientes", "", "", "", ""}));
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

// A failure of either analysis names the step it came in: 1 the table
// emptied, 2 the list read, 3 a pass (the component, a sire's or group's
// row, and the first rows of the analysis by grouping), 5 the population's
// row, 6 the no-data row. Leaving, nothing is written.
TEST_F(GeneticaTest, UnFalloDeLosAnalisisDiceSuPaso)
{
    const QList<std::pair<QString, QStringList>> completa{
        {"A", {"2", "4", "6"}}, {"B", {"3", "5", "7"}}, {"C", {"6", "8", "10"}}};
    const QList<std::pair<QString, QStringList>> sinDatos{
        {"A", {"5", "5", "5"}}, {"B", {"1", "2", "3"}}, {"C", {"7", "7", "7"}}};
    enum class Falla { Lectura, Componente, Vaciar, Fila };
    const struct Caso {
        const char* caso;
        bool porReproductor;  // else by a grouping
        QList<std::pair<QString, QStringList>> datos;
        Falla falla;
        const char* fila;  // the row whose insert fails
        int paso;
    } casos[] = {
        {"lista", true, completa, Falla::Lectura, "", 2},
        {"componente", true, completa, Falla::Componente, "", 3},
        {"vaciar", true, completa, Falla::Vaciar, "", 1},
        {"fila de un reproductor", true, completa, Falla::Fila, "B", 3},
        {"fila de la poblacion", true, completa, Falla::Fila, "Heredabilidad en la población", 5},
        {"fila sin datos", true, sinDatos, Falla::Fila, "No hay datos suficientes", 6},
        {"lista por grupo", false, completa, Falla::Lectura, "", 2},
        {"componente por grupo", false, completa, Falla::Componente, "", 3},
        {"vaciar por grupo", false, completa, Falla::Vaciar, "", 1},
        {"fila de la poblacion por grupo", false, completa, Falla::Fila, "Anova en la población", 3},
        {"fila de un grupo", false, completa, Falla::Fila, "B", 3},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.caso);
        hijas(k.datos);
        const QString tabla = k.porReproductor ? "HEREDABILIDAD" : "ANOVA";
        auto correr = [&] {
            return k.porReproductor ? GenerarAnova(c(), "PesoAjustado")
                                    : GenerarAnovaPersonalizado(c(), "Padre", "PesoAjustado");
        };
        ASSERT_TRUE(correr());  // rows for the delete to meet
        dialogos.limpiar();
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        const qint64 antes = finca->contar("RegistroErrores");
        if (k.falla == Falla::Vaciar)
            finca->ejecutar("CREATE TRIGGER falla BEFORE DELETE ON " + tabla + " BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
        if (k.falla == Falla::Fila)
            finca->ejecutar("CREATE TRIGGER falla BEFORE INSERT ON " + tabla + " WHEN NEW.Animal = '" + k.fila +
                            "' BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
        if (k.falla == Falla::Componente)
            qputenv("VESKAROL_VESKCALC", "/no/existe/libveskcalc.so");
        {
            std::optional<fincaprueba::LecturaRechazada> rechazo;
            if (k.falla == Falla::Lectura)
                rechazo.emplace(*finca->conexion(), "Personalizado");
            EXPECT_FALSE(correr());
        }
        qputenv("VESKAROL_VESKCALC", VESKCALC_CONSTRUIDA);
        finca->ejecutar("DROP TRIGGER IF EXISTS falla");
        EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
        EXPECT_EQ(finca->conexion()->scalar("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                            "ORDER BY rowid DESC LIMIT 1").toString(),
                  QString("%1|basListados|%2").arg(k.porReproductor ? "GenerarAnova" : "GenerarAnovaPersonalizado").arg(k.paso));
    }
}

// Going on past a row whose insert fails writes the rows after it; the
// sires' mean is taken over the rows the table holds.
TEST_F(GeneticaTest, SeguirTrasUnaFilaQueNoSeEscribeEscribeLasDemas)
{
    hijas({{"A", {"2", "4", "6"}}, {"B", {"3", "5", "7"}}, {"C", {"6", "8", "10"}}});
    for (const bool porReproductor : {true, false}) {
        SCOPED_TRACE(porReproductor ? "por reproductor" : "por grupo");
        const QString tabla = porReproductor ? "HEREDABILIDAD" : "ANOVA";
        dialogos.limpiar();
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        finca->ejecutar("CREATE TRIGGER falla BEFORE INSERT ON " + tabla
                        + " WHEN NEW.Animal = 'B' BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
        EXPECT_TRUE(porReproductor ? GenerarAnova(c(), "PesoAjustado")
                                   : GenerarAnovaPersonalizado(c(), "Padre", "PesoAjustado"));
        finca->ejecutar("DROP TRIGGER falla");
        EXPECT_EQ(dialogos.textosMostrados().size(), 1);
        QStringList animales;
        db::Statement st = finca->conexion()->prepare("SELECT Animal FROM " + tabla + " ORDER BY rowid");
        while (st.next())
            animales << st.value(0).toString();
        const QStringList quedan = porReproductor ? QStringList{"A", "C", kPob}
                                                  : QStringList{"Anova en la población", "A", "C"};
        EXPECT_EQ(animales, quedan);
    }
    const QList<QStringList> esperado = {{"A", "4", "-2.00", "1.77", "-0.05"},
                                         {"C", "8", "2.00", "0.0", "1.71"},
                                         {kPob, "6", "0.00", "1.71", "0.0"}};
    EXPECT_EQ(heredabilidad(), esperado);
}

// The passes without each sire, one at a time as the sums are defined:
// the pooled passes must give the same bits.
std::optional<double> heredabilidadSinUno(const std::vector<SerieReproductor>& series, size_t fuera)
{
    double n = 0, suma = 0, sumaN2 = 0, sr = 0;
    int k = 0;
    for (size_t i = 0; i < series.size(); ++i)
        if (i != fuera) {
            ++k;
            n += series[i].n;
            suma += series[i].n * series[i].media;
            sumaN2 += series[i].n * series[i].n;
            sr += series[i].sc;
        }
    if (k < 2)
        return std::nullopt;
    const double m = suma / n;
    double sct = 0;
    for (size_t i = 0; i < series.size(); ++i)
        if (i != fuera)
            sct += series[i].sc + series[i].n * (series[i].media - m) * (series[i].media - m);
    auto seis = [](double x) { return std::round(x * 1e6) / 1e6; };
    sr = seis(sr);
    sct = seis(sct);
    const double glT = n - 1;
    if (glT - k <= 0)
        return std::nullopt;
    const double n0 = (n - sumaN2 / n) / double(k - 1);
    const double msw = sr / (glT - double(k - 1));
    const double mss = (sct - sr) / double(k - 1);
    if (n0 <= 0 || msw <= 0)
        return std::nullopt;
    const double s2 = (mss - msw) / n0;
    return s2 <= 0 ? 0.0 : 4.0 * s2 / (s2 + msw);
}

TEST_F(GeneticaTest, HeredabilidadSinCadaReproductorComoUnaPasadaSola)
{
    // Sire counts around the passes pooled together, uneven series, means
    // far apart and close, and degenerate ones (no spread, one value each).
    std::mt19937_64 azar(7);
    std::uniform_real_distribution<double> media(2.0, 80.0), sc(0.0, 900.0);
    std::uniform_int_distribution<int> tamano(3, 60);
    for (size_t sires : {1, 2, 3, 4, 5, 7, 8, 9, 13, 64, 257}) {
        std::vector<SerieReproductor> series;
        for (size_t i = 0; i < sires; ++i)
            series.push_back({double(tamano(azar)), media(azar), sc(azar)});
        std::vector<SerieReproductor> juntas = series;
        for (auto& x : juntas)
            x.media = 40.0 + 1e-9 * x.media;  // means nearly equal: a negative component
        std::vector<SerieReproductor> sinDispersion(sires, SerieReproductor{1, 5, 0});
        for (const auto* caso : {&series, &juntas, &sinDispersion}) {
            const std::vector<std::optional<double>> todas = HeredabilidadesSinCadaUno(*caso);
            ASSERT_EQ(todas.size(), sires);
            for (size_t i = 0; i < sires; ++i) {
                const std::optional<double> una = heredabilidadSinUno(*caso, i);
                ASSERT_EQ(todas[i].has_value(), una.has_value()) << sires << " sires, sire " << i;
                if (una) {
                    EXPECT_EQ(std::bit_cast<quint64>(*todas[i]), std::bit_cast<quint64>(*una))
                        << sires << " sires, sire " << i << ": " << *todas[i] << " vs " << *una;
                }
            }
        }
    }
}

// A group's mean goes in as "##0.##" writes it: 1 and 1.01 give 1.01, though
// their mean is held just below 1.005.
TEST_F(GeneticaTest, AnovaGuardaLaMediaDelGrupoComoSeLee)
{
    personalizado({"Animal", "Nombre", "Raza", "Peso"},
                  {{"1", "a", "Merino", "1"}, {"2", "b", "Merino", "1.01"}, {"3", "c", "Manchega", "40"},
                   {"4", "d", "Manchega", "44"}, {"5", "e", "Manchega", "42"}});
    ASSERT_TRUE(GenerarAnovaPersonalizado(c(), "Raza", "Peso"));
    EXPECT_EQ(finca->conexion()->scalar("SELECT Variable FROM ANOVA WHERE Animal = 'Merino'").toDouble(), 1.01);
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
    // The empty text is a group (a Null cell is none).
    ASSERT_TRUE(GenerarAnovaPersonalizado(c(), "Raza", "Peso"));
    EXPECT_EQ(anova("Animal, Variable, Frecuencia"),
              (QList<QStringList>{{"Anova en la población", "45.", "6"}, {"Merino", "32.", "3"}, {"Manchega", "42.", "2"},
                                  {"", "90.", "1"}}));
    EXPECT_EQ(anova("Animal, SumaCuadradosGrupo, GradosLibertad, MedianaCuadratica, FRatio, PAcumulado, "
                    "SumaCuadradosResidual, GradosLibertadMuestra, MedianaCuadraticaResidual, SumaCuadradosTotal, "
                    "GradosLibertadTotal, MedianaCuadraticaTotal, Heredabilidad")
                  .first(),
              (QStringList{"Anova en la población", "2550.", "2", "1275.", "239.06", "0.000", "16.", "3", "5.33", "2566.",
                           "5", "45.", "0."}));
    // Stored as "##0.##" writes them, the probability too.
    personalizado({"Animal", "Nombre", "Raza", "Peso"},
                  {{"1", "a", "Merino", "30"}, {"2", "b", "Merino", "32"}, {"3", "c", "Merino", "34"},
                   {"4", "d", "Manchega", "40"}, {"5", "e", "Manchega", "44"}});
    ASSERT_TRUE(GenerarAnovaPersonalizado(c(), "Raza", "Peso"));
    EXPECT_EQ(finca->conexion()
                  ->scalar("SELECT PAcumulado || '|' || MedianaCuadraticaResidual FROM ANOVA WHERE Animal = 'Anova en la población'")
                  .toString(),
              "0.02|5.33");

    // A group is named by its first row with a value, however often its
    // texts repeat before and after; a value with a trailing blank and an
    // empty one are groups of their own, as the farm's DISTINCT lists them.
    personalizado({"Animal", "Nombre", "Raza", "Peso"},
                  {{"1", "a", "merino", "kilos"},
                   {"2", "b", "Merino ", "30"},
                   {"3", "c", "merino", "32"},
                   {"4", "d", "merino", "kilos"},
                   {"5", "e", "Manchega", "40"},
                   {"6", "f", "Manchega", "44"},
                   {"7", "g", "merino", "34"},
                   {"8", "h", "", "38"},
                   {"9", "i", "", "42"}});
    ASSERT_TRUE(GenerarAnovaPersonalizado(c(), "Raza", "Peso"));
    EXPECT_EQ(anova("Animal, Variable, Frecuencia"),
              (QList<QStringList>{{"Anova en la población", "37.14", "7"}, {"merino", "33.", "2"},
                                  {"Merino ", "30.", "1"}, {"Manchega", "42.", "2"}, {"", "40.", "2"}}));

    // A grouping value of "-" is a group like any other.
    personalizado({"Animal", "Nombre", "Raza", "Peso"},
                  {{"1", "a", "Merino", "30"},
                   {"2", "b", "Merino", "32"},
                   {"3", "c", "-", "50"},
                   {"4", "d", "-", "54"},
                   {"5", "e", "Manchega", "40"},
                   {"6", "f", "Manchega", "44"}});
    ASSERT_TRUE(GenerarAnovaPersonalizado(c(), "Raza", "Peso"));
    EXPECT_EQ(anova("Animal, Variable, Frecuencia"),
              (QList<QStringList>{{"Anova en la población", "41.67", "6"}, {"Merino", "31.", "2"}, {"-", "52.", "2"},
                                  {"Manchega", "42.", "2"}}));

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

// Groups and sires come in the order of their lists, as the farm answers
// the lists' DISTINCT (each where it is first met), whatever the order of
// their texts; equal frequencies then show in that order too.
TEST_F(GeneticaTest, GruposYReproductoresEnElOrdenDeSuLista)
{
    auto columna = [&](const QString& sql) {
        QStringList r;
        db::Statement st = c()->prepare(sql);
        while (st.next())
            r << st.value(0).toString();
        return r;
    };
    const QStringList razas{"Oveja", "Ñuble", "merino", "Île de France"};
    QList<QStringList> filas;
    int n = 1;
    for (const QString& r : razas)
        for (int k = 0; k < 3; ++k)
            filas << QStringList{QString::number(n), "a", r, QString::number(n++ * (k + 1))};
    personalizado({"Animal", "Nombre", "Raza", "Peso"}, filas);
    ASSERT_TRUE(GenerarAnovaPersonalizado(c(), "Raza", "Peso"));
    QStringList grupos;
    for (const QStringList& f : anova("Animal, Frecuencia").mid(1))
        grupos << f.first();
    EXPECT_EQ(grupos, razas);
    EXPECT_EQ(grupos, columna("select distinct [Raza] from personalizado"));

    // Two groups of equal frequency entered in the reverse of their
    // alphabetical order, the first one's first row without a number.
    personalizado({"Animal", "Nombre", "Raza", "Peso"},
                  {{"1", "a", "Zeus", "kilos"},
                   {"2", "b", "Apolo", "40"},
                   {"3", "c", "Apolo", "44"},
                   {"4", "d", "Zeus", "30"},
                   {"5", "e", "Zeus", "34"},
                   {"6", "f", "Apolo", "41"},
                   {"7", "g", "Zeus", "33"}});
    ASSERT_TRUE(GenerarAnovaPersonalizado(c(), "Raza", "Peso"));
    EXPECT_EQ(columna("SELECT Animal FROM ANOVA WHERE Animal <> 'Anova en la población' ORDER BY Frecuencia, rowid"),
              (QStringList{"Zeus", "Apolo"}));

    QList<std::pair<QString, QStringList>> sires;
    for (const QString& r : razas)
        sires.append({r, {QString::number(sires.size() + 2), "4", "9"}});
    hijas(sires);
    ASSERT_TRUE(GenerarAnova(c(), "PesoAjustado"));
    QStringList padres;
    for (const QStringList& f : heredabilidad())
        padres << f.first();
    EXPECT_EQ(padres, razas + QStringList{kPob});

    // The sire list leaves out the rows of "-": a sire first met with no
    // value comes where his first weighed daughter does.
    hijas({{"Zeus", {"-"}}, {"Apolo", {"3", "5", "7"}}, {"Zeus", {"2", "4", "6"}}, {"Hermes", {"6", "8", "10"}}});
    ASSERT_TRUE(GenerarAnova(c(), "PesoAjustado"));
    padres.clear();
    for (const QStringList& f : heredabilidad())
        padres << f.first();
    const QStringList lista = columna(
        "select distinct padre from personalizado where padre in (Select padre From Personalizado group by padre "
        "having count(padre) >2) and PesoAjustado <> '-' ");
    EXPECT_EQ(lista, (QStringList{"Apolo", "Zeus", "Hermes"}));
    EXPECT_EQ(padres, lista + QStringList{kPob});
}

// The analysis needs more total degrees of freedom than groups and values
// that differ: otherwise the table holds the no-data row alone, and nothing
// is recorded.
TEST_F(GeneticaTest, AnovaConPocasFilasParaSusGruposNoTieneDatos)
{
    const struct {
        QList<QStringList> filas;
        bool analiza;
    } casos[] = {
        {{{"1", "a", "X", "5"}, {"2", "b", "Y", "7"}, {"3", "c", "Y", "9"}}, false},
        {{{"1", "a", "X", "5"}, {"2", "b", "Y", "7"}, {"3", "c", "Z", "9"}}, false},
        {{{"1", "a", "X", "5"}, {"2", "b", "X", "5"}, {"3", "c", "Y", "5"}, {"4", "d", "Y", "5"}}, false},
        {{{"1", "a", "X", "5"}, {"2", "b", "X", "6"}, {"3", "c", "Y", "7"}, {"4", "d", "Y", "9"}}, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.filas.size());
        personalizado({"Animal", "Nombre", "Raza", "Peso"}, caso.filas);
        const qint64 antes = finca->contar("RegistroErrores");
        ASSERT_TRUE(GenerarAnovaPersonalizado(c(), "Raza", "Peso"));
        EXPECT_EQ(finca->contar("RegistroErrores"), antes);
        const QList<QStringList> filas = anova("Animal, Frecuencia");
        if (caso.analiza)
            EXPECT_EQ(filas, (QList<QStringList>{{"Anova en la población", "4"}, {"X", "2"}, {"Y", "2"}}));
        else
            EXPECT_EQ(filas, (QList<QStringList>{{"No hay datos suficientes", ""}}));
    }
}

TEST_F(GeneticaTest, ValorRelativoPorEdad)
{
    auto correr = [&] {
        personalizado({"Animal", "Edad", "MargenVaca", "ValorRelativoVaca"},
                      {{"1", "50", "1,200", "Calculado"},
                       {"2", "58", "1,800", "Calculado"},
                       {"6", "-", "900", "Calculado"},  // no age: in no group, not the row before's
                       {"3", "49", "-300", "Calculado"},
                       {"4", "11", "0", "Calculado"},
                       {"5", "312", "900", "Calculado"}});
        Calcular(*finca->conexion());
        CalcularValorRelativo(*finca->conexion());
    };
    const qint64 registros = finca->contar("RegistroErrores");
    correr();
    EXPECT_EQ(columna("Personalizado", "Edad"), (QStringList{"4.02", "4.10", "-", "4.01", "0.11", "26.00"}));
    EXPECT_EQ(columna("Personalizado", "ValorRelativoVaca"), (QStringList{"80.0", "120.0", "-", "-20.0", "-", "-"}));
    // The age of 26 years: told by the pass, which adds nothing, and by
    // the relative value, which leaves her "-".
    EXPECT_EQ(finca->contar("RegistroErrores") - registros, 2);
    const QString pagina = PaginaValorRelativo(*finca->conexion(), {});
    EXPECT_TRUE(pagina.contains("<TH width='10%'>4</TH>\r\n</TR>"));
    EXPECT_TRUE(pagina.contains("<TD width='10%'>1,500</TD>\r\n</TR>"));
    EXPECT_TRUE(pagina.contains("<TD width='10%'>2</TD>\r\n</TR>"));
    // A second run shows the same.
    correr();
    EXPECT_EQ(MargenPorEdad()[4].cuenta, 2);
    EXPECT_EQ(PaginaValorRelativo(*finca->conexion(), {}), pagina);

    // Each female of 26 years or more is an error the farmer is shown; going
    // on leaves her "-", leaving stops the pass at her.
    personalizado({"Animal", "Edad", "MargenVaca", "ValorRelativoVaca"},
                  {{"1", "4.02", "1200", "Calculado"}, {"2", "26.00", "900", "Calculado"},
                   {"3", "4.10", "1800", "Calculado"}, {"4", "30.05", "900", "Calculado"}});
    dialogos.limpiar();
    const qint64 antes = finca->contar("RegistroErrores");
    CalcularValorRelativo(*finca->conexion());
    EXPECT_EQ(finca->contar("RegistroErrores") - antes, 2);
    EXPECT_EQ(dialogos.mensajes().size(), 2u);
    EXPECT_EQ(columna("Personalizado", "ValorRelativoVaca"), (QStringList{"80.0", "-", "120.0", "-"}));
    finca->ejecutar("UPDATE Personalizado SET ValorRelativoVaca = 'Calculado'");
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    CalcularValorRelativo(*finca->conexion());
    EXPECT_EQ(columna("Personalizado", "ValorRelativoVaca"), (QStringList{"80.0", "Calculado", "Calculado", "Calculado"}));

    EXPECT_EQ(GrupoEdad("0.11"), 0);
    EXPECT_EQ(GrupoEdad("25.11"), 25);
    EXPECT_EQ(GrupoEdad("26.00"), std::nullopt);
    EXPECT_EQ(GrupoEdad("4"), std::nullopt);
}

// The pages of one fixture of 100 animals against their reference copies.
class PaginasGeneticas : public GeneticaTest {
protected:
    void SetUp() override
    {
        GeneticaTest::SetUp();
        basFunciones::GuardarFechasListados(QDate(2024, 3, 31), QDate(2023, 4, 1), QDate(2024, 3, 31));
        finca->ejecutar("DELETE FROM DatosFinca WHERE Control IN ('txtNomFinca', 'txtNomProp0')");
        finca->ejecutar("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtNomFinca', 'La <Loma>')");
        finca->ejecutar("DELETE FROM ParametrosVarios WHERE Nombre IN ('EdadAjustePeso', 'FilasPorListado')");
    }
    // The work tables of a view over the numbers 1 to 100, as the road builds them.
    void construir(const QString& columnas, const QString& nombre = "vw_PruebaGenetica", int animales = 100)
    {
        vista(nombre, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          QString::number(animales) + ") SELECT " + columnas + " FROM n ORDER BY i");
        ASSERT_TRUE(GeneraTabla(finca->conexion(), nombre));
        ASSERT_TRUE(LlenarTotales(finca->conexion()));
    }
    void comparar(const QString& nombre, const QString& actual)
    {
        EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/") + nombre, actual));
    }
    // The rows of each data table, in order.
    static QList<int> filasPorTabla(const QString& pagina)
    {
        QList<int> r;
        for (const QString& tabla : pagina.split("</TABLE>"))
            if (tabla.contains("id='tablaDatos") || tabla.contains("<TABLE border='1' cellspacing='0' width='90%'>\r\n<TR>\r\n<TH  width='10%' rowspan='2'>ID"))
                r << int(tabla.count("<TR id='Animal"));
        return r;
    }
    const FechasPagina fechas{QDate(2024, 2, 1), QDate(2024, 2, 2)};
};

const QString kPesos = "1000 + i AS Animal, 'O' || i AS Identificacion, 'M' || (i % 7) AS Madre, "
                       "'P' || (i % 4) AS Padre, 'Merino' AS Raza, CASE i % 2 WHEN 0 THEN 'Hembra' ELSE 'Macho' END AS Sexo, "
                       "'2024-01-' || (10 + i % 9) AS FechaUltimoPesaje, 20 + i % 13 AS UltimoPeso, "
                       "0.1 * (i % 3) AS \"Ganancia Diaria Peso\", i % 5 AS \"Ganacia acumulada\", "
                       "'2023-12-' || (10 + i % 9) AS FechaEdadAjuste, 30 + (i * 7) % 11 + (i % 4) * 2 AS PesoAjustado, "
                       "90 + i % 20 AS ValorRelativo";

TEST_F(PaginasGeneticas, PesosAjustadosYHeredabilidadDePeso)
{
    construir(kPesos);
    finca->ejecutar("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('EdadAjustePeso', '270')");
    const QString p36 = PaginaPesosAjustados(*finca->conexion(), fechas);
    EXPECT_TRUE(p36.contains("<H2>Pesos Ajustados a 270 dias</H2>\r\n"));
    EXPECT_EQ(p36.count("<HR class='Salto'>"), 2);
    EXPECT_EQ(p36.count("<TR id='Animal"), 100);
    comparar("genetica-36.htm", p36);
    // The age is named as stored, whatever it reads as; an empty text is no age.
    for (const auto& [valor, titulo] : {std::pair{"270.0", "<H2>Pesos Ajustados a 270.0 dias</H2>"},
                                        {" 9 meses", "<H2>Pesos Ajustados a  9 meses dias</H2>"},
                                        {"", "<H2>Pesos Ajustados (Por definir Edad de Ajuste)</H2>"}}) {
        finca->ejecutar("UPDATE ParametrosVarios SET Valor = ? WHERE Nombre = 'EdadAjustePeso'", {QString(valor)});
        EXPECT_TRUE(PaginaPesosAjustados(*finca->conexion(), fechas).contains(QString(titulo) + "\r\n")) << valor;
    }
    finca->ejecutar("UPDATE ParametrosVarios SET Valor = 'nueve' WHERE Nombre = 'EdadAjustePeso'");
    ASSERT_TRUE(GenerarAnova(finca->conexion(), "PesoAjustado"));
    EXPECT_TRUE(PaginaPesosHeredabilidad(*finca->conexion(), fechas).contains("<H2>Heredabilidad de peso</H2>\r\n"));

    finca->ejecutar("DELETE FROM ParametrosVarios WHERE Nombre = 'EdadAjustePeso'");
    ASSERT_TRUE(GenerarAnova(finca->conexion(), "PesoAjustado"));
    const QString p67 = PaginaPesosHeredabilidad(*finca->conexion(), fechas);
    EXPECT_TRUE(p67.contains("<H2>Heredabilidad de peso (Por definir Edad de Ajuste)</H2>\r\n"));
    EXPECT_EQ(filasPorTabla(p67), (QList<int>{41, 54, 5}));
    EXPECT_TRUE(p67.contains("<H2>Heredabilidad del caracter en la población: "));
    comparar("genetica-67.htm", p67);
    // An alternate name is never shown.
    finca->ejecutar("ALTER TABLE Personalizado ADD COLUMN NombreAlterno TEXT");
    finca->ejecutar("UPDATE Personalizado SET NombreAlterno = 'ALTERNO'");
    EXPECT_EQ(PaginaPesosHeredabilidad(*finca->conexion(), fechas), p67);

    // No analysis: the heading without value and the sire table's head alone.
    finca->ejecutar("DELETE FROM HEREDABILIDAD");
    const QString sin = PaginaPesosHeredabilidad(*finca->conexion(), fechas);
    EXPECT_TRUE(sin.contains("<H2>Heredabilidad del caracter en la población</H2>\r\n<TABLE border='1' cellspacing='0' "
                             "width='90%' id='tablaValores1' >"));
    EXPECT_TRUE(sin.contains("Heredabilidad del caracter de éste Reproductor</TH>\r\n</TR>\r\n\r\n</TABLE>\r\n</BODY>"));
}

// The tables break where the rows reach the page length, and only before
// a row: a last table filled to the line is followed by no break, and no
// table is left without rows.
TEST_F(PaginasGeneticas, LasTablasSeCortanSoloAntesDeUnaFila)
{
    const std::pair<int, QList<int>> casos[] = {
        {1, {1}}, {41, {41}}, {42, {41, 1}}, {95, {41, 54}}, {96, {41, 54, 1}}};
    for (const auto& [animales, tablas] : casos) {
        SCOPED_TRACE(animales);
        construir(kPesos, "vw_PruebaGenetica", animales);
        for (const QString& pagina :
             {PaginaPesosAjustados(*finca->conexion(), fechas), PaginaPesosHeredabilidad(*finca->conexion(), fechas)}) {
            EXPECT_EQ(filasPorTabla(pagina), tablas);
            EXPECT_EQ(pagina.count("<HR class='Salto'>"), tablas.size() - 1);
            EXPECT_TRUE(pagina.contains("<H2>Totales</H2>"));
        }
    }
}

// The data cells are written from the stored text: letters outside ASCII
// kept, the characters HTML reserves escaped, in the one- and two-row pages.
TEST_F(PaginasGeneticas, LasCeldasGuardanLetrasYEscapanLoReservado)
{
    QString columnas = kPesos;
    columnas.replace("'O' || i AS Identificacion",
                     "CASE i % 6 WHEN 0 THEN 'Peña ' || i WHEN 1 THEN 'O<' || i || '>' WHEN 2 THEN 'A&B' || i "
                     "WHEN 3 THEN 'di\"jo' || i WHEN 4 THEN 'it''s' || i ELSE 'Ñandú & <Co>' END AS Identificacion");
    construir(columnas);
    ASSERT_TRUE(GenerarAnova(finca->conexion(), "PesoAjustado"));
    for (const QString& pagina :
         {PaginaPesosAjustados(*finca->conexion(), fechas), PaginaPesosHeredabilidad(*finca->conexion(), fechas)}) {
        for (const QString texto : {"Peña 6", "O<7>", "A&B8", "di\"jo9", "it's10", "Ñandú & <Co>"})
            EXPECT_TRUE(pagina.contains("<TD><NOBR>" + EscaparHtml(texto) + "</NOBR></TD>\r\n")) << qPrintable(texto);
        EXPECT_EQ(pagina.count("<TD><NOBR>" + EscaparHtml("Ñandú & <Co>") + "</NOBR></TD>"), 16);
        EXPECT_FALSE(pagina.contains("O<7>"));
        EXPECT_FALSE(pagina.contains("Ñandú & <Co>"));
    }
}

// A row's id is the animal's number in twelve digits, whatever zeros or
// spaces its stored text carries; a text that is no number is escaped.
TEST_F(PaginasGeneticas, ElIdDeLaFilaEsElNumeroDelAnimal)
{
    QString columnas = kPesos;
    columnas.replace("1000 + i AS Animal",
                     "CASE i % 7 WHEN 0 THEN '0007' WHEN 1 THEN '0' WHEN 2 THEN ' 12' WHEN 3 THEN "
                     "'1234567890123456789' WHEN 4 THEN '0000000000000042' WHEN 5 THEN '123456789012345' "
                     "ELSE 'x&' || i END AS Animal");
    construir(columnas);
    ASSERT_TRUE(GenerarAnova(finca->conexion(), "PesoAjustado"));
    for (const QString& pagina :
         {PaginaPesosAjustados(*finca->conexion(), fechas), PaginaPesosHeredabilidad(*finca->conexion(), fechas)}) {
        QStringList ids;
        for (qsizetype desde = pagina.indexOf("<TR id='Animal"); desde >= 0 && ids.size() < 7;
             desde = pagina.indexOf("<TR id='Animal", desde + 1))
            ids << pagina.mid(desde + 14, pagina.indexOf(u'\'', desde + 14) - desde - 14);
        EXPECT_EQ(ids, QStringList({"000000000000", "000000000012", "1234567890123456789", "000000000042",
                                    "123456789012345", "x&amp;6", "000000000007"}));
        EXPECT_EQ(pagina.count("<TR id='Animal"), 100);
    }
}

// A run that leaves the totals to the page (bTotalesEnPagina) gets from the
// page's one read of Personalizado the rows LlenarTotales appends, and the
// same page, nulls, texts outside ASCII and values stored as no text among
// them; with no row, no totals.
TEST_F(PaginasGeneticas, LosTotalesDeLaPaginaSonLosDeSuLectura)
{
    auto leer = [] {
        QFile f(RutaInforme());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QString columnas = kPesos;
    columnas.replace("'O' || i AS Identificacion", "CASE i % 3 WHEN 0 THEN 'Ñu ' || i ELSE 'O' || i END AS Identificacion");
    for (const int codigo : {36, 67}) {
        construir(columnas);
        ASSERT_TRUE(GenerarAnova(finca->conexion(), "PesoAjustado"));
        finca->ejecutar("UPDATE Personalizado SET UltimoPeso = NULL, Sexo = NULL WHERE rowid IN (3, 50)");
        finca->ejecutar("UPDATE Personalizado SET Madre = x'4d37' WHERE rowid % 4 = 0");
        for (const bool vacia : {false, true}) {
            SCOPED_TRACE(std::to_string(codigo) + (vacia ? " sin filas" : ""));
            if (vacia)
                finca->ejecutar("DELETE FROM Personalizado");
            finca->ejecutar("DELETE FROM Totales");
            ASSERT_TRUE(LlenarTotales(finca->conexion()));
            const QStringList totales = filas("Totales");
            ASSERT_EQ(totales.size(), vacia ? 0 : 7);
            ASSERT_TRUE(EscribirListadoGenetico(codigo));
            const QByteArray pagina = leer();

            finca->ejecutar("DELETE FROM Totales");
            estadoListado().bTotalesEnPagina = true;
            ASSERT_TRUE(EscribirListadoGenetico(codigo));
            EXPECT_FALSE(estadoListado().bTotalesEnPagina);
            EXPECT_EQ(filas("Totales"), totales);
            EXPECT_EQ(leer(), pagina);
        }
    }
}

// A page of thousands of rows goes to its file in several stretches while
// it is made: the file holds the page made whole, byte for byte, and a file
// that cannot take the page is told and leaves what was there.
TEST_F(PaginasGeneticas, LaPaginaLargaSeEscribeComoLaHechaEntera)
{
    auto leer = [] {
        QFile f(RutaInforme());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    construir(kPesos, "vw_PruebaGenetica", 6000);
    ASSERT_TRUE(GenerarAnova(finca->conexion(), "PesoAjustado"));
    db::Connection& c = *finca->conexion();
    const FechasPagina suyas{FechaActualizacion(c, "Animales"), FechaActualizacion(c, "Partos")};
    const std::pair<int, QString (*)(db::Connection&, const FechasPagina&)> paginas[] = {
        {36, PaginaPesosAjustados}, {67, PaginaPesosHeredabilidad}};
    for (const auto& [codigo, hacer] : paginas) {
        SCOPED_TRACE(codigo);
        const QByteArray entera = hacer(c, suyas).toUtf8();
        ASSERT_GT(entera.size(), 2 * 1024 * 1024);  // two stretches and the rest
        ASSERT_TRUE(EscribirListadoGenetico(codigo));
        EXPECT_EQ(leer(), entera);
    }

    // The page's name held by a folder: the rename over it fails.
    ASSERT_TRUE(QFile::remove(RutaInforme()));
    ASSERT_TRUE(QDir().mkdir(RutaInforme()));
    const qint64 antes = finca->contar("RegistroErrores");
    EXPECT_FALSE(EscribirListadoGenetico(36));
    EXPECT_EQ(mensajes().size(), 1);
    // The handler's, under the writer's name.
    EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
    EXPECT_EQ(finca->conexion()->scalar("SELECT Procedimiento || '|' || Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")
                  .toString(),
              "ListPesosAjustados|1");
    EXPECT_TRUE(QFileInfo(RutaInforme()).isDir());
    const QStringList resto = QDir(QFileInfo(RutaInforme()).path()).entryList({"Informe.htm.*"}, QDir::Files);
    EXPECT_TRUE(resto.isEmpty()) << qPrintable(resto.join(", "));
    EXPECT_TRUE(QDir(RutaInforme()).removeRecursively());
}

TEST_F(PaginasGeneticas, HeredabilidadDeLecheYProlificidad)
{
    construir("CASE i WHEN 1 THEN 1234 ELSE 2000 + i END AS Animal, 'H' || i AS Hembra, 'M' || (i % 7) AS Madre, "
              "'P' || (i % 5) AS Padre, CASE i WHEN 1 THEN '2021-03-03' ELSE 30 + i END AS Edad, 1 + i % 3 AS NumeroParto, "
              "'2023-05-' || (10 + i % 9) AS FechaParto, 'C' || i AS IDCria, '2024-01-02' AS FechaCondicion, "
              "2.5 AS Condicion, 200 + i AS DiasLactancia, 300 + i * 3 AS AcumuladoLecheT, 1.5 AS PromAcumT, "
              "250 + (i * 13) % 40 + (i % 5) * 10 AS Acumulado305T, '2024-02-01' AS FechaUltimoControl, 1.2 AS Litros, "
              "'X' || i AS NombreAlterno");
    ASSERT_TRUE(GenerarAnova(finca->conexion(), "Acumulado305T"));
    const QString p68 = PaginaLecheHeredabilidad(*finca->conexion(), fechas);
    EXPECT_TRUE(p68.contains("<TR id='Animal00000000123420210303' onmouseover="));
    EXPECT_FALSE(p68.contains("X1<"));
    EXPECT_EQ(filasPorTabla(p68), (QList<int>{41, 54, 5}));
    comparar("genetica-68.htm", p68);

    construir("2000 + i AS Animal, 'H' || i AS Identificacion, 'M' || (i % 7) AS Madre, 'P' || (i % 5) AS Padre, "
              "'Merino' AS Raza, 'Simple' AS TipoParto, 30 + i AS Edad, 1 + i % 3 AS NumeroParto, '2023-05-10' AS FechaParto, "
              "1 + (i % 5) * 0.2 + (i % 3) * 0.3 AS Prolificidad, 40 + i AS DiasAbiertos, 1 AS NumServicio, "
              "'2023-07-01' AS FechaServicio, 'P1' AS Macho, '2023-12-01' AS PartoEsperado, '2024-02-01' AS FechaControl, "
              "1.5 AS Litros, 100 AS DiasLac, 150 AS LitrosAcum, 'L' AS LS, '2024-01-01' AS FechaCondicion, 3 AS Condicion");
    ASSERT_TRUE(GenerarAnova(finca->conexion(), "Prolificidad"));
    const QString p71 = PaginaProlificidadHeredabilidad(*finca->conexion(), fechas);
    EXPECT_TRUE(p71.contains("title='Lactante o Seca' onclick='sortReport(18, \"Cadena\");'>L/S</TH>"));
    EXPECT_TRUE(p71.contains(">Ultimo Control Lechero</TH>"));
    comparar("genetica-71.htm", p71);
}

// The milk heritability page tells the handler step 37 for a failure of its
// heritability section, 0 for one before it.
TEST_F(PaginasGeneticas, LaSeccionDeHeredabilidadFallaEnSuPaso)
{
    const struct {
        const char* quitar;
        const char* esperado;
    } casos[] = {{"DROP TABLE Personalizado", "LactanciasTerminadasHeredabilidad|0"},
                 {"DROP TABLE HEREDABILIDAD", "LactanciasTerminadasHeredabilidad|37"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.esperado);
        construir("2000 + i AS Animal, 'H' || i AS Hembra, 'M' AS Madre, 'P' || (i % 5) AS Padre, 30 AS Edad, "
                  "1 AS NumeroParto, '2023-05-10' AS FechaParto, 'C' AS IDCria, '2024-01-02' AS FechaCondicion, "
                  "2.5 AS Condicion, 200 AS DiasLactancia, 300 AS AcumuladoLecheT, 1.5 AS PromAcumT, "
                  "250 + i AS Acumulado305T, '2024-02-01' AS FechaUltimoControl, 1.2 AS Litros",
                  "vw_PruebaGenetica", 5);
        ASSERT_TRUE(GenerarAnova(finca->conexion(), "Acumulado305T"));
        finca->ejecutar(caso.quitar);
        const qint64 antes = finca->contar("RegistroErrores");
        EscribirListadoGenetico(68);
        ASSERT_GT(finca->contar("RegistroErrores"), antes);
        EXPECT_EQ(finca->conexion()
                      ->scalar("SELECT Procedimiento || '|' || Paso FROM RegistroErrores ORDER BY rowid LIMIT 1 OFFSET ?",
                               {antes})
                      .toString(),
                  caso.esperado);
    }
}

TEST_F(PaginasGeneticas, AnovaPersonalizada)
{
    construir("CASE i WHEN 1 THEN 1234 ELSE 3000 + i END AS Animal, 'N' || i AS Nombre, "
              "CASE i % 3 WHEN 0 THEN 'Merino' WHEN 1 THEN 'Manchega' ELSE 'Lacaune' END AS Raza, "
              "CASE WHEN i % 10 = 0 THEN '-' ELSE 30 + (i * 7) % 13 + (i % 3) * 4 END AS Peso");
    estadoListado().strColumnaAgrupamiento = "Raza";
    estadoListado().strColumnaResultado = "Peso";
    ASSERT_TRUE(GenerarAnovaPersonalizado(finca->conexion(), "Raza", "Peso"));
    const QString p69 = PaginaAnova(*finca->conexion(), fechas);
    EXPECT_TRUE(p69.contains("<TR id='Animal000000001234' onmouseover="));
    EXPECT_TRUE(p69.contains("id='tablaDatos0' >") && p69.contains("id='tablaDatos2' >") && !p69.contains("tablaDatos3"));
    // Widths from the first row: "N1", "Manchega", "34".
    EXPECT_TRUE(p69.contains("<TH  width='2%' ><NOBR>Nombre</NOBR></TH>\r\n<TH  width='8%' ><NOBR>Raza</NOBR></TH>"));
    comparar("genetica-69.htm", p69);

    finca->ejecutar("DELETE FROM ANOVA");
    const QString sin = PaginaAnova(*finca->conexion(), fechas);
    EXPECT_TRUE(sin.contains("<TD><NOBR>No hay datos suficientes</NOBR></TD>\r\n" +
                             QString("<TD><NOBR>&nbsp;</NOBR></TD>\r\n").repeated(6) + "</TR>"));

    // The level results show the stored mean as it stands: a whole mean
    // without the point that the variance table's pattern writes.
    finca->ejecutar("INSERT INTO ANOVA (Animal, Variable, Frecuencia) VALUES ('Merino', 32, 3), ('Manchega', 41.5, 2)");
    const QString niveles = PaginaAnova(*finca->conexion(), fechas);
    for (const char* fila : {"<TD><NOBR>Merino</NOBR></TD>\r\n<TD><NOBR>32</NOBR></TD>\r\n<TD><NOBR>3</NOBR></TD>",
                             "<TD><NOBR>Manchega</NOBR></TD>\r\n<TD><NOBR>41.5</NOBR></TD>\r\n<TD><NOBR>2</NOBR></TD>"})
        EXPECT_TRUE(niveles.contains(QString::fromUtf8(fila))) << fila;
}

// A first row lacking a value and a page length beyond 16 bits are failures
// of the page's steps for the handler: going on leaves that width at 0 and
// no page length (one row a table); leaving ends the page there.
TEST_F(PaginasGeneticas, AnovaPersonalizadaLlevaSusFallosAlManejador)
{
    construir("3000 + i AS Animal, 'N' || i AS Nombre, CASE i % 2 WHEN 0 THEN 'Merino' ELSE 'Manchega' END AS Raza, "
              "30 + i % 7 AS Peso",
              "vw_PruebaGenetica", 3);
    ASSERT_TRUE(GenerarAnovaPersonalizado(finca->conexion(), "Raza", "Peso"));
    finca->ejecutar("UPDATE Personalizado SET Nombre = NULL WHERE Animal = '3001'");
    finca->ejecutar("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('FilasPorListado', '40000')");
    struct Caso {
        int respuesta;
        bool sigue;
    };
    for (const Caso caso : {Caso{Dialogos::vbIgnore, true}, Caso{Dialogos::vbAbort, false}}) {
        SCOPED_TRACE(caso.respuesta);
        dialogos.limpiar();
        dialogos.encolarRespuesta(caso.respuesta);
        dialogos.encolarRespuesta(caso.respuesta);
        const qint64 antes = finca->contar("RegistroErrores");
        const QString p = PaginaAnova(*finca->conexion(), fechas);
        const qint64 registrados = finca->contar("RegistroErrores") - antes;
        EXPECT_EQ(registrados, caso.sigue ? 2 : 1);
        EXPECT_EQ(finca->conexion()->scalar("SELECT Procedimiento || '|' || Objeto FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")
                      .toString(),
                  "PersonalizadoAnova|basListados");
        if (caso.sigue) {
            EXPECT_TRUE(p.contains("<TH  width='0%' ><NOBR>Nombre</NOBR></TH>\r\n<TH  width='8%' ><NOBR>Raza</NOBR></TH>"));
            EXPECT_EQ(filasPorTabla(p), (QList<int>{1, 1, 1}));
            EXPECT_TRUE(p.contains("<H2>Análisis de varianza</H2>"));
        } else {
            EXPECT_FALSE(p.contains("id='tablaDatos0'"));
            EXPECT_FALSE(p.contains("<H2>Análisis de varianza</H2>"));
        }
    }
}

// An analysis that cannot run (here the component will not load) is told
// by its own trap; the page is still written, its rows listed and the
// variance table saying there is too little data.
TEST_F(PaginasGeneticas, AnovaPersonalizadaSinAnalisisEscribeSuPagina)
{
    construir("3000 + i AS Animal, 'N' || i AS Nombre, CASE i % 2 WHEN 0 THEN 'Merino' ELSE 'Manchega' END AS Raza, "
              "30 + i % 7 AS Peso",
              "vw_PruebaGenetica", 3);
    estadoListado().strColumnaAgrupamiento = "Raza";
    estadoListado().strColumnaResultado = "Peso";
    estadoListado().bVerFiltro = false;
    QFile::remove(RutaInforme());
    qputenv("VESKAROL_VESKCALC", "/no/existe/libveskcalc.so");
    dialogos.limpiar();
    const bool escrita = PersonalizadoAnova();
    EXPECT_TRUE(ultimoError().contains("/no/existe/libveskcalc.so"));
    EXPECT_TRUE(escrita);
    QFile f(RutaInforme());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll());
    EXPECT_EQ(pagina.count("<TR id='Animal"), 3);
    EXPECT_TRUE(pagina.contains("<TD><NOBR>No hay datos suficientes</NOBR></TD>\r\n" +
                                QString("<TD><NOBR>&nbsp;</NOBR></TD>\r\n").repeated(6) + "</TR>"));
}

TEST_F(PaginasGeneticas, ValorRelativoDeHembras)
{
    construir("4000 + i AS Animal, 'V' || i AS Identificacion, 'M' || (i % 7) AS Madre, 'P' || (i % 5) AS Padre, "
              "'Merino' AS Raza, 14 + (i % 60) AS Edad, 1 + i % 4 AS NumeroParto, '0.9' AS \"PartoVacaAño\", "
              "'1, 2' AS NumLactEval, 200 + i AS PromedioLactancia, 30 AS PesoAjustadoCrias, 100 + i AS MargenLeche, "
              "50 * (i % 4) - 40 AS MargenCarne, CASE WHEN i % 6 = 0 THEN 'Calculado' ELSE 'Calculado' END AS MargenVaca, "
              "'Calculado' AS ValorRelativoVaca",
              "vw_ListValRelativoVacas");
    // Written by the build, after the computed columns.
    EXPECT_EQ(columna("Personalizado", "ValorRelativoVaca").filter("Calculado").size(), 0);
    EXPECT_EQ(columna("Personalizado", "ValorRelativoVaca").filter("-").size(), 0);
    const QString p37 = PaginaValorRelativo(*finca->conexion(), fechas);
    EXPECT_EQ(p37.count("<HR class='Salto'>"), 2);
    EXPECT_TRUE(p37.contains("<TH  width='10%'>Peso Ajustado 270</TH>"));
    comparar("genetica-37.htm", p37);
}

// The road of a listing with its analysis and page, on the template's views.
struct VentanasSinDialogos : IVentanasListado {
    QStringList titulos;
    void PeriodoProyeccion(EstadoListado& e) override
    {
        basFunciones::GuardarFechasListados(QDate(2024, 3, 31), QDate(2023, 4, 1), QDate(2024, 3, 31));
        e.bVerFiltro = false;
    }
    void PeriodoContable(EstadoListado&) override {}
    QString FiltroPotreros(EstadoListado&) override { return {}; }
    void AsistenteCriterios(EstadoListado& e) override { e.bListadoCancelado = true; }
    void NuevaVentana(EstadoListado&) override {}
    void Titulo(EstadoListado&, const QString& t) override { titulos << t; }
    void MostrarVentana(EstadoListado&) override {}
    void MostrarEnviarAGrupo(EstadoListado&) override {}
    void ParametrosMuestreo(EstadoListado&) override {}
    void ElegirAnimal(EstadoListado&) override {}
    void AbrirLibro(const QString&) override {}
    bool Grafico(int) override { return false; }
    void Espera(bool) override {}
};

class CaminoGenetico : public GeneticaTest {
protected:
    void SetUp() override
    {
        GeneticaTest::SetUp();
        instalarVentanas(&ventanas);
        RegistrarEscritoresGeneticos();
        finca->ejecutar("DELETE FROM ParametrosVarios WHERE Nombre = 'EdadAjustePeso'");
        finca->ejecutar("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('EdadAjustePeso', '270')");
    }
    void TearDown() override
    {
        QuitarEscritores();
        instalarVentanas(nullptr);
        GeneticaTest::TearDown();
    }
    // Three sires, A, B and C, of three daughters each, weighed on
    // 01/09/2023 (and, with `otroPesaje`, again on 15/10/2023 with the same
    // weight).
    void hijasPesadas(bool otroPesaje)
    {
        const QList<std::pair<QString, QList<int>>> sires = {{"A", {2, 4, 6}}, {"B", {3, 5, 7}}, {"C", {6, 8, 10}}};
        int n = 0;
        for (const auto& [nombre, pesos] : sires) {
            const qint32 padre = animal(nombre, false, QDate(2019, 1, 1));
            for (int peso : pesos) {
                const qint32 hija = animal(nombre + QString::number(++n), true, QDate(2023, 1, 1));
                finca->ejecutar("UPDATE Animales SET IDPadre = ? WHERE IDAnimal = ?", {padre, hija});
                pesaje(hija, QDate(2023, 9, 1), peso);
                if (otroPesaje)
                    pesaje(hija, QDate(2023, 10, 15), peso);
            }
        }
    }
    QString pagina()
    {
        QFile f(RutaInforme());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    VentanasSinDialogos ventanas;
};

TEST_F(CaminoGenetico, HeredabilidadDePesoDeLaVistaALaPagina)
{
    // Daughters weighed before and after 270 days with the same weight: that
    // is their adjusted weight.
    hijasPesadas(true);
    EXPECT_EQ(basListados::PasosListados(67), Fin::Mostrado);
    EXPECT_EQ(ventanas.titulos, QStringList{"Heredabilidad de Peso"});
    EXPECT_EQ(heredabilidad().last(), (QStringList{"Heredabilidad en la población", "6", "0.25", "1.71", "0.0"}));
    const QString p = pagina().section("tablaValores1", 1);
    EXPECT_TRUE(pagina().contains("<H2>Heredabilidad del caracter en la población: 1.71</H2>"));
    // Sires by contribution: C, A, B.
    const int c = int(p.indexOf("<TD><NOBR>C</NOBR></TD>")), a = int(p.indexOf("<TD><NOBR>A</NOBR></TD>")),
              b = int(p.indexOf("<TD><NOBR>B</NOBR></TD>"));
    EXPECT_TRUE(c > 0 && c < a && a < b) << c << " " << a << " " << b;

    EXPECT_EQ(basListados::PasosListados(36), Fin::Mostrado);
    EXPECT_TRUE(pagina().contains("<H2>Pesos Ajustados a 270 dias</H2>"));
}

// Left at the handler or gone on past there, the weight pages still get
// their window and caption, over the page as far as written: the heritability page up to its section
// that reads the analysis (its data tables before), the adjusted weights up
// to where they open the work table (the head and title line).
TEST_F(CaminoGenetico, UnListadoDejadoEnElManejadorMuestraLoEscrito)
{
    hijasPesadas(false);
    const struct {
        int codigo;
        const char* tabla;
        const char* procedimiento;
        bool tablas;  // the data tables written before the failure
    } casos[] = {
        {67, "HEREDABILIDAD", "basListados.ListPesosHeredabilidad", true},
        {36, "Personalizado", "basListados.ListPesosAjustados", false},
    };
    for (const auto& k : casos)
    for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
        SCOPED_TRACE(std::to_string(k.codigo) + ' ' + std::to_string(respuesta));
        ventanas.titulos.clear();
        const CorridaDejada r = correrDejada(k.codigo, EscribirListadoGenetico, QString::fromLatin1(k.tabla), respuesta);
        EXPECT_EQ(r.fin, Fin::Mostrado);
        EXPECT_EQ(ventanas.titulos, QStringList(2, TituloListado(k.codigo)));
        EXPECT_EQ(r.informados, QStringList{QString::fromLatin1(k.procedimiento)});
        EXPECT_EQ(mensajes().size(), 1);
        EXPECT_FALSE(r.dejada.isEmpty());
        EXPECT_TRUE(r.entera.startsWith(r.dejada));
        EXPECT_LT(r.dejada.size(), r.entera.size());
        EXPECT_EQ(r.dejada.contains("id='tablaDatos1'"), k.tablas);
        EXPECT_TRUE(r.entera.contains("Heredabilidad del caracter") || k.codigo == 36);
        EXPECT_FALSE(r.dejada.contains("Heredabilidad del caracter"));
        EXPECT_FALSE(r.dejada.contains("</HTML>"));
    }
}

TEST_F(CaminoGenetico, ValorRelativoYLactanciasTerminadasDesdeSusVistas)
{
    const qint32 v = animal("Vieja", true, QDate(2018, 1, 1));
    finca->ejecutar("UPDATE Animales SET Presente = -1 WHERE IDAnimal = ?", {v});
    finca->ejecutar("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (?, 1, '2023-05-01')", {v});
    finca->ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, '2024-01-10')", {v});
    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2023-06-01', 2.5)", {v});
    EXPECT_EQ(basListados::PasosListados(37), Fin::Mostrado);
    EXPECT_EQ(columna("Personalizado", "Edad"), QStringList{"6.02"});
    EXPECT_EQ(columna("Personalizado", "ValorRelativoVaca").size(), 1);
    EXPECT_NE(columna("Personalizado", "ValorRelativoVaca").first(), "Calculado");
    EXPECT_TRUE(pagina().contains("<H2>Valor Relativo Hembras</H2>"));

    EXPECT_EQ(basListados::PasosListados(68), Fin::Mostrado);
    EXPECT_EQ(columna("Personalizado", "Hembra"), QStringList{"Vieja"});
    EXPECT_EQ(columna("Personalizado", "NumeroParto"), QStringList{"1"});
    // One female: no sire to evaluate, the population row of zeros.
    EXPECT_EQ(heredabilidad(), (QList<QStringList>{{"Heredabilidad en la población", "0", "0.00", "0.0", "0.0"}}));
    EXPECT_TRUE(pagina().contains("<H2>Heredabildad a 305 días</H2>"));
}

// A dam's offspring weight is the same whether her listing holds most of
// the flock or a small part of it (the whole flock's weighings read, or
// her offspring's alone): one offspring weighed on both sides of the
// adjusting age, one weighed twice on a day, with an hour and in a form
// that is no day, one weighed once (no adjusted weight), and the offspring
// of a dam not listed.
// The offspring's adjusted weights count as the view rounds them, to a tenth
// with a half to the even one: 21.25 kg is 21.2, so with 21.7 the mean is
// 21.45 and the dam shows 21 (not the 21.5, and so 22, of 21.3 and 21.7).
TEST_F(CaminoGenetico, PesoDeLasCriasComoLoRedondeaLaVista)
{
    const qint32 madre = animal("Madre", true, QDate(2018, 1, 1));
    finca->ejecutar("UPDATE Animales SET Presente = -1 WHERE IDAnimal = ?", {madre});
    finca->ejecutar("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (?, 1, '2022-03-01')", {madre});
    const QDate n(2022, 3, 1);
    const qint32 a = animal("CriaA", false, n), b = animal("CriaB", false, n);
    finca->ejecutar("UPDATE Animales SET IDMadre = ? WHERE IDAnimal IN (?, ?)", {madre, a, b});
    for (const auto& [cria, dia, peso] : {std::tuple{a, 260, 21.0}, std::tuple{a, 280, 21.5}, std::tuple{b, 260, 21.7},
                                          std::tuple{b, 280, 21.7}})
        finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", {cria, n.addDays(dia), peso});
    EXPECT_DOUBLE_EQ(finca->conexion()->scalar("SELECT PesoAjustado FROM vw_PesosAjustados WHERE Animal = ?", {a}).toDouble(),
                     21.2);
    ASSERT_EQ(basListados::PasosListados(37), Fin::Mostrado);
    EXPECT_EQ(columna("Personalizado", "PesoAjustadoCrias"), (QStringList{"21"}));
}

TEST_F(CaminoGenetico, PesoDeLasCriasIgualConPocasOMuchasFilas)
{
    auto hembra = [&](const char* nombre, bool presente, const char* parto) {
        const qint32 id = animal(QString::fromLatin1(nombre), true, QDate(2018, 1, 1));
        finca->ejecutar("UPDATE Animales SET Presente = ? WHERE IDAnimal = ?", {presente ? -1 : 0, id});
        finca->ejecutar("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (?, 1, ?)", {id, QString::fromLatin1(parto)});
        return id;
    };
    const qint32 madre1 = hembra("Madre1", true, "2022-03-01"), madre2 = hembra("Madre2", true, "2022-04-01");
    hembra("Madre3", true, "2022-05-01");
    const qint32 ida = hembra("Ida", false, "2022-03-01");
    auto cria = [&](const char* nombre, qint32 madre, const QList<std::pair<const char*, int>>& pesos) {
        const qint32 id = animal(QString::fromLatin1(nombre), false, QDate(2022, 3, 1));
        finca->ejecutar("UPDATE Animales SET IDMadre = ? WHERE IDAnimal = ?", {madre, id});
        for (const auto& [fecha, peso] : pesos)
            finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)",
                            {id, QString::fromLatin1(fecha), peso});
    };
    cria("Cria1", madre1, {{"2022-09-01", 30}, {"2023-01-15", 40}});
    cria("Cria2", madre1, {{"2022-10-01", 33}, {"2022-10-01", 31}, {"2023-01-01 08:00:00", 45}, {"2022/12/01", 90}});
    cria("Cria3", madre2, {{"2022-10-01", 35}});
    cria("Cria4", ida, {{"2022-09-01", 20}, {"2023-01-15", 60}});
    auto claves = [&] {
        return finca->conexion()->scalar("SELECT count(*) FROM sqlite_temp_master WHERE name = 'AnimalesFilasCalculo'").toInt();
    };

    // Three rows of eight animals: the whole flock's weighings.
    ASSERT_EQ(basListados::PasosListados(37), Fin::Mostrado);
    ASSERT_EQ(claves(), 0);
    const QStringList personalizado = filas("Personalizado"), totales = filas("Totales");
    // 36.3 and 39.5 kg at 270 days.
    EXPECT_EQ(columna("Personalizado", "PesoAjustadoCrias"), (QStringList{"38", "-", "-"}));

    // The same rows among many animals gone: their offspring's alone.
    for (int i = 0; i < 20; ++i)
        animal("Ido" + QString::number(i), false, QDate(2019, 1, 1), QDate(2020, 1, 1));
    ASSERT_EQ(basListados::PasosListados(37), Fin::Mostrado);
    ASSERT_EQ(claves(), 1);
    EXPECT_EQ(filas("Personalizado"), personalizado);
    EXPECT_EQ(filas("Totales"), totales);
}

// The ANOVA wizard's choices and finish over the template's catalogue.
class AsistenteAnova : public CaminoGenetico {
protected:
    void SetUp() override
    {
        CaminoGenetico::SetUp();
        basFunciones::GuardarFechasListados(QDate(2024, 3, 31), QDate(2023, 4, 1), QDate(2024, 3, 31));
        // Females weighed, a male never lambed, an animal gone.
        for (const auto& [nombre, hembra, peso] :
             {std::tuple{"H1", true, 30}, {"H2", true, 32}, {"H3", true, 34}, {"M1", false, 40}, {"M2", false, 44}}) {
            const qint32 id = animal(nombre, hembra, QDate(2022, 1, 1));
            finca->ejecutar("UPDATE Animales SET Presente = -1 WHERE IDAnimal = ?", {id});
            pesaje(id, QDate(2024, 1, 10), peso);
        }
        const qint32 ido = animal("Ido", true, QDate(2022, 1, 1));
        pesaje(ido, QDate(2024, 1, 10), 99);
    }
    static void marcar(QList<EntradaMarcada>& lista, const QStringList& nombres)
    {
        for (EntradaMarcada& e : lista)
            e.marcada = nombres.contains(e.nombre);
    }
    // A choice at its last step: one grouping, the results named.
    static EleccionAnova eleccionLista(const QStringList& resultados = {"UltimoPeso"})
    {
        EleccionAnova e;
        e.Cargar();
        marcar(e.agrupamiento, {"Sexo"});
        marcar(e.resultado, resultados);
        e.paso = 2;
        return e;
    }
};

TEST_F(AsistenteAnova, CandidatosDelCatalogo)
{
    EleccionAnova e;
    e.Cargar();
    QStringList grupos, respuestas;
    for (const EntradaMarcada& x : e.agrupamiento)
        grupos << x.nombre;
    for (const EntradaMarcada& x : e.resultado)
        respuestas << x.nombre;
    EXPECT_TRUE(grupos.contains("Sexo") && grupos.contains("Raza") && grupos.contains("Número último parto"));
    EXPECT_TRUE(respuestas.contains("UltimoPeso") && respuestas.contains("Leche en 305 Días"));
    // Every column of the view is offered, those the display conversion
    // rewrites and those the catalogue lacks too.
    vista(kVistaResultado, "SELECT NULL AS Edad, NULL AS UltimoPeso, NULL AS Nada WHERE 0");
    EXPECT_EQ(CandidatosAnova(kVistaResultado), (QStringList{"Edad", "Nada", "UltimoPeso"}));
    // One the catalogue has no expression for makes a query that cannot be
    // built: the central handler hears of it and nothing runs.
    EleccionAnova otra = eleccionLista({"Nada"});
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    EXPECT_FALSE(TerminarAsistenteAnova(otra));
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, QStringList{"frmListadosAnova.GenerarConsultaPersonalizado"});
    EXPECT_FALSE(mensajes().contains(kListadoGenerado));
}

TEST_F(AsistenteAnova, PasosYNegativas)
{
    EleccionAnova e;
    e.Cargar();
    marcar(e.agrupamiento, {"Sexo", "Raza"});
    EXPECT_FALSE(e.Siguiente());
    EXPECT_EQ(mensajes().last(), kSoloUnAgrupamiento);
    marcar(e.agrupamiento, {});
    EXPECT_FALSE(e.Siguiente());
    EXPECT_EQ(mensajes().last(), kNingunAgrupamiento);
    EXPECT_EQ(e.paso, 0);

    // "Terminar" at step 0 refuses, after the old work tables went.
    personalizado({"Animal", "Nombre"}, {{"1", "viejo"}});
    EXPECT_FALSE(TerminarAsistenteAnova(e));
    EXPECT_EQ(mensajes().last(), kSeleccionarDatos);
    EXPECT_FALSE(finca->conexion()->hasTable("Personalizado"));
    EXPECT_FALSE(finca->conexion()->hasTable("PersonalizadoTemp"));

    marcar(e.agrupamiento, {"Sexo"});
    ASSERT_TRUE(e.Siguiente());
    EXPECT_FALSE(e.Siguiente());
    EXPECT_EQ(mensajes().last(), kNingunResultado);
    marcar(e.resultado, {"UltimoPeso"});
    ASSERT_TRUE(e.Siguiente());
    EXPECT_EQ(e.paso, 2);
    e.guardar = true;
    EXPECT_FALSE(e.PuedeTerminar());
    e.nombre = "x";
    EXPECT_TRUE(e.PuedeTerminar());
    e.Anterior();
    EXPECT_EQ(e.paso, 1);
    EXPECT_EQ(e.Agrupamiento(), "Sexo");
}

TEST_F(AsistenteAnova, TerminarAnalizaYGuarda)
{
    EleccionAnova e = eleccionLista();
    e.guardar = true;
    e.nombre = "PesoSexo";
    ASSERT_TRUE(TerminarAsistenteAnova(e));
    EXPECT_EQ(mensajes().last(), kListadoGenerado);
    EXPECT_EQ(ventanas.titulos.last(), "Personalizado Anova");
    EXPECT_EQ(finca->conexion()->columnNames("Personalizado"), (QStringList{"Animal", "Nombre", "Sexo", "UltimoPeso"}));
    // The males never lambed are analysed; the animal gone is not.
    EXPECT_EQ(columna("Personalizado", "Nombre"), (QStringList{"H1", "H2", "H3", "M1", "M2"}));
    EXPECT_EQ(anova("Animal, Variable, Frecuencia"),
              (QList<QStringList>{{"Anova en la población", "36.", "5"}, {"H", "32.", "3"}, {"M", "42.", "2"}}));
    EXPECT_TRUE(pagina().contains("<TD><NOBR>SI</NOBR></TD>"));
    EXPECT_TRUE(ListadosAnteriores().contains("PesoSexo"));

    // The same name again: refused, no message of success; the old work
    // tables went before the checks.
    dialogos.limpiar();
    EXPECT_FALSE(TerminarAsistenteAnova(e));
    EXPECT_EQ(dialogos.mensajes().back().titulo, "El listado ya existe");
    EXPECT_FALSE(mensajes().contains(kListadoGenerado));
    EXPECT_FALSE(finca->conexion()->hasTable("Personalizado"));
}

}  // namespace
