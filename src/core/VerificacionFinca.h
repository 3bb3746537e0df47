#pragma once

#include "core/Progreso.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace db {
class Connection;
class WriteGate;
}

// The day's structure check of the open farm (PRAGMA quick_check), run
// beside it: on a connection and a thread of its own, so the farm shows and
// reads at once while a large file is read through.
//
// Nothing is written into a farm whose check has not passed: for as long as
// it runs, the check's connection holds the file's write lock, and its gate
// (puerta(), set on the farm's own connection) gives the word on what a
// write that meets that lock does. Until the verdict it waits for it (at
// most as long as a check of the farm's size may take, esperaEscritura,
// then it is refused with kTextoVerificando); a sound farm lets the lock go
// and then opens the gate, so the write goes on. A farm found damaged keeps
// the lock until it closes and refuses every write at once with
// kTextoDanada; the program closes the farm as soon as it hears the verdict
// (detener). A farm opened for reading only is checked without the lock
// and without a gate: nothing can write into it.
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

    // What a write on the farm is told while the check runs past its wait,
    // and once the farm was found damaged.
    static const QString kTextoVerificando;
    static const QString kTextoDanada;

    QString ruta() const { return m_ruta; }
    // The word on the farm's writes; null for a farm opened for reading.
    const std::shared_ptr<db::WriteGate>& puerta() const { return m_puerta; }
    Estado estado() const;
    // How far the check has read the file, 0 to 99; any thread.
    int avance() const { return m_avance.load(); }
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

    // How a write of the farm that meets the check still running waits for
    // its verdict, on the farm's thread (db::WriteGate::Waiter): the program
    // shows the wait. Every check's gate takes it. Empty: the write waits
    // unseen.
    using Espera = std::function<void(const std::function<bool()>& esperarUnPoco)>;
    static void setEspera(Espera espera);

    // Tests: called on the check's thread once the file was read, before
    // the verdict is given, so a test can hold the verdict as long as it
    // looks at the farm. Empty: nothing.
    static void setAntesDelVeredicto(std::function<void()> f);

private:
    void correr(std::shared_ptr<db::Connection> c);
    void fijar(Estado e, const QString& hallazgos);

    QString m_ruta;
    std::shared_ptr<db::WriteGate> m_puerta;
    std::function<void(Estado)> m_alTerminar;
    mutable std::mutex m_mutex;
    std::condition_variable m_cambio;
    Estado m_estado = Estado::EnCurso;
    QString m_hallazgos;
    bool m_parar = false;
    std::atomic<int> m_avance{0};
    std::thread m_hilo;
    // The verdict reaches the event loop in a call that first asks whether
    // the object is still there.
    std::shared_ptr<int> m_vivo = std::make_shared<int>(0);
};
