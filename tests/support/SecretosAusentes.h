#pragma once

// Where a secret must never land while a window or a run works: stderr,
// the farm's error log (RegistroErrores), the crash file ErrCrit.txt, the
// caption of any window, a message box, and the files of the program folder.

#include "core/AppPaths.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTemporaryFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace secretos {

// stderr sent to a file for as long as the object lives; texto() ends it.
class CapturaStderr {
public:
    CapturaStderr()
    {
        m_archivo.open();
        std::fflush(stderr);
        m_original = ::dup(STDERR_FILENO);
        ::dup2(m_archivo.handle(), STDERR_FILENO);
    }
    ~CapturaStderr() { restaurar(); }
    CapturaStderr(const CapturaStderr&) = delete;
    CapturaStderr& operator=(const CapturaStderr&) = delete;

    QByteArray texto()
    {
        restaurar();
        QFile f(m_archivo.fileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    void restaurar()
    {
        if (m_original < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_original, STDERR_FILENO);
        ::close(m_original);
        m_original = -1;
    }
    QTemporaryFile m_archivo;
    int m_original = -1;
};

// Every place above is free of each secret.
inline void ComprobarAusentes(const QStringList& secretos, db::Connection& finca, const QStringList& mensajes,
                              const QByteArray& errores)
{
    QStringList lugares;
    {
        db::Statement st = finca.prepare(QStringLiteral(
            "SELECT IFNULL(Descripcion, '') || ' ' || IFNULL(Objeto, '') || ' ' || IFNULL(Procedimiento, '') "
            "FROM RegistroErrores"));
        while (st.next())
            lugares << QStringLiteral("RegistroErrores: ") + st.text(0);
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        lugares << QStringLiteral("título: ") + w->windowTitle();
    for (const QString& m : mensajes)
        lugares << QStringLiteral("mensaje: ") + m;
    lugares << QStringLiteral("stderr: ") + QString::fromUtf8(errores);
    QDirIterator it(AppPaths::programFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        QFile f(ruta);
        // The template and the farm files are databases, and keyed.
        if (ruta.endsWith(QStringLiteral(".bkp")) || ruta.endsWith(QStringLiteral(".fin")) || f.size() > (4 << 20) ||
            !f.open(QIODevice::ReadOnly))
            continue;
        lugares << ruta + QStringLiteral(": ") + QString::fromUtf8(f.readAll());
        lugares << ruta;  // nor in a file's name
    }
    for (const QString& secreto : secretos)
        for (const QString& lugar : lugares)
            EXPECT_FALSE(lugar.contains(secreto)) << secreto.toStdString() << " en " << lugar.left(200).toStdString();
}

}  // namespace secretos
