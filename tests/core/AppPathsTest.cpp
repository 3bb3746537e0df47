#include "core/AppPaths.h"
#include "core/ProgramSettings.h"
#include "core/db/SqlCipherCheck.h"

#include <QFileInfo>
#include <gtest/gtest.h>

TEST(AppPaths, SeedsProgramFolderFromShareWithoutOverwriting)
{
    QString error;
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(AppPaths::backupFolder()).isDir());
    EXPECT_TRUE(AppPaths::programFolder().startsWith(qEnvironmentVariable("VESKAROL_HOME")));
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
