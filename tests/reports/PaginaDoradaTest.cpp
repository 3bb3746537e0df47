// The golden-page comparison the report and listing tests share: it fails on
// any byte that differs and says where.

#include "support/PaginaDorada.h"
#include "support/TestEnv.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The file is opened without text mode, so the line endings of a case reach the disk as given.
// QFile closes it when f goes out of scope, so the bytes are written out before the caller
// compares.
QString guardar(const QByteArray& contenido)
{
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Dorada.htm");
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
    return ruta;
}

TEST(PaginaDorada, FallaEnElPrimerByteDistintoYMuestraSuLinea)
{
    // Both variables come from the environment of the run; left set, regeneration could write the
    // page and succeed where a difference is expected.
    qunsetenv("VESKAROL_REGENERAR_GOLDEN");
    qunsetenv("VESKAROL_GOLDEN_ESCRIBIR");
    struct Caso {
        const char* nombre;
        QByteArray guardada;
        QByteArray producida;
        const char* mensaje;   // null: equal
    };
    // Lines are cut at "\n" alone, so "<P>a</P>\n" counts as two, the second empty. A "\r" stays
    // in its line and is shown as "\\r", which tells apart two lines that would print the same.
    const Caso casos[] = {
        {"igual", "<P>a</P>\r\n<P>b</P>\r\n", "<P>a</P>\r\n<P>b</P>\r\n", nullptr},
        {"segunda línea", "<P>a</P>\n<P>b</P>\n<P>c</P>", "<P>a</P>\n<P>B</P>\n<P>c</P>",
         "línea 2 (de 3 guardadas, 3 producidas)\n  guardada:  \"<P>b</P>\"\n  producida: \"<P>B</P>\""},
        {"solo el retorno", "<P>a</P>\r\n", "<P>a</P>\n",
         "línea 1 (de 2 guardadas, 2 producidas)\n  guardada:  \"<P>a</P>\\r\"\n  producida: \"<P>a</P>\""},
        {"más larga", "<P>a</P>\n", "<P>a</P>\n<P>b</P>",
         "línea 2 (de 2 guardadas, 2 producidas)\n  guardada:  \"\"\n  producida: \"<P>b</P>\""},
        {"más corta", "<P>a</P>\n<P>b</P>", "<P>a</P>",
         "línea 2 (de 2 guardadas, 1 producidas)\n  guardada:  \"<P>b</P>\"\n  producida: (fin del archivo)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = guardar(c.guardada);
        const ::testing::AssertionResult r = paginadorada::Comparar(ruta, c.producida);
        EXPECT_EQ(bool(r), c.mensaje == nullptr);
        if (c.mensaje) {
            EXPECT_NE(std::string(r.message()).find(ruta.toStdString()), std::string::npos) << r.message();
            EXPECT_NE(std::string(r.message()).find(c.mensaje), std::string::npos) << r.message();
        }
    }
}

TEST(PaginaDorada, SinArchivoFallaYConLaVariableLoEscribe)
{
    qunsetenv("VESKAROL_GOLDEN_ESCRIBIR");
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Nueva.htm");
    // With no stored page the comparison must fail, or a new golden test would pass without
    // checking anything.
    EXPECT_FALSE(paginadorada::Comparar(ruta, QStringLiteral("<P>ñ</P>")));

    qputenv("VESKAROL_REGENERAR_GOLDEN", "1");
    EXPECT_TRUE(paginadorada::Comparar(ruta, QStringLiteral("<P>ñ</P>")));
    // Cleared before the last comparison, so that one reads the file just written instead of
    // writing it again.
    qunsetenv("VESKAROL_REGENERAR_GOLDEN");
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The page is stored as UTF-8 without a byte order mark: ñ takes the two bytes C3 B1.
    EXPECT_EQ(f.readAll(), QByteArray("<P>\xc3\xb1</P>"));
    EXPECT_TRUE(paginadorada::Comparar(ruta, QStringLiteral("<P>ñ</P>")));
}

}  // namespace
