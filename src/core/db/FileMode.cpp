#include "FileMode.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

bool createPrivateFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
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
        if (::stat(QFile::encodeName(source).constData(), &st) == 0)
            mode &= st.st_mode;
    }
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

}  // namespace db
