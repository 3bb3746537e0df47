/*
 * Checks the registry-style settings that are really kept in an INI file. SetKeyValue writes a
 * value as text or as a double word, and QueryKeyValue must give it back with the same type, under
 * a group made from the root and the key path. GetSetting and SaveSetting offer the same kind of
 * storage by section and name. Failed writes must return false and raise a message, which the
 * tests count through a scripted dialog service. The file's place depends on VESKAROL_HOME, so a
 * test that changes it must put it back.
 */
#include "QtPrinters.h"

#include "support/TestEnv.h"
#include "core/AppPaths.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/RegTool.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

using namespace RegTool;

namespace {
const QString kWinpos = QString::fromLatin1(kClaveWinpos);
const QString kProducto = QString::fromLatin1(kClaveProducto);
}

// `nombre` serves both as the name of the value written and as the end of the test's name. `leido`
// fixes the type expected back as well as the content.
struct CasoValor {
    const char* nombre;
    QVariant escrito;
    int tipo;
    QVariant leido;
};

class ValoresRegistro : public ::testing::TestWithParam<CasoValor> {};

TEST_P(ValoresRegistro, RoundTripKeepsTextAndDoubleWordApart)
{
    const CasoValor& c = GetParam();
    ASSERT_TRUE(CreateNewKey(HKEY_CURRENT_USER, kProducto));
    ASSERT_TRUE(SetKeyValue(HKEY_CURRENT_USER, kProducto, c.nombre, c.escrito, c.tipo));
    const QVariant v = QueryKeyValue(HKEY_CURRENT_USER, kProducto, c.nombre);
    // The type is compared on its own because QVariant equality converts between numeric types: an
    // int 2 would equal a qint64 2 and hide a change of type.
    EXPECT_EQ(v.typeId(), c.leido.typeId());
    EXPECT_EQ(v, c.leido);
}

// Texts that look like a typed entry, such as "dword:0000000b", must come back as the same text. A
// type that is neither REG_SZ nor REG_DWORD is stored as text, so 11000 returns as "11000". Halves
// round to the even number, which takes 2.5 to 2, and text ends at its first null character.
INSTANTIATE_TEST_SUITE_P(
    RegTool, ValoresRegistro,
    ::testing::Values(CasoValor{"texto", "Tablet", REG_SZ, QString("Tablet")},
                      CasoValor{"texto_con_comas", "10,20,300,400", REG_SZ, QString("10,20,300,400")},
                      CasoValor{"texto_acentos", "Computador ñandú", REG_SZ, QString("Computador ñandú")},
                      CasoValor{"texto_que_parece_dword", "dword:0000000b", REG_SZ, QString("dword:0000000b")},
                      CasoValor{"texto_que_parece_sz", "sz:x", REG_SZ, QString("sz:x")},
                      CasoValor{"texto_cortado_en_nulo", QString("abc") + QChar(0) + "def", REG_SZ, QString("abc")},
                      CasoValor{"otro_tipo_es_texto", 11000, 2, QString("11000")},
                      CasoValor{"dword", 2, REG_DWORD, QVariant(qint64(2))},
                      CasoValor{"dword_negativo", -5, REG_DWORD, QVariant(qint64(-5))},
                      CasoValor{"dword_redondeo_par", 2.5, REG_DWORD, QVariant(qint64(2))},
                      CasoValor{"dword_texto_numerico", "11000", REG_DWORD, QVariant(qint64(11000))},
                      CasoValor{"dword_maximo", 2147483647.0, REG_DWORD, QVariant(qint64(2147483647))}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(RegTool, MissingKeyOrValueGivesAnEmptyResult)
{
    // An invalid QVariant, not an empty string, marks a missing key. Its toString() is still "",
    // so callers that only want text need no check.
    EXPECT_FALSE(QueryKeyValue(HKEY_CURRENT_USER, "SOFTWARE\\Nadie\\Aqui", "x").isValid());
    EXPECT_EQ(QueryKeyValue(HKEY_CURRENT_USER, kWinpos, "frmNoExiste").toString(), "");
}

TEST(RegTool, KeysMapToIniGroupsPerRootAndPath)
{
    ASSERT_TRUE(SetKeyValue(HKEY_CURRENT_USER, kWinpos, "frmAnimal", "Maximized", REG_SZ));
    // Same path and name under the other root. The two values must live side by side, as the later
    // reads of "Maximized" and "1,2,3,4" prove.
    ASSERT_TRUE(SetKeyValue(HKEY_LOCAL_MACHINE, kWinpos, "frmAnimal", "1,2,3,4", REG_SZ));
    EXPECT_EQ(rutaIni(HKEY_CURRENT_USER, kWinpos, "frmAnimal"),
              "HKEY_CURRENT_USER/SOFTWARE/DAMUR/Veskarol V2023/Winpos/frmAnimal");

    // Looks the value up by its full group path without going through RegTool, which pins down the
    // layout of the file itself.
    QSettings ini(AppPaths::settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(ini.value("HKEY_CURRENT_USER/SOFTWARE/DAMUR/Veskarol V2023/Winpos/frmAnimal").toString(), "Maximized");
    EXPECT_EQ(QueryKeyValue(HKEY_LOCAL_MACHINE, kWinpos, "frmAnimal").toString(), "1,2,3,4");
    // A trailing or doubled separator names the same key.
    EXPECT_EQ(QueryKeyValue(HKEY_CURRENT_USER, "SOFTWARE\\DAMUR\\\\Veskarol V2023\\Winpos\\", "frmAnimal").toString(),
              "Maximized");

    ASSERT_TRUE(DeleteValue(HKEY_CURRENT_USER, kWinpos, "frmAnimal"));
    EXPECT_FALSE(QueryKeyValue(HKEY_CURRENT_USER, kWinpos, "frmAnimal").isValid());
}

TEST(RegTool, DoubleWordThatIsNoNumberOrTooBigGoesToTheHandlerAndWritesNothing)
{
    Dialogos::ScriptedDialogService dialogos;
    // Declared after the service it points to, so it is destroyed first.
    Dialogos::ServicioInstalado guard(&dialogos);
    EXPECT_FALSE(SetKeyValue(HKEY_CURRENT_USER, kProducto, "TipoIdentifica", "dos", REG_DWORD));
    // 3e9 is above 2147483647, the largest value the round-trip cases store as a double word. It
    // must be refused, not wrapped or cut.
    EXPECT_FALSE(SetKeyValue(HKEY_CURRENT_USER, kProducto, "TipoIdentifica", 3e9, REG_DWORD));
    EXPECT_EQ(dialogos.mensajes().size(), 2u);  // no farm open: the handler's box
    EXPECT_FALSE(QueryKeyValue(HKEY_CURRENT_USER, kProducto, "TipoIdentifica").isValid());
}

TEST(RegTool, ProgramSettingsSectionsRoundTripWithDefaults)
{
    // These reads come before the saves because a default shows only while the value is absent.
    EXPECT_EQ(GetSetting("Settings", "UltimoArchivo"), "");
    EXPECT_EQ(GetSetting("Registro", "UsuarioUltimo", "nadie"), "nadie");
    // The path has a comma and a blank on purpose: in an INI file an unquoted comma would make
    // QSettings read a list instead of one text.
    ASSERT_TRUE(SaveSetting("Settings", "UltimoArchivo", "/home/ana/Granjas/La Esperanza, 2024.fin"));
    ASSERT_TRUE(SaveSetting("Registro", "UsuarioUltimo", "ana"));
    EXPECT_EQ(GetSetting("Settings", "UltimoArchivo"), "/home/ana/Granjas/La Esperanza, 2024.fin");
    EXPECT_EQ(GetSetting("Registro", "UsuarioUltimo"), "ana");
}

TEST(RegTool, UnwritableSettingsFileIsReportedNotIgnored)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado guard(&dialogos);
    // A folder where the settings file should be: no write can succeed, even
    // with rights that ignore file permissions.
    const QByteArray casa = qgetenv("VESKAROL_HOME");
    const QString otra = testenv::newTempDir();
    // The last ASSERT before the variable is changed. From there on only EXPECT is used, since an
    // early return would leave the following tests with the unwritable folder.
    ASSERT_TRUE(QDir().mkpath(otra + "/Veskarol.ini"));
    qputenv("VESKAROL_HOME", otra.toUtf8());
    EXPECT_FALSE(SaveSetting("Settings", "UltimoArchivo", "b.fin"));
    EXPECT_FALSE(SetKeyValue(HKEY_CURRENT_USER, kWinpos, "frmAnimal", "Maximized", REG_SZ));
    EXPECT_FALSE(CreateNewKey(HKEY_CURRENT_USER, kWinpos));
    qputenv("VESKAROL_HOME", casa);
    // One message for each of the three failed calls.
    EXPECT_EQ(dialogos.mensajes().size(), 3u);
}

TEST(RegTool, DesktopFolderHasNoTrailingSeparator)
{
    const QString escritorio = mostrar_escritorio();
    // An empty path would pass the check for a trailing separator, so it is ruled out first.
    ASSERT_FALSE(escritorio.isEmpty());
    EXPECT_FALSE(escritorio.endsWith('/'));
    // Each test process has a desktop of its own (logs are written there).
    EXPECT_TRUE(escritorio.startsWith(QDir::tempPath() + QStringLiteral("/veskarol-test-"))) << escritorio.toStdString();
}
