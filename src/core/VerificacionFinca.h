#pragma once

#include "core/Progreso.h"

#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace db {
class Connection;
}

// The day's structure check of the open farm (PRAGMA quick_check), run
// beside it: on a connection and a thread of its own, so the farm shows and
// reads at once while a large file is read through.
//
// Nothing is written into a farm whose check has not passed: for as long as
// it runs, the check's connection holds the file's write lock, so a write on
// any other connection waits (the farm's own connection as long as a check
// of its size may take, esperaEscritura) and goes on once the check passed.
// A farm found damaged keeps the lock until it closes: a write that was
// waiting is refused when its wait ends, and the program closes the farm as
// soon as it hears the verdict and closes it (detener). A farm opened for
// reading only is checked
// without the lock: nothing can write into it.
//
// The verdict comes once: esperar() waits for it, and `alTerminar` is called
// with it on the program's main thread, from its event loop, while the
// object lives. A stop (the farm closing) ends the check where it is,
// without a verdict, and releases the lock.
class VerificacionFinca {
public:
    enum class Estado { EnCurso, Sana, Danada, Detenida };

    // Starts the check of the farm file `ruta`. `conCerrojo`: the write lock
    // is taken before this returns, so no write of the caller comes before
    // it. Throws db::Error when the check's connection cannot be opened.
    VerificacionFinca(const QString& ruta, bool conCerrojo, std::function<void(Estado)> alTerminar = {});
    ~VerificacionFinca();  // stops the check and joins its thread
    VerificacionFinca(const VerificacionFinca&) = delete;
    VerificacionFinca& operator=(const VerificacionFinca&) = delete;

    QString ruta() const { return m_ruta; }
    Estado estado() const;
    // The engine's findings on a damaged farm (a few lines), for the log.
    QString hallazgos() const;

    // Waits for the verdict. `progreso` is told "Verificando la granja"
    // about every tenth of a second; false from it ends the wait (the check
    // goes on) and the answer is EnCurso.
    Estado esperar(const Progreso& progreso = {});
    // Ends the check and releases the lock: a check still running ends
    // without a verdict (Detenida; the next opening checks again), one that
    // has its verdict keeps it. On the farm's thread.
    void detener();

    // How long a write on the farm's own connection waits for the verdict
    // of a farm of `bytes`, in ms: well past what its check takes.
    static int esperaEscritura(qint64 bytes);

private:
    void correr(std::shared_ptr<db::Connection> c);
    void fijar(Estado e, const QString& hallazgos);

    QString m_ruta;
    std::function<void(Estado)> m_alTerminar;
    mutable std::mutex m_mutex;
    std::condition_variable m_cambio;
    Estado m_estado = Estado::EnCurso;
    QString m_hallazgos;
    bool m_parar = false;
    std::thread m_hilo;
    // The verdict reaches the event loop in a call that first asks whether
    // the object is still there.
    std::shared_ptr<int> m_vivo = std::make_shared<int>(0);
};
