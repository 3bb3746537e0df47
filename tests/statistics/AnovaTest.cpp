// The analyses of variance: the statistics they append, the order and type
// of what they append, and what stays appended when they fail.
#include <gtest/gtest.h>

#include <boost/math/distributions/fisher_f.hpp>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "statistics/Anova.h"

using namespace veskcalc;

namespace {

using Series = std::vector<std::vector<double>>;
using Valores = std::vector<std::pair<const char*, double>>;

// Outer item i is series i, keyed "Serie1", "Serie2" and so on, and its values go in without keys.
// The k series therefore fill positions 1 to k, and whatever an analysis appends starts at k + 1.
Coleccion coleccionDe(const Series& series)
{
    Coleccion s;
    int i = 0;
    for (const auto& valores : series) {
        Coleccion serie;
        for (double v : valores)
            serie.Add(v);
        s.Add(std::move(serie), "Serie" + std::to_string(++i));
    }
    return s;
}

// Keys appended after the k series (or after the values of a series).
std::vector<std::string> clavesDesde(const Coleccion& c, int primera)
{
    std::vector<std::string> r;
    // Positions count from 1, so the bound is inclusive. When primera is already Count() + 1
    // nothing was appended and the list comes back empty.
    for (int p = primera; p <= c.Count(); ++p)
        r.push_back(c.Key(p));
    return r;
}

// The list is taken by value, so cutting it leaves the shared constants whole. n must not exceed
// its size, because resize would then pad it with empty keys that no collection holds.
std::vector<std::string> primeras(std::vector<std::string> claves, std::size_t n)
{
    claves.resize(n);
    return claves;
}

// The order is part of the check, since the tests compare whole vectors. The failure test also
// cuts this list: its first 7 keys end at "SR", the first 8 at "MS" and the first 9 at "MR".
const std::vector<std::string> kClaves2 = {"Media", "SCT", "gl", "glT", "glR", "SS",
                                           "SR",    "MS",  "MR", "FRatio", "P"};
// Ejecutar has its own keys, with the sums of squares ahead of the degrees of freedom. Its first 7
// keys end at "SCRgl", the last one before the mean squares.
const std::vector<std::string> kClaves1 = {"Media",  "SCT", "SCF", "SCR", "SCTgl", "SCFgl",
                                           "SCRgl", "MCA", "MCE", "FRatio", "P"};

// Upper tail of F, taken through the complement because 1 - cdf would lose digits to cancellation
// when P is tiny, as with the 5.9e-7 of the three groups.
double pF(int d1, int d2, double f)
{
    return boost::math::cdf(boost::math::complement(boost::math::fisher_f(d1, d2), f));
}

// esperado may list only some of the keys, since their full order is checked apart. scSeries needs
// one entry per series because it is indexed by series position.
struct CasoEjecutar2 {
    const char* nombre;
    Series series;
    Valores esperado;             // outer results, as stored (rounded)
    std::vector<double> scSeries;  // "SC" of each series
};

}  // namespace

// One body over the worked cases. Stored values are rounded, so they must
// match exactly (to the last printed decimal).
TEST(AnovaEjecutar2, WorkedCases)
{
    // Worked through for the first case: the means are 4 and 10 and the grand mean is 7. Each
    // series has SC 4 + 0 + 4 = 8, so SR = 16; SS = 3·9 + 3·9 = 54 and SCT = 70. Then MS = 54 / 1,
    // MR = 16 / 4 = 4 and FRatio = 54 / 4 = 13.5.
    const std::vector<CasoEjecutar2> casos = {
        {"dos_grupos_iguales", {{2, 4, 6}, {8, 10, 12}},
         {{"Media", 7}, {"SCT", 70}, {"gl", 1}, {"glT", 5}, {"glR", 4}, {"SS", 54}, {"SR", 16},
          {"MS", 54}, {"MR", 4}, {"FRatio", 13.5}, {"P", 0.02131164}},
         {8, 8}},
        {"grupos_desiguales", {{1, 2, 3}, {5, 7}},
         {{"Media", 3.6}, {"SCT", 23.2}, {"gl", 1}, {"glT", 4}, {"glR", 3}, {"SS", 19.2},
          {"SR", 4}, {"MS", 19.2}, {"MR", 1.333333}, {"FRatio", 14.4}, {"P", 0.03211942}},
         {2, 2}},
        // F from the stored sums and the stored grand mean.
        {"tres_grupos", {{5.1, 4.9, 5.0, 5.3}, {6.2, 5.9, 6.4}, {4.0, 4.4, 4.1, 4.3, 4.2}},
         {{"Media", 4.983333}, {"SCT", 7.616667}, {"gl", 2}, {"glT", 11}, {"glR", 9},
          {"SS", 7.3025}, {"SR", 0.314167}, {"MS", 3.65125}, {"MR", 0.034907},
          {"FRatio", 104.598032}, {"P", 0.00000059}},
         {0.0875, 0.126667, 0.1}},
        {"medias_iguales", {{1, 2, 3}, {0, 2, 4}},
         {{"Media", 2}, {"SS", 0}, {"SR", 10}, {"MS", 0}, {"MR", 2.5}, {"FRatio", 0}, {"P", 1}},
         {2, 8}},
    };

    for (const CasoEjecutar2& c : casos) {
        SCOPED_TRACE(c.nombre);
        Coleccion s = coleccionDe(c.series);
        Anova anova;
        const Estado estado = anova.Ejecutar2(s);
        // A failed ASSERT leaves the whole test, not just this case, because the lookups below
        // need the appended results.
        ASSERT_TRUE(estado.ok()) << estado.mensaje;

        const int k = static_cast<int>(c.series.size());
        EXPECT_EQ(clavesDesde(s, k + 1), kClaves2);
        // The degrees of freedom must be stored as integers. Numero reads integers as well as
        // doubles, so the value check below would not notice a change of type.
        for (const char* entero : {"gl", "glT", "glR"})
            EXPECT_TRUE(s.Item(entero).esEntero()) << entero;
        // The tolerance is far below the last stored decimal. It also fixes where F comes from:
        // for the unequal groups the sums give 19.2 / (4 / 3) = 14.4, while the stored MS and MR
        // would give 19.2 / 1.333333, which rounds to 14.400004.
        for (const auto& [clave, valor] : c.esperado)
            EXPECT_NEAR(s.Numero(clave), valor, 1e-12) << clave;

        // i is a collection position and starts at 1, while the case's vectors start at 0; hence
        // the i - 1 below.
        for (int i = 1; i <= k; ++i) {
            const Coleccion& serie = s.Item(i).coleccion();
            const auto& valores = c.series[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(clavesDesde(serie, static_cast<int>(valores.size()) + 1),
                      (std::vector<std::string>{"Media", "SC"}));
            double suma = 0;
            for (double v : valores)
                suma += v;
            // The mean of a series is kept unrounded, unlike its SC. For {6.2, 5.9, 6.4} the mean
            // must match 18.5 / 3 to the last few bits, while SC is stored as 0.126667.
            EXPECT_DOUBLE_EQ(serie.Numero("Media"), suma / valores.size());
            EXPECT_NEAR(serie.Numero("SC"), c.scSeries[static_cast<std::size_t>(i - 1)], 1e-12);
        }
    }
}

TEST(AnovaEjecutar2, ResultsAreReadWithoutRegardToCase)
{
    Coleccion s = coleccionDe({{2, 4, 6}, {8, 10, 12}});
    ASSERT_TRUE(Anova().Ejecutar2(s).ok());
    EXPECT_EQ(s.Item("GLT").entero(), 5);
    // Exact comparison is sound here because 13.5 has an exact binary form.
    EXPECT_EQ(s.Numero("fratio"), 13.5);
    EXPECT_EQ(s.Item("serie2").coleccion().Numero("MEDIA"), 10);
}

// Ejecutar centres on the grand mean of all values, so with unequal groups
// it agrees with the textbook one-way ANOVA (and with Ejecutar2 unrounded).
TEST(AnovaEjecutar, WorkedCases)
{
    struct Caso {
        const char* nombre;
        Series series;
        Valores esperado;
        int d1, d2;
    };
    // Ejecutar stores unrounded values, so the MCE of the unequal groups is 4.0 / 3 and not
    // 1.333333. The degrees of freedom follow from 12 values in 3 groups: 12 - 1 = 11, 3 - 1 = 2
    // and 12 - 3 = 9.
    const std::vector<Caso> casos = {
        {"dos_grupos_iguales", {{2, 4, 6}, {8, 10, 12}},
         {{"Media", 7}, {"SCT", 70}, {"SCF", 54}, {"SCR", 16}, {"SCTgl", 5}, {"SCFgl", 1},
          {"SCRgl", 4}, {"MCA", 54}, {"MCE", 4}, {"FRatio", 13.5}, {"P", 0.021311641128757}},
         1, 4},
        {"grupos_desiguales", {{1, 2, 3}, {5, 7}},
         {{"Media", 3.6}, {"SCT", 23.2}, {"SCF", 19.2}, {"SCR", 4}, {"SCTgl", 4}, {"SCFgl", 1},
          {"SCRgl", 3}, {"MCA", 19.2}, {"MCE", 4.0 / 3}, {"FRatio", 14.4}},
         1, 3},
        {"tres_grupos", {{5.1, 4.9, 5.0, 5.3}, {6.2, 5.9, 6.4}, {4.0, 4.4, 4.1, 4.3, 4.2}},
         {{"SCTgl", 11}, {"SCFgl", 2}, {"SCRgl", 9}},
         2, 9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Coleccion s = coleccionDe(c.series);
        const Estado estado = Anova().Ejecutar(s);
        ASSERT_TRUE(estado.ok()) << estado.mensaje;
        const int k = static_cast<int>(c.series.size());
        EXPECT_EQ(clavesDesde(s, k + 1), kClaves1);
        for (const auto& [clave, valor] : c.esperado)
            EXPECT_NEAR(s.Numero(clave), valor, 1e-10) << clave;
        // P is recomputed from the stored F, which ties the two results together. d1 belongs to
        // the groups and d2 to the residual; swapping them would give another probability.
        EXPECT_NEAR(s.Numero("P"), pF(c.d1, c.d2, s.Numero("FRatio")), 1e-12);
    }

    // Ejecutar2 on the same data divides its stored (rounded) sums: its F
    // is this unrounded one to within the rounding.
    Coleccion a = coleccionDe({{5.1, 4.9, 5.0, 5.3}, {6.2, 5.9, 6.4}, {4.0, 4.4, 4.1, 4.3, 4.2}});
    // The copy has to be made before either analysis runs, since each one appends its results to
    // the collection it is given.
    Coleccion b = a;
    ASSERT_TRUE(Anova().Ejecutar(a).ok());
    ASSERT_TRUE(Anova().Ejecutar2(b).ok());
    EXPECT_NEAR(a.Numero("FRatio"), 104.598143, 5e-7);
    // The gap of about 1.1e-4 comes from SR: 0.31416667 is stored as 0.314167, about one part in a
    // million too large, which lowers F by the same proportion.
    EXPECT_NEAR(b.Numero("FRatio"), 104.598032, 1e-12);
    EXPECT_NEAR(a.Numero("P"), 5.8787e-7, 1e-10);
}

TEST(Anova, RoundAmountRoundsHalvesUpwards)
{
    struct Caso { double numero; int decimales; double esperado; };
    // Halves go towards positive infinity, not away from zero: 2.5 gives 3 but -2.5 gives -2.
    // Negative decimals round to the left of the point, so 1234.5 with -1 gives 1230.
    const std::vector<Caso> casos = {
        {0.0000005, 6, 0.000001}, {-0.0000005, 6, 0.0}, {2.5, 0, 3.0}, {-2.5, 0, -2.0},
        {104.5981432, 6, 104.598143}, {0.0000005878, 8, 0.00000059}, {1234.5, -1, 1230.0},
    };
    Anova anova;
    for (const Caso& c : casos) {
        // No case expects -1, so a result that was never written shows up as a mismatch.
        double r = -1;
        ASSERT_TRUE(anova.RoundAmount(c.numero, c.decimales, r).ok());
        EXPECT_EQ(r, c.esperado) << c.numero << " a " << c.decimales << " decimales";
    }
    double r = 0;
    // 1e305 is itself a valid double, but scaled by 10^6 it passes the limit of about 1.8e308.
    // This must come back as an error code, not as infinity.
    EXPECT_EQ(anova.RoundAmount(1e305, 6, r).codigo, CodigoError::Desbordamiento);
}

// Degenerate input ends the call with a failure; what the analysis appended
// before the failing step stays, nothing after it.
TEST(Anova, FailuresLeaveWhatWasAppendedBefore)
{
    struct Caso {
        const char* nombre;
        bool ejecutar2;
        Series series;
        CodigoError codigo;
        std::size_t resultados;               // outer results appended
        std::vector<std::size_t> porSerie;    // results appended to each series
        const char* mensaje;                  // part of the message
    };
    // The counts show which step fails. With 7 results the group degrees of freedom are 0 (one
    // series); with 8 the residual ones are 0, as for 3 values in 3 series; with 9 the residual
    // mean square is 0 and F cannot be formed. In "serie_vacia" the first series has one result,
    // not two, so the means are appended in a pass of their own before any SC.
    const std::vector<Caso> casos = {
        {"sin_series", true, {}, CodigoError::DivisionPorCero, 0, {}, "No hay grupos"},
        {"serie_vacia", true, {{1, 2}, {}, {3}}, CodigoError::DivisionPorCero, 0, {1, 0, 0},
         "«Serie2» no tiene valores"},
        {"una_serie", true, {{1, 2, 3}}, CodigoError::DivisionPorCero, 7, {2},
         "más de un grupo"},
        {"un_valor_por_serie", true, {{1}, {2}, {3}}, CodigoError::DivisionPorCero, 8, {2, 2, 2},
         "grados de libertad residuales"},
        {"sin_variacion", true, {{5, 5, 5}, {7, 7}}, CodigoError::DivisionPorCero, 9, {2, 2},
         "No hay variación"},
        // Equal values whose mean is not exact in binary: still no variation.
        {"sin_variacion_decimales", true, {{0.1, 0.1, 0.1}, {0.3, 0.3}, {0.7, 0.7, 0.7, 0.7}},
         CodigoError::DivisionPorCero, 9, {2, 2, 2}, "No hay variación"},
        // The unequal groups in units 10^4 times smaller: the within-group
        // sum of squares (4e-8) stores as 0, so the residual mean square is 0.
        {"sin_variacion_al_redondear", true, {{0.0001, 0.0002, 0.0003}, {0.0005, 0.0007}},
         CodigoError::DivisionPorCero, 9, {2, 2}, "No hay variación"},
        {"ejecutar_sin_series", false, {}, CodigoError::DivisionPorCero, 0, {}, "No hay grupos"},
        {"ejecutar_una_serie", false, {{1, 2, 3}}, CodigoError::DivisionPorCero, 7, {1},
         "más de un grupo"},
        {"ejecutar_un_valor_por_serie", false, {{1}, {2}}, CodigoError::DivisionPorCero, 8, {1, 1},
         "grados de libertad residuales"},
        {"ejecutar_sin_variacion", false, {{0.1, 0.1}, {0.3, 0.3, 0.3}},
         CodigoError::DivisionPorCero, 9, {1, 1}, "No hay variación"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Coleccion s = coleccionDe(c.series);
        Anova anova;
        const Estado estado = c.ejecutar2 ? anova.Ejecutar2(s) : anova.Ejecutar(s);
        ASSERT_FALSE(estado.ok());
        EXPECT_EQ(estado.codigo, c.codigo);
        // Only a fragment is matched, so the rest of the wording may change. The empty series is
        // named by the key that coleccionDe gave it.
        EXPECT_NE(estado.mensaje.find(c.mensaje), std::string::npos) << estado.mensaje;

        const int k = static_cast<int>(c.series.size());
        const auto& claves = c.ejecutar2 ? kClaves2 : kClaves1;
        // Comparing with the exact prefix checks both halves of the rule: earlier results remain,
        // and none follows the failing step.
        EXPECT_EQ(clavesDesde(s, k + 1), primeras(claves, c.resultados));
        for (int i = 1; i <= k; ++i) {
            const Coleccion& serie = s.Item(i).coleccion();
            const int n = static_cast<int>(c.series[static_cast<std::size_t>(i - 1)].size());
            // Count() includes the original values, so taking n away leaves the appended results.
            EXPECT_EQ(static_cast<std::size_t>(serie.Count() - n),
                      c.porSerie[static_cast<std::size_t>(i - 1)])
                << "serie " << i;
        }
    }
}

TEST(Anova, RejectsNonNumbersAndCollectionsAlreadyAnalysed)
{
    Coleccion conColeccion = coleccionDe({{1, 2}, {3, 4}});
    // The nested collection becomes the third item of the second series. The first series already
    // has its mean by the time it is reached, and the second never gets one.
    conColeccion.Item(2).coleccion().Add(Coleccion{1.0});
    Estado estado = Anova().Ejecutar2(conColeccion);
    EXPECT_EQ(estado.codigo, CodigoError::TipoNoValido);
    EXPECT_TRUE(conColeccion.Item(1).coleccion().Contains("Media"));
    EXPECT_FALSE(conColeccion.Item(2).coleccion().Contains("Media"));

    // Here the outer item is a plain number where a series is expected.
    Coleccion noEsSerie;
    noEsSerie.Add(2.0);
    EXPECT_EQ(Anova().Ejecutar2(noEsSerie).codigo, CodigoError::TipoNoValido);

    Coleccion s = coleccionDe({{2, 4, 6}, {8, 10, 12}});
    ASSERT_TRUE(Anova().Ejecutar2(s).ok());
    // The snapshot relies on copies being deep; with shared inner collections the last comparison
    // would hold whatever the second run did.
    const Coleccion antes = s;
    estado = Anova().Ejecutar2(s);
    // The result keys are already taken, so the second run must stop before adding anything to the
    // outer collection or to the first series.
    EXPECT_EQ(estado.codigo, CodigoError::ClaveDuplicada);
    EXPECT_EQ(s.Count(), antes.Count());
    EXPECT_EQ(s.Item(1).coleccion().Count(), antes.Item(1).coleccion().Count());
}

TEST(Coleccion, KeysAreUniqueAndFoldedAndCopiesAreDeep)
{
    Coleccion c;
    c.Add(1.0, "SerieÑandú");
    c.Add(std::int32_t{2}, "glT");
    // Case folding has to reach Ñ and Ú too, not just the ASCII letters.
    EXPECT_EQ(c.Numero("serieñANDÚ"), 1.0);
    EXPECT_TRUE(c.Item("GLT").esEntero());
    // Coleccion reports failure by throwing Error, whereas the analyses return an Estado. The
    // refused Add must leave the count at 2.
    EXPECT_THROW(c.Add(3.0, "SERIEÑANDÚ"), Error);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_THROW(c.Item(3), Error);
    EXPECT_THROW(c.Item("Media"), Error);

    Coleccion externa;
    externa.Add(Coleccion{1.0, 2.0}, "A");
    Coleccion copia = externa;
    // Adding through the copy's inner collection would also change the original if copying shared
    // the nested items.
    copia.Item("A").coleccion().Add(9.0);
    EXPECT_EQ(externa.Item("A").coleccion().Count(), 2);
    EXPECT_EQ(copia.Item("A").coleccion().Count(), 3);
}
