#include "core/AppPaths.h"
#include "core/ProgramSettings.h"
#include "core/db/SqlCipherCheck.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(AppPaths, SeedsProgramFolderFromShareWithoutOverwriting)
{
    QString error;
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(AppPaths::backupFolder()).isDir());
    EXPECT_TRUE(AppPaths::programFolder().startsWith(qEnvironmentVariable("VESKAROL_HOME")));
    EXPECT_TRUE(QFileInfo(AppPaths::templateFarmFile()).isFile());
    EXPECT_FALSE(QFileInfo::exists(AppPaths::programFolder() + "/config/defaults.ini"));

    // A file the user already has is never replaced by a second seeding.
    const QString css = AppPaths::programFolder() + "/styles/Estilos.css";
    ASSERT_TRUE(QFileInfo(css).isFile());
    {
        QFile f(css);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("/* propio */");
    }
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    QFile f(css);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("/* propio */"));
}

TEST(ProgramSettings, FarmKeyComesFromInstalledDefaultsUntilTheUserSetsOne)
{
    EXPECT_FALSE(ProgramSettings::farmDatabasePassword().isEmpty());
    ASSERT_TRUE(ProgramSettings::setValue("Seguridad/ClaveBaseDatos", "otra"));
    EXPECT_EQ(ProgramSettings::farmDatabasePassword(), "otra");
}

TEST(SqlCipher, CipherIsLinked)
{
    EXPECT_FALSE(db::cipherVersion().isEmpty());
}
