/*
 * Seeds the program folder, once in sequence and once from many threads, and checks that the files
 * arrive and that a user's own file survives. The folder is placed by the VESKAROL_HOME
 * environment variable, which the threaded test redirects and puts back. Two short tests cover the
 * farm database key, read from the defaults until a setting replaces it, and the presence of the
 * cipher library.
 */
#include "core/AppPaths.h"
#include "core/ProgramSettings.h"
#include "core/db/SqlCipherCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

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
        // The inner scope closes the file, so its text is on disk before the second seeding looks
        // at it.
        QFile f(css);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("/* propio */");
    }
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    QFile f(css);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("/* propio */"));
}

// Two starts of the program on a first run seed the same folder at once: a
// file the other put there meanwhile is no failure.
TEST(AppPaths, SeedingsAtOnceAllSucceed)
{
    const QByteArray antes = qgetenv("VESKAROL_HOME");
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    for (int ronda = 0; ronda < 12; ++ronda) {
        // A new folder for each round, r0 to r11, makes each round a first run again.
        qputenv("VESKAROL_HOME", QDir(raiz.path()).filePath(QStringLiteral("r%1").arg(ronda)).toUtf8());
        std::atomic<int> listos{0}, fallos{0};
        std::vector<std::thread> hilos;
        for (int i = 0; i < 8; ++i)
            hilos.emplace_back([&] {
                // Each thread reports in and spins until all eight have, so the seedings overlap
                // instead of running one after another.
                ++listos;
                while (listos.load() < 8) {
                }
                if (!AppPaths::seedProgramFolder())
                    ++fallos;
            });
        // Joining first makes the count final and keeps the next qputenv from changing the
        // environment while a thread still reads it.
        for (std::thread& h : hilos)
            h.join();
        EXPECT_EQ(fallos.load(), 0) << "ronda " << ronda;
        EXPECT_TRUE(QFileInfo(AppPaths::templateFarmFile()).isFile());
    }
    qputenv("VESKAROL_HOME", antes);
}

TEST(ProgramSettings, FarmKeyComesFromInstalledDefaultsUntilTheUserSetsOne)
{
    EXPECT_FALSE(ProgramSettings::farmDatabasePassword().isEmpty());
    // Must follow the check above: once this value is set, the installed default no longer comes
    // back.
    ASSERT_TRUE(ProgramSettings::setValue("Seguridad/ClaveBaseDatos", "otra"));
    EXPECT_EQ(ProgramSettings::farmDatabasePassword(), "otra");
}

TEST(SqlCipher, CipherIsLinked)
{
    EXPECT_FALSE(db::cipherVersion().isEmpty());
}
