/*
 * Makes files and folders with owner-only rights, replaces files so that the change survives a
 * power cut, and tells whether a failed write met a full disk. It works on POSIX calls, with Qt
 * used for path handling and disk figures. Failures come back as false, with no exception thrown
 * here. renameDurably() is built from syncFile() and syncFolder(), which share syncPath().
 */
#include "FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

bool createPrivateFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes the call fail on a name already taken, so an existing file is never opened or
    // emptied.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFileMode);
    if (fd < 0)
        return false;
    // The umask may only take rights away; state the mode exactly.
    const bool ok = ::fchmod(fd, kPrivateFileMode) == 0;
    ::close(fd);
    return ok;
}

bool makePrivate(const QString& path, const QString& source)
{
    mode_t mode = kPrivateFileMode;
    if (!source.isEmpty()) {
        struct stat st {};
        // The AND can only remove rights: a source of 0440 gives 0600 & 0440 = 0400, and one of
        // 0644 leaves 0600. A source that cannot be read also leaves 0600.
        if (::stat(QFile::encodeName(source).constData(), &st) == 0)
            mode &= st.st_mode;
    }
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

bool makePrivateFolder(const QString& path, bool restrictExisting)
{
    const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The folders this call makes, outermost first.
    QStringList missing;
    // With only /a present, /a/b/c yields /a/b and then /a/b/c, the order mkdir needs. The root is
    // its own parent, which ends the walk.
    for (QString f = full; !QFileInfo::exists(f); f = QFileInfo(f).absolutePath()) {
        missing.prepend(f);
        if (QFileInfo(f).absolutePath() == f)
            break;
    }
    bool ok = true;
    for (const QString& f : missing) {
        const QByteArray name = QFile::encodeName(f);
        // EEXIST is accepted because another process may make the folder between the check and
        // this call.
        if (::mkdir(name.constData(), kPrivateFolderMode) != 0 && errno != EEXIST)
            return false;
        // The umask may only take rights away; state the mode exactly.
        ok = ::chmod(name.constData(), kPrivateFolderMode) == 0 && ok;
    }
    if (!QFileInfo(full).isDir())
        return false;
    if (restrictExisting && missing.isEmpty())
        ok = ::chmod(QFile::encodeName(full).constData(), kPrivateFolderMode) == 0;
    return ok;
}

namespace {

bool syncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    // close() may overwrite errno, and callers are to see the one fsync left.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

}  // namespace

bool syncFile(const QString& path)
{
    return syncPath(path, O_RDONLY);
}

bool syncFolder(const QString& folder)
{
    return syncPath(folder.isEmpty() ? QStringLiteral(".") : folder, O_RDONLY | O_DIRECTORY);
}

bool renameDurably(const QString& from, const QString& to)
{
    if (!syncFile(from))
        return false;
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    // A move between folders changes two directories, so both are synced, the one holding the new
    // name first.
    const QString folderTo = QFileInfo(to).absolutePath();
    const QString folderFrom = QFileInfo(from).absolutePath();
    return syncFolder(folderTo) && (folderFrom == folderTo || syncFolder(folderFrom));
}

bool noRoomFor(const QString& path, qint64 bytes)
{
    QFileInfo f(path);
    // The nearest folder that exists holds the disk.
    QString carpeta = f.isDir() ? f.absoluteFilePath() : f.absolutePath();
    while (!carpeta.isEmpty() && !QFileInfo(carpeta).isDir())
        carpeta = QFileInfo(carpeta).absolutePath();
    const QStorageInfo disco(carpeta);
    // A disk that cannot be queried counts as having room, so the failure is not blamed on space
    // without evidence.
    return disco.isValid() && disco.bytesAvailable() < bytes;
}

QString noRoomText(const QString& what, const QString& path, const QString& outcome)
{
    return QStringLiteral("No queda espacio en el disco de %1 '%2': %3").arg(what, QDir::toNativeSeparators(path), outcome);
}

}  // namespace db
