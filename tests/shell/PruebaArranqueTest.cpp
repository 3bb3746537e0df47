// The program's own start check (`veskarol --prueba-arranque`), the one the
// package check runs on the unpacked program: the built program, started
// as a new user would (a scratch home, nothing of this process's
// environment), creates its farm and says so; with a resource, the
// statistics component or the workbook reader out of its reach it fails
// with the reason.

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* nombre;
    const char* variable;    // points at nothing; nullptr: a whole start
    const char* dice;        // part of what the program says
    const char* documentos;  // the home's documents folder; nullptr: none
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class PruebaArranque : public ::testing::TestWithParam<Caso> {};

TEST_P(PruebaArranque, ArrancaYCreaLaGranjaOFallaConElMotivo)
{
    const Caso caso = GetParam();
    const QString casa = testenv::newTempDir();
    const QString finca = casa + QStringLiteral("/Granja nueva.fin");
    const QString imagen = casa + QStringLiteral("/ventana.png");

    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("HOME"), casa);
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    if (caso.variable)
        env.insert(QString::fromLatin1(caso.variable), casa + QStringLiteral("/no-esta/nada"));
    // As a Spanish desktop makes it for a new user.
    if (caso.documentos) {
        ASSERT_TRUE(QDir(casa).mkpath(QString::fromUtf8(caso.documentos)));
        ASSERT_TRUE(QDir(casa).mkpath(QStringLiteral(".config")));
        QFile dirs(casa + QStringLiteral("/.config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/" + QByteArray(caso.documentos) + "\"\n");
    }
    QProcess programa;
    programa.setProcessEnvironment(env);
    programa.setProcessChannelMode(QProcess::MergedChannels);
    programa.start(QStringLiteral(VESKAROL_TEST_BUILD_DIR "/bin/veskarol"),
                   {QStringLiteral("--prueba-arranque"), finca, imagen});
    ASSERT_TRUE(programa.waitForFinished(300000));
    const QString dicho = QString::fromLocal8Bit(programa.readAll());
    EXPECT_TRUE(dicho.contains(QString::fromUtf8(caso.dice))) << dicho.toStdString();
    ASSERT_EQ(programa.exitStatus(), QProcess::NormalExit) << dicho.toStdString();

    const QString carpeta = casa + QStringLiteral("/.local/share/veskarol");
    if (!caso.variable) {
        EXPECT_EQ(programa.exitCode(), 0) << dicho.toStdString();
        EXPECT_TRUE(QFileInfo(finca).isFile());
        EXPECT_TRUE(QFileInfo(carpeta + QStringLiteral("/pFinca.bkp")).isFile());
        QFile ventana(imagen);
        ASSERT_TRUE(ventana.open(QIODevice::ReadOnly));
        EXPECT_TRUE(ventana.read(8).startsWith("\x89PNG"));
        EXPECT_FALSE(dicho.contains(QStringLiteral("Fallo:"))) << dicho.toStdString();
        // "Crear Granja" opens where the farmer keeps his files: the
        // documents folder, else the home, never the hidden program folder.
        const QString dialogo = caso.documentos ? casa + u'/' + QString::fromUtf8(caso.documentos) : casa;
        EXPECT_TRUE(dicho.contains(QStringLiteral("Diálogo «Crear Granja» en %1\n").arg(dialogo))) << dicho.toStdString();
    } else {
        EXPECT_EQ(programa.exitCode(), 1) << dicho.toStdString();
        EXPECT_FALSE(dicho.contains(QStringLiteral("Arranque correcto"))) << dicho.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PruebaArranque,
    ::testing::Values(
        Caso{"completo", nullptr, "Arranque correcto: granja", "Documentos"},
        Caso{"sinDocumentos", nullptr, "Arranque correcto: granja", nullptr},
        Caso{"sinRecursos", "VESKAROL_SHARE_DIR", "Fallo: No se encontró la carpeta de recursos", nullptr},
        Caso{"sinComponente", "VESKAROL_VESKCALC", "Fallo: No se encontró el componente de estadística Veskcalc", nullptr},
        Caso{"sinLector", "VESKAROL_LECTOR_LIBRO", "Fallo: El lector de libros", nullptr}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

// Asked without a farm, it says how to ask and starts nothing.
TEST(PruebaArranqueUso, SinGranjaDiceElUso)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), testenv::newTempDir());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess programa;
    programa.setProcessEnvironment(env);
    programa.setProcessChannelMode(QProcess::MergedChannels);
    programa.start(QStringLiteral(VESKAROL_TEST_BUILD_DIR "/bin/veskarol"), {QStringLiteral("--prueba-arranque")});
    ASSERT_TRUE(programa.waitForFinished(300000));
    EXPECT_EQ(programa.exitCode(), 1);
    EXPECT_TRUE(programa.readAll().contains("Uso: veskarol --prueba-arranque <granja.fin> [imagen.png]"));
}

}  // namespace
