#include "support/FincaPrueba.h"

#include "shell/PaginaInicio.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace PaginaInicio;

namespace {

void escribir(const QString& ruta, const QDateTime& cuando)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
    f.flush();
    ASSERT_TRUE(f.setFileTime(cuando, QFileDevice::FileModificationTime));
}

TEST(PaginaInicio, PatronEscapaElNombre)
{
    EXPECT_EQ(REGEXP_ARCHIVOS_DASHBOARD(false, QStringLiteral("Norte")), QString());
    EXPECT_EQ(REGEXP_ARCHIVOS_DASHBOARD(true, QStringLiteral("  Norte ")), QStringLiteral("^Norte_\\d{8}_\\d{6}\\.htm$"));
    const QString patron = REGEXP_ARCHIVOS_DASHBOARD(true, QStringLiteral("Granja (Norte) A+B"));
    EXPECT_TRUE(QRegularExpression(patron).match(QStringLiteral("Granja (Norte) A+B_20240101_101010.htm")).hasMatch());
}

TEST(PaginaInicio, EligeElMasRecienteQueCoincide)
{
    const QString carpeta = testenv::newTempDir();
    const QDateTime t(QDate(2024, 5, 1), QTime(8, 0));
    escribir(carpeta + QStringLiteral("/Norte_20240101_000000.htm"), t.addDays(2));  // older name, newer file
    escribir(carpeta + QStringLiteral("/Norte_20240301_000000.htm"), t.addDays(1));
    escribir(carpeta + QStringLiteral("/norte_20240401_000000.htm"), t.addDays(5));  // case differs
    escribir(carpeta + QStringLiteral("/Norte_20240401_000000.html"), t.addDays(5)); // .html
    escribir(carpeta + QStringLiteral("/Sur_20240401_000000.htm"), t.addDays(4));    // another farm

    const QString patron = REGEXP_ARCHIVOS_DASHBOARD(true, QStringLiteral("Norte"));
    EXPECT_EQ(ObtenerArchivoMasRecienteEnFolder(carpeta, patron).fileName(), QStringLiteral("Norte_20240101_000000.htm"));
    // No farm open: any file, the newest wins.
    const QString cualquiera = ObtenerArchivoMasRecienteEnFolder(carpeta, QString()).fileName();
    EXPECT_TRUE(cualquiera == QStringLiteral("norte_20240401_000000.htm")
                || cualquiera == QStringLiteral("Norte_20240401_000000.html"));
    EXPECT_FALSE(ObtenerArchivoMasRecienteEnFolder(carpeta, REGEXP_ARCHIVOS_DASHBOARD(true, QStringLiteral("Este")))
                     .exists());
}

TEST(PaginaInicio, SinTablerosMuestraLosIndicadores)
{
    QDir(carpetaDashBoards()).removeRecursively();
    const QString direccion = ObtenerArchivoInicio(QStringLiteral("^Nadie_\\d{8}_\\d{6}\\.htm$"));
    EXPECT_EQ(direccion, QStringLiteral("file://") + paginaIndicadores());
    EXPECT_TRUE(QDir(carpetaDashBoards()).exists());
    QFile f(paginaIndicadores());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Veskarol"));
}

}  // namespace
