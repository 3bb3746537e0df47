/*
 * Checks the helpers of basDatos and basFunciones: cleaning up text, splitting chip codes, sorting
 * part of an array, reading and checking dates, small numeric functions, folders, paths and
 * trimming. Most suites are tables that pair an input with its expected result, and the lambda
 * given to INSTANTIATE_TEST_SUITE_P turns the first field of each row into the test's name. Some
 * tests replace state that the tested functions reach by themselves: the clock is pinned through
 * Reloj, and a scripted dialog service is installed that gives queued answers and records the
 * messages. That state has to be given back before the next test runs.
 */
#include "QtPrinters.h"

#include "support/TestEnv.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basDatos.h"
#include "core/basFunciones.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// --- basDatos ------------------------------------------------------------------

struct CasoTexto {
    // Becomes the last part of the test's name, so it must be unique within its suite and hold
    // nothing but ASCII letters, digits and underscores.
    const char* nombre;
    QString entrada;
    QString salida;
};

// Empty on purpose: gtest ties TEST_P bodies and their tables to the fixture class, so suites that
// share CasoTexto still need a class each, or every body would run on every table.
class NombreFoto : public ::testing::TestWithParam<CasoTexto> {};
TEST_P(NombreFoto, ReplacesEveryForbiddenCharacter)
{
    EXPECT_EQ(basDatos::strNombreFoto(GetParam().entrada), GetParam().salida);
}
INSTANTIATE_TEST_SUITE_P(
    basDatos, NombreFoto,
    ::testing::Values(CasoTexto{"vacio", "", ""},
                      CasoTexto{"limpio", QString::fromUtf8("Ñandú 12-A"), QString::fromUtf8("Ñandú 12-A")},
                      CasoTexto{"todos", ":;<=>?[]\\/*\"'_|", "_______________"},
                      CasoTexto{"mezcla", "CO/12:Rosa*\"B\"", "CO_12_Rosa__B_"}),
    [](const auto& i) { return std::string(i.param.nombre); });

class CodigoChip : public ::testing::TestWithParam<CasoTexto> {};
TEST_P(CodigoChip, ShowsFifteenDigitsAsThreeAndTwelve)
{
    EXPECT_EQ(basDatos::FormatearCodigoChip(GetParam().entrada), GetParam().salida);
}
// What counts is fifteen characters once the CR LF pairs are taken out, not fifteen digits.
// Fourteen digits plus a lone CR make fifteen, so "cr_suelto_cuenta" is split after the third.
// "quince_con_blanco" is also fifteen long but already has its blank in fourth place, and a second
// one must not be added.
INSTANTIATE_TEST_SUITE_P(
    basDatos, CodigoChip,
    ::testing::Values(CasoTexto{"quince", "982000123456789", "982 000123456789"},
                      CasoTexto{"con_crlf", "982000123456789\r\n", "982 000123456789"},
                      CasoTexto{"crlf_en_medio", "98200\r\n0123456789", "982 000123456789"},
                      CasoTexto{"ya_formateado", "982 000123456789", "982 000123456789"},
                      CasoTexto{"quince_con_blanco", "982 00012345678", "982 00012345678"},
                      CasoTexto{"catorce", "98200012345678", "98200012345678"},
                      CasoTexto{"cr_suelto_cuenta", "98200012345678\r", "982 00012345678\r"},
                      CasoTexto{"vacio", "", ""}),
    [](const auto& i) { return std::string(i.param.nombre); });

// The check looks at the characters and not at the value: "1.2.3" and "." pass, so a true result
// does not promise that the text converts to a number. The empty text fails.
TEST(basDatos, valNumeroTakesOnlyDigitsAndPoints)
{
    for (const char* si : {"0", "123", "1.5", "1.2.3", ".", "007"})
        EXPECT_TRUE(basDatos::valNumero(si)) << si;
    for (const char* no : {"", "-1", "+1", "1,5", " 1", "1 ", "1e3", "x"})
        EXPECT_FALSE(basDatos::valNumero(no)) << no;
    EXPECT_FALSE(basDatos::valNumero(QString::fromUtf8("١٢")));  // digits of other scripts
}

TEST(basDatos, OrdenarArregloSortsOnlyTheCountedPositions)
{
    // The count is 4, so the trailing 0 stays last although it is the smallest value. A count of 0
    // changes nothing.
    std::vector<double> a = {5, 3, 9, 1, 0};
    basDatos::OrdenarArreglo(a, 4);
    EXPECT_EQ(a, (std::vector<double>{1, 3, 5, 9, 0}));
    basDatos::OrdenarArreglo(a, 0);
    EXPECT_EQ(a, (std::vector<double>{1, 3, 5, 9, 0}));
    // NaN compares false with everything, which breaks the ordering std::sort relies on, so it
    // needs its own rule: it goes after the numbers. It is checked with isnan because NaN is not
    // equal even to itself.
    std::vector<double> n = {2, std::numeric_limits<double>::quiet_NaN(), -1};
    basDatos::OrdenarArreglo(n, 3);
    EXPECT_EQ(n[0], -1);
    EXPECT_EQ(n[1], 2);
    EXPECT_TRUE(std::isnan(n[2]));
}

TEST(basDatos, OrdenarArregloBeyondTheArrayAsksTheHandler)
{
    Dialogos::ScriptedDialogService dialogos;
    // Declared after the service it points to, so it is destroyed first and the pointer does not
    // outlive the object.
    Dialogos::ServicioInstalado guard(&dialogos);
    std::vector<double> a = {3, 2, 1};
    // One answer is queued, and the first call uses it up. The second call finds the queue empty
    // and gets the default, yet it asks too, hence two messages at the end.
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    basDatos::OrdenarArreglo(a, 5);
    EXPECT_EQ(a, (std::vector<double>{3, 2, 1}));  // leave: untouched
    basDatos::OrdenarArreglo(a, 5);                 // default Ignore: sort what there is
    EXPECT_EQ(a, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(dialogos.mensajes().size(), 2u);
}

class NormalizarFecha : public ::testing::TestWithParam<CasoTexto> {};
TEST_P(NormalizarFecha, RewritesDatesAfter1980InTheShortForm)
{
    EXPECT_EQ(basDatos::NormalizarFechaTexto(GetParam().entrada), GetParam().salida);
}
// Numeric dates read as day, then month: 5/3/2024 is 5 March, the same day as 2024-03-05. Text
// that is no date comes back as it went in, not emptied.
INSTANTIATE_TEST_SUITE_P(basDatos, NormalizarFecha,
                         ::testing::Values(CasoTexto{"corta", "5/3/2024", "05/03/2024"},
                                           CasoTexto{"iso", "2024-03-05", "05/03/2024"},
                                           CasoTexto{"mes_nombre", "5-mar-2024", "05/03/2024"},
                                           CasoTexto{"anio_corto", "5/3/24", "05/03/2024"},
                                           CasoTexto{"justo_1980", "01/01/1980", "01/01/1980"},
                                           CasoTexto{"antes_1980", "31/12/1975", "31/12/1975"},
                                           CasoTexto{"no_fecha", "hola", "hola"},
                                           CasoTexto{"vacio", "", ""}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// --- basFunciones: dates ---------------------------------------------------------

struct CasoValidar {
    const char* nombre;
    QString texto;
    QString mensaje;
};

class ValidarFecha : public ::testing::TestWithParam<CasoValidar> {};
TEST_P(ValidarFecha, ComparesWithTheProgramsToday)
{
    // Pins today to 15 March 2024, 9:00, so that "ayer", "hoy" and "manana" keep their meaning
    // whatever day the tests run.
    Reloj::Fijar(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    EXPECT_EQ(basFunciones::ValidarFechaCompleta(GetParam().texto), GetParam().mensaje);
    // EXPECT_EQ lets the test go on after a failure, so this line is still reached. An ASSERT
    // above it would return early and leave the clock pinned for later tests.
    Reloj::Liberar();
}
// An empty message means accepted. The comparison is by day and not by moment: 23:00 is later than
// the pinned 9:00 and still passes. 31/04/2024 is refused and does not roll over to 1 May.
INSTANTIATE_TEST_SUITE_P(
    basFunciones, ValidarFecha,
    ::testing::Values(CasoValidar{"ayer", "14/03/2024", ""},
                      CasoValidar{"hoy", "15/03/2024", ""},
                      CasoValidar{"hoy_mas_tarde", "15/03/2024 23:00", ""},
                      CasoValidar{"manana", "16/03/2024", "La fecha no puede ser mayor a hoy."},
                      CasoValidar{"vacio", "", "El valor capturado no es una fecha."},
                      CasoValidar{"texto", "mañana", "El valor capturado no es una fecha."},
                      CasoValidar{"imposible", "31/04/2024", "El valor capturado no es una fecha."},
                      CasoValidar{"cifras_solas", "14032024", ""}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST(basFunciones, DevolverMesNamesTheTwelveMonthsOnly)
{
    const QStringList meses = {"Enero", "Febrero", "Marzo",   "Abril",   "Mayo",      "Junio",
                               "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    // Months count from 1 and the list from 0, hence m - 1. The neighbours 0 and 13 give an empty
    // text.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(basFunciones::DevolverMes(m), meses[m - 1]);
    EXPECT_EQ(basFunciones::DevolverMes(0), "");
    EXPECT_EQ(basFunciones::DevolverMes(13), "");
}

// --- basFunciones: numbers ---------------------------------------------------------

TEST(basFunciones, MinimoMaximoAndMedian)
{
    EXPECT_EQ(basFunciones::Minimo(2, 3), 2);
    EXPECT_EQ(basFunciones::Minimo(3, 3), 3);
    EXPECT_EQ(basFunciones::Maximo(-1, -2), -1);
    // An empty list gives 0, which a caller cannot tell from a real median of 0.
    EXPECT_EQ(basFunciones::fncMedianaCollection({}), 0.0);
    EXPECT_EQ(basFunciones::fncMedianaCollection({7}), 7.0);
    EXPECT_EQ(basFunciones::fncMedianaCollection({9, 1, 5}), 5.0);
    // An even count averages the two middle values after sorting: 1, 2, 3, 4 gives (2 + 3) / 2 =
    // 2.5.
    EXPECT_EQ(basFunciones::fncMedianaCollection({4, 1, 3, 2}), 2.5);
    EXPECT_EQ(basFunciones::ContarElementosArreglo(QStringList{}), 0);
    EXPECT_EQ(basFunciones::ContarElementosArreglo(std::vector<double>{1, 2}), 2);
    EXPECT_TRUE(basFunciones::ArregloTieneElementos({"Vaca", "Toro"}, "Toro"));
    EXPECT_FALSE(basFunciones::ArregloTieneElementos({"Vaca", "Toro"}, "toro"));
    EXPECT_FALSE(basFunciones::ArregloTieneElementos({}, ""));
}

struct CasoVisual {
    const char* nombre;
    QVariant valor;
    QString texto;
};

class ValorVisual : public ::testing::TestWithParam<CasoVisual> {};
TEST_P(ValorVisual, FormatsWithOneOrTwoDecimals)
{
    EXPECT_EQ(basFunciones::ObtenerValorVisual(GetParam().valor), GetParam().texto);
}
INSTANTIATE_TEST_SUITE_P(basFunciones, ValorVisual,
                         ::testing::Values(CasoVisual{"nulo", QVariant(), "0.0"},
                                           CasoVisual{"cero", 0, "0.0"},
                                           CasoVisual{"entero", 2, "2.0"},
                                           CasoVisual{"un_decimal", 2.5, "2.5"},
                                           CasoVisual{"dos_decimales", 2.25, "2.25"},
                                           CasoVisual{"redondeo_arriba", 2.346, "2.35"},
                                           CasoVisual{"redondeo_abajo", 2.344, "2.34"},
                                           CasoVisual{"a_entero", 1.999, "2.0"},
                                           CasoVisual{"sin_miles", 1234567.8, "1234567.8"},
                                           CasoVisual{"negativo", -3.456, "-3.46"},
                                           CasoVisual{"negativo_diminuto", -0.001, "0.0"},
                                           CasoVisual{"mitad_leida", 2.675, "2.68"},
                                           CasoVisual{"mitad_leida_negativa", -1.005, "-1.01"},
                                           CasoVisual{"texto_numerico", "12.5", "12.5"},
                                           CasoVisual{"texto_no_numerico", "abc", ""}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// --- basFunciones: files ---------------------------------------------------------

TEST(basFunciones, CrearFolderSiNoExisteMakesTheWholePathOnce)
{
    const QString base = testenv::newTempDir();
    const QString ruta = base + "/Fotos/2024/marzo";
    EXPECT_TRUE(basFunciones::CrearFolderSiNoExiste(ruta));
    EXPECT_TRUE(QDir(ruta).exists());
    // A folder that already exists counts as success, so callers need not check first.
    EXPECT_TRUE(basFunciones::CrearFolderSiNoExiste(ruta));

    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado guard(&dialogos);
    // A plain file stands in the way, first as the path itself and then as a parent of it. Each
    // refusal shows one message, so the scripted service must be installed before these calls.
    QFile f(base + "/archivo");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(basFunciones::CrearFolderSiNoExiste(base + "/archivo"));
    EXPECT_FALSE(basFunciones::CrearFolderSiNoExiste(base + "/archivo/dentro"));
    EXPECT_EQ(dialogos.mensajes().size(), 2u);
}

// The result runs up to and including the last "/". A path that ends in one therefore comes back
// whole, and feeding the result back in climbs no further.
TEST(basFunciones, ObtenerNivelAnteriorRutaKeepsTheLastSeparator)
{
    EXPECT_EQ(basFunciones::ObtenerNivelAnteriorRuta("/home/ana/.local/share/veskarol"), "/home/ana/.local/share/");
    EXPECT_EQ(basFunciones::ObtenerNivelAnteriorRuta("/home/ana/"), "/home/ana/");
    EXPECT_EQ(basFunciones::ObtenerNivelAnteriorRuta("/raiz"), "/");
    EXPECT_EQ(basFunciones::ObtenerNivelAnteriorRuta("veskarol"), "");
    EXPECT_EQ(basFunciones::ObtenerNivelAnteriorRuta(""), "");
}

// Trim and RTrim take blanks only: a tab, a line end or a no-break space
// stays part of the text.
TEST(basFunciones, TrimQuitaSoloLosBlancos)
{
    // QString::trimmed would also cut the tab and the no-break space, so it cannot stand in for
    // these functions. The blank inside " a b " stays in both results.
    const struct {
        const char* texto;
        const char* trim;
        const char* rtrim;
    } casos[] = {{"  Lola  ", "Lola", "  Lola"}, {"Feria\t", "Feria\t", "Feria\t"},
                 {"Lola\u00a0 ", "Lola\u00a0", "Lola\u00a0"}, {"   ", "", ""}, {"", "", ""}, {" a b ", "a b", " a b"}};
    for (const auto& c : casos) {
        const QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(basFunciones::Trim(t), QString::fromUtf8(c.trim)) << c.texto;
        EXPECT_EQ(basFunciones::RTrim(t), QString::fromUtf8(c.rtrim)) << c.texto;
    }
}
