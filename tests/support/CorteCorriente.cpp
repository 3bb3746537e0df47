/*
 * Wraps the process's fsync, fdatasync and rename, so that successful calls concerning the
 * recorded folder append steps to one process-wide log. Registro's constructor takes the starting
 * names and bytes and turns recording on; reconstruir replays the first k steps over that start
 * and writes out the result. Names map to inodes and bytes are kept by inode, so a rename moves a
 * name without touching the bytes held for its file. The log is shared, so only one Registro may
 * record at a time.
 */
#include "CorteCorriente.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Nombres = std::map<QString, quint64>;  // name -> inode

// A file sync fills datos, a folder sync sets the flag, and a rename leaves both unset: its names
// were seen but not yet synced.
struct Paso {
    Nombres nombres;                   // the folder's names right after the step
    bool carpetaSincronizada = false;  // the step synced the folder
    std::optional<std::pair<quint64, QByteArray>> datos;  // a file synced: its inode and bytes
};

struct Estado {
    std::mutex mutex;
    bool activo = false;
    QString carpeta;
    dev_t dispositivo = 0;
    ino_t inodoCarpeta = 0;
    Nombres inicio;
    std::map<quint64, QByteArray> contenidoInicial;
    std::vector<Paso> pasos;
};

Estado& estado()
{
    // Built on first use, so a sync made by another library during static start-up still finds it
    // ready.
    static Estado e;
    return e;
}

Nombres nombres(const QString& carpeta)
{
    Nombres r;
    for (const QFileInfo& f : QDir(carpeta).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        // lstat gives a link's own inode, not its target's. A file gone since the listing is left
        // out.
        struct stat st {};
        if (::lstat(QFile::encodeName(f.absoluteFilePath()).constData(), &st) == 0)
            r[f.fileName()] = quint64(st.st_ino);
    }
    return r;
}

QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// After a sync of `fd` (already done): what the disk holds now.
void anotarSync(int fd)
{
    Estado& e = estado();
    // The mutex is not recursive: nothing done under it may sync or rename, since that call would
    // come back here and wait on itself.
    std::lock_guard<std::mutex> l(e.mutex);
    if (!e.activo)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_dev != e.dispositivo)
        return;
    Paso p;
    if (S_ISDIR(st.st_mode)) {
        if (st.st_ino != e.inodoCarpeta)
            return;
        p.carpetaSincronizada = true;
    } else if (S_ISREG(st.st_mode)) {
        p.nombres = nombres(e.carpeta);
        bool enCarpeta = false;
        // A descriptor carries no name, so the file belongs to the folder if its inode is among
        // those listed.
        for (const auto& [nombre, inodo] : p.nombres)
            enCarpeta = enCarpeta || inodo == quint64(st.st_ino);
        if (!enCarpeta)
            return;
        // Opening through /proc starts a separate read at byte 0, so it works for a write-only
        // descriptor and leaves the caller's offset alone.
        p.datos.emplace(quint64(st.st_ino), leer(QStringLiteral("/proc/self/fd/%1").arg(fd)));
    } else {
        return;
    }
    if (p.carpetaSincronizada)
        p.nombres = nombres(e.carpeta);
    e.pasos.push_back(std::move(p));
}

void anotarNombres()
{
    Estado& e = estado();
    std::lock_guard<std::mutex> l(e.mutex);
    if (!e.activo)
        return;
    Paso p;
    p.nombres = nombres(e.carpeta);
    // Replacing a file under the same name still counts as a change, because the name then maps to
    // another inode.
    if (!e.pasos.empty() && e.pasos.back().nombres == p.nombres && !e.pasos.back().datos)
        return;
    e.pasos.push_back(std::move(p));
}

template <class F>
F real(const char* nombre)
{
    // RTLD_NEXT skips this binary's own definition; calling the function by name would recurse.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nombre));
}

}  // namespace

// The process's own sync and rename calls come here first (the test binary
// defines them, so every library's calls resolve to these).
extern "C" int fsync(int fd)
{
    static const auto f = real<int (*)(int)>("fsync");
    const int r = f(fd);
    // A failed call records nothing, and its errno reaches the caller untouched.
    if (r == 0)
        anotarSync(fd);
    return r;
}

extern "C" int fdatasync(int fd)
{
    static const auto f = real<int (*)(int)>("fdatasync");
    const int r = f(fd);
    if (r == 0)
        anotarSync(fd);
    return r;
}

extern "C" int rename(const char* de, const char* a)
{
    static const auto f = real<int (*)(const char*, const char*)>("rename");
    const int r = f(de, a);
    if (r == 0)
        anotarNombres();
    return r;
}

namespace corte {

Registro::Registro(const QString& carpeta)
{
    Estado& e = estado();
    std::lock_guard<std::mutex> l(e.mutex);
    e.carpeta = QFileInfo(carpeta).absoluteFilePath();
    struct stat st {};
    ::stat(QFile::encodeName(e.carpeta).constData(), &st);
    e.dispositivo = st.st_dev;
    e.inodoCarpeta = st.st_ino;
    e.inicio = nombres(e.carpeta);
    e.contenidoInicial.clear();
    for (const auto& [nombre, inodo] : e.inicio)
        e.contenidoInicial[inodo] = leer(e.carpeta + u'/' + nombre);
    e.pasos.clear();
    e.activo = true;
}

Registro::~Registro()
{
    detener();
}

void Registro::detener()
{
    Estado& e = estado();
    std::lock_guard<std::mutex> l(e.mutex);
    // The steps stay, so cuts can still be rebuilt after recording stops.
    e.activo = false;
}

int Registro::cortes() const
{
    Estado& e = estado();
    std::lock_guard<std::mutex> l(e.mutex);
    return int(e.pasos.size()) + 1;
}

void Registro::reconstruir(int k, bool nombresSincronizados, const QString& destino) const
{
    Estado& e = estado();
    std::lock_guard<std::mutex> l(e.mutex);
    // After a file sync, a rename and a folder sync, k = 2 gives the new names in vistos but the
    // starting ones in sincronizados; at k = 3 both agree.
    Nombres vistos = e.inicio, sincronizados = e.inicio;
    std::map<quint64, QByteArray> datos = e.contenidoInicial;
    for (int i = 0; i < k && i < int(e.pasos.size()); ++i) {
        const Paso& p = e.pasos[size_t(i)];
        vistos = p.nombres;
        if (p.carpetaSincronizada)
            sincronizados = p.nombres;
        if (p.datos)
            datos[p.datos->first] = p.datos->second;
    }
    QDir().mkpath(destino);
    for (const auto& [nombre, inodo] : nombresSincronizados ? sincronizados : vistos) {
        QFile f(destino + u'/' + nombre);
        if (!f.open(QIODevice::WriteOnly))
            continue;
        // An inode with no bytes was never synced, and its file stays empty as the open above made
        // it.
        const auto it = datos.find(inodo);
        if (it != datos.end())
            f.write(it->second);
    }
}

}  // namespace corte
