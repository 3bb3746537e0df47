// The engine's pieces: how pages write numbers and dates, the periods of the
// report state, medians (in memory, in SQL and through the work tables), the
// day counters and the farm header of every page.

#include "FincaInformes.h"

#include "core/CDatosFinca.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/QtPrinters.h"
#include "core/db/Connection.h"
#include "reports/ContadoresDias.h"
#include "reports/FormatoInforme.h"
#include "reports/Medianas.h"
#include "reports/basInformes.h"
#include "support/TestEnv.h"

#include <QFile>

#include <clocale>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using namespace FormatoInforme;

// Patron rounds to at most the given number of decimals and then drops trailing zeros, so 5.0 with
// two decimals is "5" and 1.5 stays "1.5".
TEST(FormatoInforme, PatronesYNumeros)
{
    struct Caso {
        QVariant valor;
        int decimales;
        const char* texto;
    };
    // A value that rounds away to nothing is written "0", without a point (0.04 at one decimal),
    // while a null QVariant gives empty text; a page can therefore tell a zero from a missing
    // figure.
    const Caso casos[] = {{0.0, 1, "0"},     {7.0, 1, "7"},       {0.46, 1, "0.5"},   {0.46, 2, "0.46"},
                          {0.456, 2, "0.46"}, {0.456, 1, "0.5"},  {12.34, 1, "12.3"}, {-1.5, 1, "-1.5"},
                          {1234.5, 1, "1234.5"}, {1.5, 2, "1.5"}, {5.0, 2, "5"},      {0.45, 1, "0.5"},
                          {0.04, 1, "0"},    {QVariant(), 1, ""}};
    for (const Caso& c : casos)
        EXPECT_EQ(Patron(c.valor, c.decimales), QString::fromUtf8(c.texto)) << c.valor.toString().toStdString();
    // TextoNumero keeps 15 significant digits, not 15 decimals: 65/3 gets 13 digits after the
    // point, while 2/3 gets 15 because its leading zero does not count.
    EXPECT_EQ(TextoNumero(65.0 / 3), QStringLiteral("21.6666666666667"));
    EXPECT_EQ(TextoNumero(65.0 / 2), QStringLiteral("32.5"));
    EXPECT_EQ(TextoNumero(65.0 / 5), QStringLiteral("13"));
    EXPECT_EQ(TextoNumero(2.0 / 3), QStringLiteral("0.666666666666667"));
    EXPECT_EQ(Redondear(1.0 / 3, 2), 0.33);
    // 0.125 is exact in binary, so this is a true tie: it goes up to 0.13, where rounding half to
    // even would give 0.12.
    EXPECT_EQ(Redondear(0.125, 2), 0.13);
    // The two date forms differ in whether the day or the month comes first; both use a
    // lower-case, three-letter month, and the day is padded to two digits.
    EXPECT_EQ(FechaDiaMes(QDate(2024, 3, 5)), QStringLiteral("05-mar-2024"));
    EXPECT_EQ(FechaMesDia(QDate(2024, 9, 30)), QStringLiteral("sep-30-2024"));
}

// Rounding reads its 12-digit cut back whatever the C library's number
// locale (the program takes it from the desktop, where Spanish writes a
// decimal comma), and a value below the normal doubles rounds to zero.
TEST(FormatoInforme, RedondeoSinLocaleYConValoresDiminutos)
{
    struct Caso {
        double valor;
        int decimales;
        double redondeado;
    };
    // Halves go away from zero on both sides: -1.25 is taken as 1.25, scaled to 12.5, rounded to
    // 13 and given its sign back as -1.3. A floor on the signed value would give -1.2. EXPECT_EQ
    // compares doubles with ==, so a tiny negative that ends as -0.0 still matches 0.0.
    const Caso casos[] = {{0.45, 1, 0.5},   {-0.45, 1, -0.5}, {2.675, 2, 2.68}, {1234.5678, 0, 1235.0},
                          {-1.25, 1, -1.3}, {1e-310, 1, 0.0}, {-4e-320, 2, 0.0}, {123456.785, 2, 123456.79}};
    // The same table runs under each locale, and `donde` names the locale in a failure message.
    const auto comprobar = [&](const char* donde) {
        for (const Caso& c : casos)
            EXPECT_EQ(Redondear(c.valor, c.decimales), c.redondeado) << donde << ": " << c.valor;
        // Infinity has to come through as infinity, even though the rounding passes through text.
        EXPECT_TRUE(std::isinf(Redondear(HUGE_VAL, 1)));
    };
    comprobar("C");
    // Again under a decimal comma, where this machine has such a locale.
    const std::string antes = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale returns null for a locale the machine lacks, so such names are skipped, and the
    // search stops at the first one that really uses a comma. With none installed, the test rests
    // on the first run alone. The old name was copied into a std::string because a later setlocale
    // call may overwrite the buffer it returned.
    for (const char* nombre : {"es_ES.UTF-8", "es_ES.utf8", "es_CO.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, nombre) && std::localeconv()->decimal_point[0] == ',') {
            comprobar(nombre);
            break;
        }
    // The locale belongs to the whole process, so it must be put back or later tests would run
    // under a comma. The checks above are EXPECT, not ASSERT, so a failure among them still
    // reaches this line.
    std::setlocale(LC_NUMERIC, antes.c_str());
}

// The whole numbers and the plain decimals skip the general conversions:
// each gives what the general one gives, bit for bit, at the edges of the
// shortcut and past them (nulls of the reader, signs, infinities).
TEST(FormatoInforme, LosAtajosDanLoQueLaConversionGeneral)
{
    // Comparing bytes tells -0.0 from 0.0, which == would take as equal. Any two NaNs count as
    // equal, since their bits may differ and NaN never equals itself.
    const auto iguales = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b); };
    const double nan = std::nan(""), inf = HUGE_VAL;
    // 999999999999999 is the largest whole number that 15 digits write out in full; 1e15 already
    // turns into exponent form, so both sides of that edge are tried with both signs. Zero is the
    // one exception to the general conversion, which would write "-0" for -0.0.
    for (const double x : {1.0, -7.0, 999999999999999.0, -999999999999999.0, 1e15, -1e15, 9007199254740992.0,
                           123456789012345.0, 0.5, -32.5, 1e14 + 0.5, 1e-320, -0.0, 1e300, inf, -inf, nan})
        EXPECT_EQ(TextoNumero(x), x == 0.0 ? QStringLiteral("0") : QString::number(x, 'g', 15)) << x;

    // The rounding as it reads its 12-digit cut back.
    const auto general = [](double v, int d) {
        // This is the reference that Redondear is held to: scale, cut to 12 digits, add a half,
        // floor, unscale, restore the sign. For 0.45 at one decimal that is 4.5, then 5, then 0.5.
        // The cut removes the binary noise of the product, which could otherwise push a decimal
        // half to the wrong side.
        const double escala = std::pow(10.0, d);
        const double r = std::floor(QString::number(std::fabs(v) * escala, 'g', 12).toDouble() + 0.5) / escala;
        return v < 0 ? -r : r;
    };
    // A shortcut must also reproduce what the 12-digit cut loses: 1e12 + 1 at zero decimals has 13
    // digits, so the general way returns 1e12. With -1 decimals the scale is 0.1 and the rounding
    // is to tens, so 7 becomes 10.
    for (const int d : {-1, 0, 1, 2})
        for (const double x : {7.0, -7.0, 0.5, 7.25, 99999999999.9, 999999999999.0, 1e12, 1e12 + 1, -1e11, 0.45,
                               2.675, 0.1, -0.0, 1e-310, 4503599627370497.0, inf, -inf, nan})
            EXPECT_TRUE(iguales(Redondear(x, d), general(x, d))) << x << " a " << d;

    for (const char* t : {"", "-", "0", "-0", "00", "007.50", "12.5", "-99.99", "0.1", ".5", "5.", "-.5", "+5", "1e3",
                          " 5", "5 ", "1,5", "1.2.3", "12a", "inf", "nan", "123456789012345", "-123456789012345",
                          "1234567890123456", "999999999999999.9", "0.000000000000000000001",
                          "0.00000000000000000000001", "0000000000000000000000001", "99999999999999999999999",
                          "\u0663"}) {
        const QString texto = QString::fromUtf8(t);
        // Both flags start as true, so a refusal that forgets to clear its flag shows up as a
        // difference.
        bool ok = true, okGeneral = true;
        const double v = LeerCifra(texto, &ok), g = texto.toDouble(&okGeneral);
        EXPECT_EQ(ok, okGeneral) << t;
        // The bitwise comparison matters for "-0", whose sign would be lost under ==.
        EXPECT_TRUE(iguales(v, g)) << t << ": " << v << " y " << g;
    }
}

// The counts and rates of the report tables: a whole count has no point, a
// zero is "0", a fraction keeps its leading zero, thousands keep their form.
TEST(FormatoInforme, CuentasYFraccionesDeLasTablas)
{
    struct Caso {
        const char* patron;
        double valor;
        const char* texto;
    };
    // A "#" after the point is dropped when it would be a trailing zero, while a "0" always
    // prints: 3 is "3" under "#.#" but "3.00" under "#.00". The sign goes when the rounded value
    // is zero (-0.04 gives "0"), and "###,###" is the pattern here that writes zero as empty text.
    const Caso casos[] = {
        {"#.", 9, "9"},
        {"#.", 0, "0"},
        {"#.", 0.4, "0"},
        {"#.", 0.5, "1"},
        {"#.", 1234, "1234"},
        {"#.", -3, "-3"},
        {"##.", 9, "9"},
        {"##.", 0, "0"},
        {"#.#", 0.46, "0.5"},
        {"#.#", 7, "7"},
        {"#.#", 7.04, "7"},
        {"#.#", 0, "0"},
        {"#.#", -0.5, "-0.5"},
        {"#.#", -0.04, "0"},
        {"#.##", 0.46, "0.46"},
        {"#.##", 0.5, "0.5"},
        {"#.##", 12.345, "12.35"},
        {"#.00", 0.5, "0.50"},
        {"#.00", 3, "3.00"},
        {"###,###", 0, ""},
        {"###,###", 1234, "1,234"},
        {"###,###", 1234567, "1,234,567"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PatronNumerico(c.valor, QString::fromLatin1(c.patron)), QString::fromUtf8(c.texto))
            << c.patron << " " << c.valor;
    // The tables' "#.", "#.#" and "#.##" are the same patterns.
    EXPECT_EQ(Patron(9, 0), QStringLiteral("9"));
    EXPECT_EQ(Patron(0, 0), QStringLiteral("0"));
    EXPECT_EQ(Patron(0.46, 2), QStringLiteral("0.46"));
    EXPECT_EQ(Patron(QVariant(), 1), QString());
}

// Periods count backwards, with 0 the latest. Period i ends i lengths before the final date and
// starts one day after the date i + 1 lengths before it, so neighbours meet without gap or
// overlap. From 30 April, period 2 ends on 29 February (the 30th clamped to the month) and starts
// on 31 January, the day after 30 January.
TEST(EstadoInforme, LosPeriodosSeMuevenDesdeLaFechaFinal)
{
    ParametrosInforme e;
    e.FechaFinalInforme = QDate(2024, 4, 30);
    e.UnidadPeriodo = QStringLiteral("m");
    e.Periodicidad = 1;
    e.NumeroPeriodos = 3;
    EXPECT_EQ(e.InicioPeriodo(2), QDate(2024, 1, 31));
    EXPECT_EQ(e.FinPeriodo(2), QDate(2024, 2, 29));
    EXPECT_EQ(e.InicioPeriodo(1), QDate(2024, 3, 1));
    EXPECT_EQ(e.FinPeriodo(1), QDate(2024, 3, 30));
    EXPECT_EQ(e.InicioInforme(), QDate(2024, 1, 31));
    // From a 31st, the clamp gives whole calendar months: 31 December less one month is 30
    // November, and less two is 31 October, whose next day is 1 November.
    e.FechaFinalInforme = QDate(2024, 12, 31);
    e.NumeroPeriodos = 12;
    EXPECT_EQ(e.InicioPeriodo(1), QDate(2024, 11, 1));
    EXPECT_EQ(e.FinPeriodo(1), QDate(2024, 11, 30));
    EXPECT_EQ(e.InicioInforme(), QDate(2024, 1, 1));
    // "ww" counts weeks: two weeks before 31 December is the 17th, so the latest period starts on
    // the 18th.
    e.UnidadPeriodo = QStringLiteral("ww");
    e.Periodicidad = 2;
    EXPECT_EQ(e.InicioPeriodo(0), QDate(2024, 12, 18));
    // No 16-bit limit on periods × length.
    e.UnidadPeriodo = QStringLiteral("d");
    // 12 periods of 4,000 days make 48,000, well past 32,767, and the dates still come out. The
    // page header, unlike these methods, does report an overflow for such a span.
    e.Periodicidad = 4000;
    e.NumeroPeriodos = 12;
    EXPECT_EQ(e.InicioInforme(), QDate(2024, 12, 31).addDays(-48000 + 1));
}

class MedianasTest : public informes::FincaInformes {};

// A large flock gathers more than 65,534 values of one indicator (the milk
// recordings of a year): their median is taken like any other, with no
// overflow of a 16-bit half count.
TEST(Medianas, MasDe65534Valores)
{
    // The values run from 70001 down to 1. The middle one sits at index 35000, which a signed
    // 16-bit number cannot hold, and its value is 35001.
    std::vector<double> v(70001);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = double(v.size() - i);
    EXPECT_EQ(Medianas::Mediana(v), 35001.0);
}

TEST_F(MedianasTest, EnMemoriaEnSqlYEnLasTablasDanLoMismo)
{
    auto c = finca->conexion();
    c->execute(QStringLiteral("CREATE TEMP TABLE v (g INTEGER, x REAL)"));
    // The groups cover odd and even counts, a single value, repeats and unsorted negatives. An
    // even count takes the mean of the two middle values, so {1, 2, 3, 100} gives 2.5 whatever the
    // size of the largest.
    const std::vector<std::vector<double>> grupos{{1, 2, 9}, {1, 2, 3, 100}, {3, 5}, {7}, {-4, -1, -2}, {2, 2, 2, 2}};
    const double esperadas[] = {2, 2.5, 4, 7, -2, 2};
    Medianas::CrearTemporales(*c);
    for (size_t g = 0; g < grupos.size(); ++g) {
        // The work table holds one group at a time and must be emptied before the next, or its
        // median would mix groups. Table v keeps them all, told apart by g, for the SQL aggregate
        // further down.
        Medianas::BorrarTemporal(*c);
        for (double x : grupos[g]) {
            c->execute(QStringLiteral("INSERT INTO v VALUES (?, ?)"), {int(g), x});
            Medianas::IngresarDatoMediana(*c, x);
        }
        EXPECT_EQ(Medianas::Mediana(grupos[g]), esperadas[g]);
        EXPECT_EQ(Medianas::MedianaTemporal(*c), esperadas[g]);
    }
    // The group number read from each row picks its expected median. The row count is checked
    // afterwards because a query without rows would skip the loop and pass.
    db::Statement st = c->prepare(QStringLiteral("SELECT g, MEDIANA(x) FROM v GROUP BY g ORDER BY g"));
    size_t n = 0;
    for (; st.next(); ++n)
        EXPECT_EQ(st.value(1).toDouble(), esperadas[st.value(0).toInt()]) << n;
    EXPECT_EQ(n, grupos.size());
    // With nothing to take a median of, the answer is 0 and not null: an empty vector, a query
    // over no rows, and a lone NULL, which does not count as a value.
    EXPECT_EQ(Medianas::Mediana({}), 0.0);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT MEDIANA(x) FROM v WHERE g < 0")).toDouble(), 0.0);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT MEDIANA(NULL)")).toDouble(), 0.0);
}

TEST(ContadoresDias, CuentanElFinMenosElInicio)
{
    using namespace ContadoresDias;
    // `nada` is a null QDate and stands for a date that has not happened, so it sets no limit.
    const QDate ini(2024, 1, 1), fin(2024, 1, 31), nada;
    // The count runs from the latest of the interval's start, the third and the fifth argument, to
    // the earlier of the interval's end and the fourth. From 11 to 31 January is 20 days, since
    // the first day is not counted, and an end on or before the start gives 0, never a negative.
    EXPECT_EQ(NumeroDiasVaca(ini, fin, QDate(2020, 1, 1), nada, QDate(2022, 1, 1)), 30);
    EXPECT_EQ(NumeroDiasVaca(ini, fin, QDate(2020, 1, 1), nada, QDate(2024, 1, 11)), 20);
    EXPECT_EQ(NumeroDiasVaca(ini, fin, QDate(2020, 1, 1), nada, QDate(2024, 1, 31)), 0);
    EXPECT_EQ(NumeroDiasVaca(ini, fin, QDate(2020, 1, 1), QDate(2024, 1, 21), QDate(2022, 1, 1)), 20);
    EXPECT_EQ(NumeroDiasVaca(ini, fin, QDate(2020, 1, 1), QDate(2023, 12, 31), QDate(2022, 1, 1)), 0);
    EXPECT_EQ(NumeroDiasVaca(ini, fin, QDate(2024, 1, 31), nada, QDate(2022, 1, 1)), 0);
    // Here the sixth argument closes the count as well: a date before the interval leaves 0 days,
    // and 21 January leaves 20.
    EXPECT_EQ(NumeroDiasNovilla(ini, fin, QDate(2020, 1, 1), nada, QDate(2024, 1, 11), nada), 20);
    EXPECT_EQ(NumeroDiasNovilla(ini, fin, QDate(2020, 1, 1), nada, QDate(2023, 1, 1), QDate(2023, 6, 1)), 0);
    EXPECT_EQ(NumeroDiasNovilla(ini, fin, QDate(2020, 1, 1), nada, QDate(2024, 1, 31), nada), 0);
    EXPECT_EQ(NumeroDiasNovilla(ini, fin, QDate(2020, 1, 1), nada, QDate(2023, 1, 1), QDate(2024, 1, 21)), 20);
    // In this counter the interval comes last, not first. All the arguments are dates, so the
    // compiler would not notice a swapped order.
    EXPECT_EQ(NumeroDiasAnimalCategoria(QDate(2020, 1, 1), nada, QDate(2020, 1, 1), nada, ini, fin), 30);
    EXPECT_EQ(NumeroDiasAnimalCategoria(QDate(2020, 1, 1), QDate(2023, 5, 1), QDate(2023, 6, 1), nada, ini, fin), 0);
    // A category that begins on the very day the second argument ends the stay counts 0 days.
    EXPECT_EQ(NumeroDiasAnimalCategoria(QDate(2020, 1, 1), QDate(2024, 1, 10), QDate(2024, 1, 10), nada, ini, fin), 0);
}

class EdadesCategoriasTest : public informes::FincaInformes {};

// A null maximum goes to the handler under the loader's own name: "go on"
// reads the next category, "leave" ends the load with what it has read.
TEST_F(EdadesCategoriasTest, UnMaximoNuloVaAlManejadorYSuRespuestaSeObedece)
{
    // Category 3 holds the null, and category 5 gets a known value, 7, so that reading on after
    // the null can be told from stopping there.
    finca->ejecutar(QStringLiteral("UPDATE Categorias SET Maxima = NULL WHERE IDCategoria = 3"));
    finca->ejecutar(QStringLiteral("UPDATE Categorias SET Maxima = 7 WHERE IDCategoria = 5"));
    struct Caso {
        int respuesta;
        int crecimientoII;  // category 5, read after the null
    };
    for (const Caso& c : {Caso{Dialogos::vbIgnore, 7}, Caso{Dialogos::vbAbort, -1}}) {
        // A new handler for each answer starts with an empty list of notices, so the exact
        // comparison below covers one load only.
        informes::ManejadorEscuchado manejador;
        manejador.responder(c.respuesta);
        ParametrosInforme e;
        // -1 marks a field the load never wrote: category 3's field keeps it with either answer,
        // and category 5's keeps it only when the load is aborted.
        e.EdadCrecimientoIHembra = -1;
        e.EdadCrecimientoIIHembra = -1;
        ContadoresDias::CargarEdadesCategorias(*finca->conexion(), e);
        EXPECT_EQ(manejador.avisos, QStringList{QStringLiteral("94 CargarEdadesCategorias")}) << c.respuesta;
        EXPECT_EQ(e.EdadCrecimientoIHembra, -1) << c.respuesta;
        EXPECT_EQ(e.EdadCrecimientoIIHembra, c.crecimientoII) << c.respuesta;
        EXPECT_EQ(e.EdadLactanteHembra, 3) << c.respuesta;
    }
    // Without its table the load fails at the query itself, not at a value. Only the procedure
    // name is checked, not the error number in front of it.
    finca->ejecutar(QStringLiteral("DROP TABLE Categorias"));
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbAbort);
    ParametrosInforme e;
    ContadoresDias::CargarEdadesCategorias(*finca->conexion(), e);
    // This has to be an ASSERT, because the next line indexes the first notice.
    ASSERT_EQ(manejador.avisos.size(), 1);
    EXPECT_TRUE(manejador.avisos[0].endsWith(QStringLiteral(" CargarEdadesCategorias"))) << manejador.avisos[0].toStdString();
}

class CabeceraTest : public informes::FincaInformes {
protected:
    // The header is built afresh from the current state and database on each call, so a test can
    // change either and call again. Its lines are joined into one text for searching.
    QString cabecera(int tipo = 1) { return basInformes::Cabecera(*finca->conexion(), estado(), tipo).join(u'\n'); }
};

TEST_F(CabeceraTest, ElLogoYElTextoSegunVerEncabezados)
{
    // The path has an apostrophe because the src attribute is in single quotes: unescaped, it
    // would end the attribute early. The title's angle brackets check the same for text.
    parametro(QStringLiteral("Imagen"), QStringLiteral("res/logo's.png"));
    parametro(QStringLiteral("TextoTitulo"), QStringLiteral("Hato <Norte>"));
    struct Caso {
        const char* ver;  // nullptr: no row
        bool imagen, texto;
    };
    // "0" shows neither, "1" the text, "2" the logo and "3" both. Anything else, including a
    // missing row, shows both. The value is compared untrimmed: " 2" is not "2", so the text
    // appears too.
    for (const Caso& c : {Caso{"0", false, false}, Caso{"1", false, true}, Caso{"2", true, false}, Caso{"3", true, true},
                          Caso{nullptr, true, true}, Caso{" 2", true, true}, Caso{"1 ", true, true}}) {
        // The row from the previous turn is still there, so the case without a row has to remove
        // it.
        if (c.ver)
            parametro(QStringLiteral("verEncabezados"), QString::fromUtf8(c.ver));
        else
            sinParametro(QStringLiteral("verEncabezados"));
        const QString h = cabecera();
        EXPECT_EQ(h.contains(QStringLiteral("<img src='res/logo&#39;s.png'>")),
                  c.imagen)
            << (c.ver ? c.ver : "sin fila");
        EXPECT_EQ(h.contains(QStringLiteral("<h3>Hato &lt;Norte&gt;</h3>")), c.texto) << (c.ver ? c.ver : "sin fila");
    }
}

TEST_F(CabeceraTest, GranjaTituloYPeriodo)
{
    // A farm name has three outcomes: no row leaves the heading empty, a row with a null gives the
    // "Sin Nombre" text, and a value is written escaped.
    finca->ejecutar(QStringLiteral("DELETE FROM DatosFinca WHERE Control IN ('txtNomFinca', 'txtNomProp0')"));
    EXPECT_TRUE(cabecera().contains(QStringLiteral("<H1>Granja: </H1>")));
    finca->ejecutar(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtNomFinca', NULL), ('txtNomProp0', NULL)"));
    EXPECT_TRUE(cabecera().contains(QStringLiteral("<H1>Granja: Sin Nombre</H1>")));
    EXPECT_TRUE(cabecera().contains(QStringLiteral("<P>No especificado</P>")));
    finca->ejecutar(QStringLiteral("UPDATE DatosFinca SET Valor = 'El <Roble> & Hijos' WHERE Control = 'txtNomFinca'"));
    EXPECT_TRUE(cabecera().contains(QStringLiteral("<H1>Granja: El &lt;Roble&gt; &amp; Hijos</H1>")));

    EXPECT_TRUE(cabecera().contains(QStringLiteral("<H1>Sin Titulo</H1>")));
    estado().TituloInforme = QStringLiteral("   ");
    EXPECT_TRUE(cabecera().contains(QStringLiteral("<H1>Sin Titulo</H1>")));
    // Blanks only: a tab or a no-break space is a title.
    for (const QString& t : {QStringLiteral("\t"), QStringLiteral(" \u00A0 ")}) {
        estado().TituloInforme = t;
        EXPECT_TRUE(cabecera().contains(QStringLiteral("<H1>") + t + QStringLiteral("</H1>"))) << t.toStdString();
    }
    // The title keeps its leading blank and is escaped. The expected text stops before the
    // apostrophe, so its written form is not tied down here.
    estado().TituloInforme = QStringLiteral(" <&'> ");
    EXPECT_TRUE(cabecera().contains(QStringLiteral("<H1> &lt;&amp;")));

    // The report type decides the period cell. Type 1 derives the start from the periods: twelve
    // months before 31 March 2024, plus a day, is 1 April 2023. Type 5 takes FechaInicialInforme
    // instead, and type 10 shows the final date alone.
    periodo(QDate(2024, 3, 31), 12);
    estado().FechaInicialInforme = QDate(2023, 6, 15);
    const QString hoy = QStringLiteral("<TD width='50%' align='right'>01-may-2024</TD>");
    EXPECT_EQ(cabecera().count(hoy), 2);
    EXPECT_TRUE(cabecera(1).contains(QStringLiteral(">01-abr-2023 a 31-mar-2024<")));
    EXPECT_TRUE(cabecera(5).contains(QStringLiteral(">15-jun-2023 a 31-mar-2024<")));
    EXPECT_TRUE(cabecera(10).contains(QStringLiteral("<TD width='50%' align='right'>31-mar-2024</TD>")));
    EXPECT_TRUE(cabecera().contains(QStringLiteral("charset=utf-8")));
}

// A failed read of the farm names is the dispatcher's step 4: gone on from,
// the page has empty names; left, the page stops where it was, after its
// head, and is still written for the window.
TEST_F(CabeceraTest, ElFalloDeLosDatosDeLaGranjaEsElPasoCuatro)
{
    periodo(QDate(2024, 3, 31), 2);
    finca->ejecutar(QStringLiteral("DROP TABLE DatosFinca"));
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    for (const int respuesta : {Dialogos::vbIgnore, Dialogos::vbAbort}) {
        // The log and the page are cleared on each turn, so that neither the step nor the text
        // read below can come from the previous answer.
        finca->ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        QFile::remove(ruta);
        informes::ManejadorEscuchado manejador;
        manejador.responder(respuesta);
        // The result is true even when the user aborts, because the shortened page was still
        // written.
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 4, 1, ruta)) << respuesta;
        // The scripted answers must all have been used, which shows that the question was really
        // asked.
        EXPECT_TRUE(manejador.dialogos.colasVacias());
        ASSERT_EQ(manejador.avisos.size(), 1) << respuesta;
        EXPECT_TRUE(manejador.avisos[0].endsWith(QStringLiteral(" GenerarReporte")));
        EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Paso FROM RegistroErrores WHERE Procedimiento = 'GenerarReporte'"))
                      .toInt(),
                  4);
        const QString pagina = informes::leerPagina(ruta);
        if (respuesta == Dialogos::vbIgnore) {
            EXPECT_TRUE(pagina.contains(QStringLiteral("<H1>Granja: </H1>")));
            EXPECT_TRUE(pagina.endsWith(QStringLiteral("</BODY>\r\n</HTML>\r\n")));
        } else {
            EXPECT_TRUE(pagina.endsWith(QStringLiteral("type='text/css'>\r\n</HEAD>\r\n"))) << pagina.right(80).toStdString();
            EXPECT_FALSE(pagina.contains(QStringLiteral("<BODY>")));
        }
    }
}

// Twelve periods of 3,000 days pass the 16-bit span: the period's line is
// an overflow at step 4; gone on from, the row keeps its heading alone and
// the report goes on; left, the page ends at that heading. 2,730 days fit
// and ask nothing.
TEST_F(CabeceraTest, UnPeriodoDeMasDe32767UnidadesDesbordaEnElPasoCuatro)
{
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    const QString rotulo = QStringLiteral("<TH  width='50%' align='right'>Fecha de período :</TH>");
    // Twelve times 3,000 is 36,000, past 32,767, while twelve times 2,730 is 32,760 and just fits.
    // The last case queues no answer, so its 0 goes unused.
    const struct {
        int periodicidad, respuesta;
        bool pregunta, hecho;
    } casos[] = {{3000, Dialogos::vbIgnore, true, true}, {3000, Dialogos::vbAbort, true, false},
                 {2730, 0, false, true}};
    // `hecho`: the page goes on past the dates table.
    for (const auto& c : casos) {
        periodo(QDate(2024, 3, 31), 12, QStringLiteral("d"), c.periodicidad);
        finca->ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        QFile::remove(ruta);
        informes::ManejadorEscuchado manejador;
        if (c.pregunta)
            manejador.responder(c.respuesta);
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 4, 1, ruta)) << c.respuesta;
        EXPECT_TRUE(manejador.dialogos.colasVacias());
        EXPECT_EQ(manejador.avisos, c.pregunta ? QStringList{QStringLiteral("6 GenerarReporte")} : QStringList())
            << c.periodicidad;
        if (c.pregunta) {
            EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Paso FROM RegistroErrores WHERE Procedimiento = 'GenerarReporte'"))
                          .toInt(),
                      4);
        }
        const QString pagina = informes::leerPagina(ruta);
        // After an abort nothing follows the heading, so the checks on the rest of the row do not
        // apply.
        if (!c.hecho) {
            EXPECT_TRUE(pagina.endsWith(rotulo + QStringLiteral("\r\n"))) << pagina.right(80).toStdString();
            continue;
        }
        // The heading followed directly by the end of the row means that the date cell was left
        // out; when the span fits, the cell with the range stands between them.
        EXPECT_EQ(pagina.contains(rotulo + QStringLiteral("\r\n</TR>")), c.pregunta) << c.periodicidad;
        EXPECT_EQ(pagina.contains(QStringLiteral(" a 31-mar-2024</TD>")), !c.pregunta) << c.periodicidad;
    }
}

TEST_F(CabeceraTest, UnInformeSinComputadorLoDiceYUnParFueraDeLaTablaQuedaVacio)
{
    periodo(QDate(2024, 3, 31), 2);
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    // Both reports go to the same path, so the file is read again on each call.
    auto leer = [&] {
        QFile f(ruta);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    };
    // A report that is not available still yields a page and a true result; the page itself
    // carries the notice. Disponible is how a caller can ask beforehand.
    ASSERT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 8, 1, ruta));
    EXPECT_TRUE(leer().contains(basInformes::kNoDisponible));
    ASSERT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 4, 1, ruta));
    EXPECT_FALSE(leer().contains(basInformes::kNoDisponible));
    // The page for pair (4, 1) closes right after a table and has no notice, so it is complete but
    // without report content of its own.
    EXPECT_TRUE(leer().endsWith(QStringLiteral("</TABLE>\r\n</BODY>\r\n</HTML>\r\n")));
    EXPECT_FALSE(basInformes::Disponible(8, 1));
    EXPECT_TRUE(basInformes::Disponible(1, 1));
}

}  // namespace

namespace {

TEST_F(CabeceraTest, UnaPaginaQueNoSePuedeEscribirSeAvisaYNoSeDaPorHecha)
{
    Dialogos::ScriptedDialogService dialogos;
    // `instalado` holds a pointer to `dialogos` and is declared after it, so it is destroyed first
    // and never outlives the service.
    Dialogos::ServicioInstalado instalado(&dialogos);
    QStringList procedimientos;
    // The observer captures the local list by reference, so it has to be removed before this test
    // returns.
    ControlErrores::setObservador([&](long, const QString& p, const QString&) { procedimientos << p; });
    periodo(QDate(2024, 3, 31), 2);
    // The parent folders are not created, so the file cannot be opened for writing.
    const QString ruta = testenv::newTempDir() + QStringLiteral("/no/existe/Reporte.htm");
    EXPECT_FALSE(basInformes::GenerarReporte(finca->conexion(), estado(), 1, 1, ruta));
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(procedimientos, QStringList{QStringLiteral("GenerarReporte")});
    // One failure gives one recorded error and one message to the user, not a message for each
    // line that could not be written.
    EXPECT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_FALSE(QFile::exists(ruta));
}

}  // namespace
