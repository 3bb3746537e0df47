#pragma once

// Bodies that need another user or a mount of their own run in a forked
// child, so nothing of the test process changes: as the unprivileged user
// `nobody` when the tests run as root (the checks of file permissions do not
// bind root), or in a private mount namespace where a folder can be mounted
// read-only or a small disk filled up. The child answers with one text that
// the parent compares; an answer starting with "OMITIR: " says why the child
// could not do what the test needs.

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace aparte {

inline const QString kOmitir = QStringLiteral("OMITIR: ");

// Runs `preparar` (still privileged) and then `cuerpo` in a child; the
// answer is `cuerpo`'s text, or why the child could not give one.
inline QString enHijo(const std::function<QString()>& preparar, const std::function<QString()>& cuerpo)
{
    int tubo[2];
    if (::pipe(tubo) != 0)
        return QStringLiteral("no se pudo crear el tubo");
    const pid_t hijo = ::fork();
    if (hijo < 0)
        return QStringLiteral("no se pudo crear el proceso");
    if (hijo == 0) {
        ::close(tubo[0]);
        QString texto;
        try {
            texto = preparar ? preparar() : QString();
            if (!texto.startsWith(kOmitir))
                texto = cuerpo();
        } catch (const std::exception& e) {
            texto = QStringLiteral("excepción: ") + QString::fromLocal8Bit(e.what());
        }
        const QByteArray b = texto.toUtf8();
        qsizetype hecho = 0;
        while (hecho < b.size()) {
            const ssize_t n = ::write(tubo[1], b.constData() + hecho, size_t(b.size() - hecho));
            if (n <= 0)
                break;
            hecho += n;
        }
        ::_exit(0);
    }
    ::close(tubo[1]);
    QByteArray respuesta;
    char bloque[4096];
    for (ssize_t n; (n = ::read(tubo[0], bloque, sizeof bloque)) > 0;)
        respuesta.append(bloque, n);
    ::close(tubo[0]);
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return QStringLiteral("el proceso de la prueba terminó mal (estado %1)").arg(estado);
    return QString::fromUtf8(respuesta);
}

// `nobody`'s ids, or why there is no dropping to it.
struct Usuario {
    uid_t uid = 0;
    gid_t gid = 0;
    QString omitir;
};

inline Usuario sinPrivilegios()
{
    if (::geteuid() != 0)
        return {0, 0, kOmitir + QStringLiteral("la prueba necesita empezar como root para bajar a otro usuario")};
    const passwd* pw = ::getpwnam("nobody");
    if (!pw)
        return {0, 0, kOmitir + QStringLiteral("no existe el usuario nobody")};
    return {pw->pw_uid, pw->pw_gid, {}};
}

// In the child: drops to `u` for good (groups, group, user).
inline QString bajarA(const Usuario& u)
{
    if (::setgroups(0, nullptr) != 0 || ::setgid(u.gid) != 0 || ::setuid(u.uid) != 0 || ::geteuid() == 0)
        return kOmitir + QStringLiteral("no se pudo bajar al usuario nobody");
    return {};
}

// In the child: a mount namespace of its own, so mounts never reach the host.
inline QString espacioDeMontajePropio()
{
    if (::unshare(CLONE_NEWNS) != 0)
        return kOmitir + QStringLiteral("no se permite un espacio de montaje propio (unshare: %1)")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return kOmitir + QStringLiteral("no se pudo hacer privado el montaje raíz");
    return {};
}

// In the child's own namespace: `carpeta` seen read-only at `destino`.
inline QString montarSoloLectura(const QString& carpeta, const QString& destino)
{
    const QByteArray de = carpeta.toLocal8Bit(), a = destino.toLocal8Bit();
    if (::mount(de.constData(), a.constData(), nullptr, MS_BIND, nullptr) != 0
        || ::mount(nullptr, a.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return kOmitir + QStringLiteral("no se permite un montaje de solo lectura (%1)")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

// In the child's own namespace: a memory disk of `bytes` at `destino`.
inline QString montarDiscoPequeno(const QString& destino, qint64 bytes)
{
    const QByteArray a = destino.toLocal8Bit();
    const QByteArray opciones = "size=" + QByteArray::number(bytes);
    if (::mount("tmpfs", a.constData(), "tmpfs", 0, opciones.constData()) != 0)
        return kOmitir + QStringLiteral("no se permite montar un disco en memoria (%1)")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

}  // namespace aparte
