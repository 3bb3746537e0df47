/*
 * Works out the program's folders from the environment, with fallbacks, and fills the per-user
 * folder from the installed one. Paths are computed again on each call, so a changed variable
 * counts from the next call. Seeding only fills gaps, so it can be repeated.
 */
#include "AppPaths.h"

#include "core/db/FileMode.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppPaths {

QString programFolder()
{
    QString env = qEnvironmentVariable("VESKAROL_HOME");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    // An empty variable counts as unset, here and for the other folders.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + "/.local/share";
    return QDir::cleanPath(base + "/veskarol");
}

QString shareDir()
{
    QString env = qEnvironmentVariable("VESKAROL_SHARE_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    // applicationDirPath() needs the application object; before it exists the current folder
    // stands in. A program in /opt/v/bin gives /opt/v/share/veskarol.
    QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                  : QDir::currentPath();
    return QDir::cleanPath(exeDir + "/../share/veskarol");
}

QString documentsFolder()
{
    // Qt may name a folder that does not exist, hence the isDir() test.
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documentos.isEmpty() && QFileInfo(documentos).isDir())
        return QDir::cleanPath(documentos);
    return QDir::cleanPath(QDir::homePath());
}

QString templateFarmFile() { return programFolder() + "/pFinca.bkp"; }
QString backupFolder() { return programFolder() + "/BackupVesk"; }
QString settingsFile() { return programFolder() + "/Veskarol.ini"; }
QString defaultsFile() { return shareDir() + "/config/defaults.ini"; }

bool seedProgramFolder(QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QString dest = programFolder();
    // The user's farms, copies, logs and settings live here: theirs alone.
    if (!db::makePrivateFolder(dest, true) || !db::makePrivateFolder(backupFolder(), true))
        return fail(QStringLiteral("No se pudo crear la carpeta del programa: %1").arg(dest));

    const QString src = shareDir();
    if (!QFileInfo(src).isDir())
        return fail(QStringLiteral("No se encontró la carpeta de recursos: %1").arg(src));

    // Only files are visited, so an empty folder is not reproduced, and hidden files are left out
    // by the filter.
    QDirIterator it(src, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString rel = QDir(src).relativeFilePath(from);
        if (rel.startsWith(QLatin1String("config/")))
            continue;  // defaults are read in place, never copied
        const QString to = dest + '/' + rel;
        // Whatever its content, a file already there is kept. After a failure halfway, the next
        // run skips the files already copied and goes on with the rest.
        if (QFileInfo::exists(to))
            continue;
        // QFile::copy does not create missing folders, so the subfolder must come first.
        db::makePrivateFolder(QFileInfo(to).path());
        if (!QFile::copy(from, to)) {
            // Another start of the program may have put it there meanwhile;
            // QFile::copy renames a whole file into place, so it is complete.
            if (QFileInfo::exists(to))
                continue;
            return fail(QStringLiteral("No se pudo copiar %1 a la carpeta del programa.").arg(rel));
        }
        // The owner's rights of the installed file, and nobody else's.
        const QFile::Permissions propios = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        // The copy takes over the source's rights, and a read-only installed file would stay
        // unwritable. Reading and writing are therefore added for the owner, and execution is kept
        // if present: 0444 becomes 0600, 0555 becomes 0700.
        QFile::setPermissions(to, (QFile::permissions(to) & propios) | QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

}  // namespace AppPaths
