/*
 * Exercises TableroGuardado::Renombrar on real files in temporary folders. A saved page and its
 * companion "_files" folder are renamed together after the farm and the moment of saving, and the
 * references inside the page are rewritten to match. The tests cover the normal result, a page
 * without its folder, and a rename that the file system refuses, where scripted answers to the
 * error handler decide how far the routine goes.
 */
#include "indicators/TableroGuardado.h"

#include "support/TestEnv.h"
#include "support/TrampaEscuchada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Read and written by its owner, nothing for the group or others (rw-------).
bool soloDelUsuario(const QString& ruta)
{
    const QFileDevice::Permissions p = QFile::permissions(ruta);
    const auto otros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                       | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Both owner flags must be present and execute absent: 0600 passes, while 0700 or 0640 fails.
    return (p & otros) == 0 && p.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
           && !p.testFlag(QFileDevice::ExeOwner);
}

// Creates the parent folders first, since opening a file for writing does not. A failed ASSERT
// here leaves only this helper; the calling test goes on.
void escribir(const QString& ruta, const QByteArray& texto)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// A file that cannot be opened reads as empty, so comparing with expected text fails for a missing
// page too.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fixed so that the names can be spelled out: this moment becomes the suffix 20240131_153045.
const QDateTime kMomento(QDate(2024, 1, 31), QTime(15, 30, 45));

TEST(TableroGuardado, PaginaYCarpetaTomanElNombreDeLaGranjaYSusReferenciasLoSiguen)
{
    for (const char* extension : {".htm", ".html"}) {
        SCOPED_TRACE(extension);
        const QString raiz = testenv::newTempDir();
        const QString carpeta = raiz + QStringLiteral("/DashBoards");
        const QString guardada = carpeta + QStringLiteral("/Dashboard de la granja") + QLatin1String(extension);
        // The same folder is referenced once with %20 and once with plain spaces; both forms have
        // to follow the rename.
        escribir(guardada, "<script src=\"Dashboard%20de%20la%20granja_files/chart.js\"></script>"
                           "<img src=\"Dashboard de la granja_files/logo.png\">");
        escribir(carpeta + QStringLiteral("/Dashboard de la granja_files/chart.js"), "var x;");
        escribir(raiz + QStringLiteral("/fusioncharts.widgets.js"), "// charts");

        // The blanks around the farm's name must not reach the file name, and an .html page also
        // ends up as .htm.
        const QString nueva = TableroGuardado::Renombrar(carpeta, guardada, QStringLiteral("  La Loma "), kMomento,
                                                         raiz + QStringLiteral("/fusioncharts.widgets.js"));
        ASSERT_EQ(nueva, carpeta + QStringLiteral("/La Loma_20240131_153045.htm"));
        EXPECT_FALSE(QFileInfo::exists(guardada));
        // The rewritten page ends with a newline that the saved one did not have.
        EXPECT_EQ(leer(nueva), QByteArray("<script src=\"La Loma_20240131_153045_files/chart.js\"></script>"
                                          "<img src=\"La Loma_20240131_153045_files/logo.png\">\n"));
        const QString assets = carpeta + QStringLiteral("/La Loma_20240131_153045_files");
        EXPECT_TRUE(QFileInfo::exists(assets + QStringLiteral("/chart.js")));
        // The chart script lay outside the page's folder and must now sit beside the page's own
        // assets.
        EXPECT_TRUE(QFileInfo::exists(assets + QStringLiteral("/fusioncharts.widgets.js")));
        EXPECT_TRUE(soloDelUsuario(nueva));
        EXPECT_TRUE(soloDelUsuario(assets + QStringLiteral("/chart.js")));
    }
}

TEST(TableroGuardado, SinCarpetaDeLaPaginaNoQuedaNada)
{
    const QString carpeta = testenv::newTempDir() + QStringLiteral("/DashBoards");
    const QString guardada = carpeta + QStringLiteral("/Solo.htm");
    escribir(guardada, "<p>una sola</p>");
    // Without a "_files" folder the result is an empty path, and the page itself is removed as
    // well.
    EXPECT_TRUE(TableroGuardado::Renombrar(carpeta, guardada, QStringLiteral("La Loma"), kMomento, {}).isEmpty());
    EXPECT_TRUE(QDir(carpeta).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // No chart script in the program folder: none copied, the page still saved.
    escribir(guardada, "<p>Solo_files</p>");
    escribir(carpeta + QStringLiteral("/Solo_files/a.png"), "png");
    // The farm is named like the page here, so the new folder name begins with the old base name;
    // the reference must still gain the suffix just once.
    const QString nueva = TableroGuardado::Renombrar(carpeta, guardada, QStringLiteral("Solo"), kMomento,
                                                     carpeta + QStringLiteral("/no-hay.js"));
    EXPECT_EQ(leer(nueva), QByteArray("<p>Solo_20240131_153045_files</p>\n"));
    EXPECT_EQ(QDir(carpeta + QStringLiteral("/Solo_20240131_153045_files")).entryList(QDir::Files),
              QStringList{QStringLiteral("a.png")});
}

// A refused rename (a folder where the new page should go) goes to the
// central handler: retry runs the rename again, go on passes to the next
// steps, leave ends; nothing the farmer saved is removed.
TEST(TableroGuardado, UnPasoRehusadoVaAlManejadorYSuRespuestaSeObedece)
{
    const QString trampa = QStringLiteral("CWebBrowserBehaviour.IFileBehaviour_Guardar");
    // One scripted run: the answers given to the handler in order, the routine names it is
    // expected to receive, and whether the assets folder ends up under its new name.
    struct Caso {
        std::initializer_list<int> respuestas;
        QStringList atrapados;
        bool carpetaRenombrada;
    };
    // In the last case the second trap comes from reading the page, because a folder stands at its
    // new path.
    const Caso casos[] = {
        {{3}, {trampa}, false},                  // leave: the routine ends at the rename
        {{4, 3}, {trampa, trampa}, false},       // retry: the rename runs again, then leave
        {{5, 5}, {trampa, trampa}, true},        // go on: the folder is renamed, the page cannot be read
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.atrapados.size());
        const QString raiz = testenv::newTempDir();
        const QString carpeta = raiz + QStringLiteral("/DashBoards");
        const QString guardada = carpeta + QStringLiteral("/Tablero.htm");
        escribir(guardada, "<img src=\"Tablero_files/a.png\">");
        escribir(carpeta + QStringLiteral("/Tablero_files/a.png"), "png");
        // Writing a file inside it creates a non-empty folder with the exact name the page should
        // take, which makes the rename fail.
        escribir(carpeta + QStringLiteral("/La Loma_20240131_153045.htm/ocupa"), "x");

        TrampaEscuchada oido(c.respuestas);
        bool alManejador = false;
        // The result is empty in all three cases; the flag tells the caller that the handler has
        // already dealt with the failure, and the general failure message is expected not to
        // appear.
        EXPECT_TRUE(TableroGuardado::Renombrar(carpeta, guardada, QStringLiteral("La Loma"), kMomento, {}, &alManejador)
                        .isEmpty());
        EXPECT_TRUE(alManejador);
        EXPECT_EQ(oido.atrapados, c.atrapados);
        EXPECT_FALSE(oido.dialogos.textosMostrados().contains(TableroGuardado::MensajeFallo()));
        EXPECT_EQ(leer(guardada), QByteArray("<img src=\"Tablero_files/a.png\">"));
        EXPECT_EQ(QFileInfo::exists(carpeta + QStringLiteral("/La Loma_20240131_153045_files/a.png")),
                  c.carpetaRenombrada);
        // The asset must exist in exactly one of the two folders, neither lost nor duplicated.
        EXPECT_NE(QFileInfo::exists(carpeta + QStringLiteral("/Tablero_files/a.png")), c.carpetaRenombrada);
    }
}

}  // namespace
