/*
 * Holds LeerMapa and FaltasDelMapa to two kinds of evidence: the project's real page against its
 * real folders, and a tiny page against a tiny tree written to disk for each case. The tiny pair
 * agrees as it stands, and a case breaks it with extra files, one text swap in the page, or
 * neither. Because the starting pair yields no mismatch, whatever is reported afterwards comes
 * from the case's own edit, which is how the test can demand exactly one text.
 */
#include "MapaSubsistemas.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace arquitectura;
using namespace Qt::StringLiterals;

// A page that cannot be opened comes back as a null string, which isEmpty() also accepts, so the
// caller needs one check for a missing file and an empty one.
QString LeerPagina(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The program's own map holds against the program's tree.
TEST(MapaSubsistemas, ElMapaDelProgramaCuadraConElArbol)
{
    const QString pagina = LeerPagina(QStringLiteral(VESKAROL_PROJECT_DIR "/docs/subsystems.md"));
    ASSERT_FALSE(pagina.isEmpty());
    const auto filas = LeerMapa(pagina);
    ASSERT_FALSE(filas.empty());
    // The import reads workbooks through the reader beside the program: a
    // row read whole, every column in its place.
    const auto importacion = std::find_if(filas.begin(), filas.end(), [](const auto& f) { return f.numero == 44; });
    ASSERT_NE(importacion, filas.end());
    // The folders are compared whole, while the libraries, tests and commands are only searched,
    // so those columns can gain entries without touching this test.
    EXPECT_EQ(importacion->carpetas, QStringList{u"src/capture/import"_s});
    EXPECT_TRUE(importacion->bibliotecas.contains(u"vesk_lector_libro"_s));
    EXPECT_TRUE(importacion->pruebas.contains(u"tests/capture/import"_s));
    EXPECT_TRUE(importacion->comandos.contains(1402));
    const QStringList faltas = FaltasDelMapa(QStringLiteral(VESKAROL_PROJECT_DIR), pagina);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
}

// A small tree: two areas, their tests and a command table of two rows.
const std::map<QString, QString>& ArbolBase()
{
    // Several texts are there to be misread: vesk_viejo stands only in a CMake comment,
    // frmPrincipal.h merely forward-declares Connection, and entry 404 runs nada(), so the
    // unchanged page may leave 404 out. The empty files under tests/ just make their folders
    // exist.
    static const std::map<QString, QString> arbol{
        {u"src/CMakeLists.txt"_s, u"add_subdirectory(core)\nadd_subdirectory(shell)\n"_s},
        {u"src/core/CMakeLists.txt"_s, u"# vesk_add_library(vesk_viejo) is gone\nvesk_add_library(vesk_core\n  SOURCES Reloj.cpp)\n"_s},
        {u"src/core/Reloj.h"_s, u"#pragma once\n\nnamespace Reloj {\nint Hoy();\n}\n"_s},
        {u"src/core/db/Connection.h"_s, u"#pragma once\n\nnamespace db {\nclass Connection {\n};\n}\n"_s},
        {u"src/shell/CMakeLists.txt"_s, u"vesk_add_library(vesk_shell SOURCES frmPrincipal.cpp)\nadd_executable(veskarol main.cpp)\n"_s},
        {u"src/shell/frmPrincipal.h"_s, u"#pragma once\n\nclass Connection;\n\nclass frmPrincipal {};\n"_s},
        {u"src/shell/RibbonComandos.cpp"_s,
         u"    return {\n        {400, \"&Abrir Granja\", I, \"Abrir32.png\", va(\"mnuArAbrir_Click\")},\n"
         u"        {404, \"&Actualizar\", S, nullptr, nada(), {\n            it(405, \"Convertir\")}},\n    };\n"_s},
        {u"tests/core/CMakeLists.txt"_s, u""_s},
        {u"tests/shell/CMakeLists.txt"_s, u""_s},
    };
    return arbol;
}

// Line positions matter: the Shell row is the sixth line, and one case expects the text "línea 6
// (subsistema 2)". Adding a line above it changes that number.
const QString kPagina = u"# Map\n\n"
                        u"| # | Subsystem | Folders | Libraries | Entry | Tests | Ribbon |\n"
                        u"|---|---|---|---|---|---|---|\n"
                        u"| 1 | Core | `src/core`, `src/core/db` | `vesk_core` | `Reloj`, `Connection` | `tests/core` | — |\n"
                        u"| 2 | Shell | `src/shell` | `vesk_shell`, `veskarol` | `frmPrincipal` | `tests/shell` | 400, 405 |\n"_s;

// An empty quitar leaves the page alone, and an empty falta means the map must still hold after
// the edit.
struct Plantado {
    const char* nombre;
    std::map<QString, QString> extra;  // files added to the tree
    QString quitar;                    // text of the page replaced...
    QString poner;                     // ...by this
    QString falta;                     // the one mismatch reported, in part
};

// GoogleTest calls this when it prints a parameter; without it a failure would show the struct's
// raw bytes.
void PrintTo(const Plantado& p, std::ostream* os) { *os << p.nombre; }

class MapaPlantado : public ::testing::TestWithParam<Plantado> {};

TEST_P(MapaPlantado, ReportaSoloEsaFalta)
{
    const Plantado& p = GetParam();
    const QDir raiz(testenv::newTempDir());
    std::map<QString, QString> arbol = ArbolBase();
    for (const auto& [archivo, texto] : p.extra)
        arbol[archivo] = texto;
    for (const auto& [archivo, texto] : arbol) {
        ASSERT_TRUE(raiz.mkpath(QFileInfo(archivo).path()));
        QFile f(raiz.filePath(archivo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file closes, and so reaches the disk, when f goes out of scope at the end of each
        // turn, before the tree is read.
        f.write(texto.toUtf8());
    }
    QString pagina = kPagina;
    if (!p.quitar.isEmpty()) {
        // Without this check a swap whose text is no longer in the page would do nothing, and the
        // case would quietly run on the clean page.
        ASSERT_TRUE(pagina.contains(p.quitar)) << p.quitar.toStdString();
        pagina.replace(p.quitar, p.poner);
    }
    const QStringList faltas = FaltasDelMapa(raiz.path(), pagina);
    if (p.falta.isEmpty()) {
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
        return;
    }
    ASSERT_EQ(faltas.size(), 1) << faltas.join(u'\n').toStdString();
    EXPECT_TRUE(faltas.front().contains(p.falta)) << faltas.front().toStdString();
}

// Some cases drop a valid name while adding a wrong one: bibliotecaDeOtraCarpeta replaces veskarol
// with vesk_core, and only vesk_core is reported, so a library that no row names is not a mismatch
// in itself. The last argument builds the test's name from nombre, which must therefore be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, MapaPlantado,
    ::testing::Values(
        Plantado{"limpio", {}, {}, {}, {}},
        // A folder without its own CMake file needs no row.
        Plantado{"carpetaSinBibliotecaNoPideFila", {{u"src/core/ui/js/pagina.js"_s, u""_s}}, {}, {}, {}},
        Plantado{"carpetaSinFila", {{u"src/drones/CMakeLists.txt"_s, u"vesk_add_library(vesk_drones)\n"_s}}, {}, {},
                 u"la carpeta src/drones no tiene fila en el mapa"_s},
        Plantado{"carpetaQueNoExiste", {}, u"`src/shell`"_s, u"`src/shell`, `src/shel`"_s,
                 u"línea 6 (subsistema 2): la carpeta src/shel no existe"_s},
        Plantado{"bibliotecaQueNoExiste", {}, u"`vesk_core`"_s, u"`vesk_core`, `vesk_reloj`"_s,
                 u"la biblioteca vesk_reloj no existe"_s},
        Plantado{"bibliotecaComentadaNoExiste", {}, u"`vesk_core`"_s, u"`vesk_viejo`"_s,
                 u"la biblioteca vesk_viejo no existe"_s},
        Plantado{"bibliotecaDeOtraCarpeta", {}, u"`vesk_shell`, `veskarol`"_s, u"`vesk_shell`, `vesk_core`"_s,
                 u"la biblioteca vesk_core es de src/core"_s},
        Plantado{"claseQueNoExiste", {}, u"`frmPrincipal`"_s, u"`frmPrincipal`, `frmSecundario`"_s,
                 u"la clase frmSecundario no está en sus carpetas"_s},
        // Declared elsewhere, and only named forward in the row's folder.
        Plantado{"claseDeOtraCarpeta", {}, u"`frmPrincipal`"_s, u"`frmPrincipal`, `Connection`"_s,
                 u"la clase Connection no está en sus carpetas"_s},
        Plantado{"pruebasQueNoExisten", {}, u"`tests/shell`"_s, u"`tests/shell/ui`"_s,
                 u"la carpeta de pruebas tests/shell/ui no existe"_s},
        Plantado{"comandoQueNoExiste", {}, u"400, 405"_s, u"400, 405, 406"_s, u"el comando 406 no está en la cinta"_s},
        // An entry with nothing behind it needs no row; one that runs something does.
        Plantado{"entradaSinAccionNoPideFila", {}, u"400, 405"_s, u"400"_s, {}},
        Plantado{"comandoSinFila", {}, u"400, 405"_s, u"405"_s,
                 u"el comando 400 de la cinta no tiene fila en el mapa"_s},
        Plantado{"subsistemaSaltado", {}, u"| 2 | Shell"_s, u"| 3 | Shell"_s, u"se esperaba el subsistema 2"_s}),
    [](const ::testing::TestParamInfo<Plantado>& i) { return std::string(i.param.nombre); });

}  // namespace
