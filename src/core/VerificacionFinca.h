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
class ReadWatch;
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
// (detener). The check's connection, as the farm's own until the verdict,
// leaves the file's journal mode as it is: changing it writes the file's
// first page. A farm opened for reading only is checked without the lock
// and without a gate: nothing can write into it.
//
// The verdict comes once: esperar() waits for it, and `alTerminar` is called
// with it on the program's main thread, from its event loop, while the
// object lives. The engine runs the check as one step: its connection reads
// the file through a ReadWatch, which tells how far the check has read it
// (avance) and lets a stop (the farm closing) end it at once, where it is,
// without a verdict; the lock goes with it.
//
// A farm found damaged some other way (a page that does not read later in
// the day, once the check passed or was not due) gets the same verdict
// (Hallada): its writes refused at once with kTextoDanadaLectura, the
// program told as by a check.
class VerificacionFinca {
public:
    enum class Estado { EnCurso, Sana, Danada, Detenida };

    // Starts the check of the farm file `ruta`. `conCerrojo`: the write lock
    // is taken before this returns, so no write of the caller comes before
    // it. Throws db::Error when the check's connection cannot be opened.
    VerificacionFinca(const QString& ruta, bool conCerrojo, std::function<void(Estado)> alTerminar = {});
    // The damaged verdict on a farm found damaged outside the check, with
    // what was found; `alTerminar` hears it from the event loop. Nothing
    // runs and nothing is opened.
    static std::shared_ptr<VerificacionFinca> Hallada(const QString& ruta, const QString& hallazgos,
                                                      std::function<void(Estado)> alTerminar = {});
    ~VerificacionFinca();  // stops the check and joins its thread
    VerificacionFinca(const VerificacionFinca&) = delete;
    VerificacionFinca& operator=(const VerificacionFinca&) = delete;

    // What a write on the farm is told while the check runs past its wait,
    // and once the farm was found damaged.
    static const QString kTextoVerificando;
    static const QString kTextoDanada;
    static const QString kTextoDanadaLectura;  // found by a read, not by the check
    // Whether a write's refusal is one of a damaged farm's.
    static bool esRechazoDanada(const QString& texto);

    QString ruta() const { return m_ruta; }
    // Found damaged by a read (Hallada), not by the check.
    bool porLectura() const { return !m_lecturas; }
    // The word on the farm's writes; null for a farm opened for reading.
    const std::shared_ptr<db::WriteGate>& puerta() const { return m_puerta; }
    Estado estado() const;
    // How far the check has read the file, 0 to 99; any thread.
    int avance() const { return m_avance.load(); }
    // The engine's findings on a damaged farm (a few lines), for the log.
    QString hallazgos() const;

    // Waits for the verdict. `progreso` is told "Verificando la granja" and
    // how far the check has come about every tenth of a second; false from
    // it ends the wait (the check goes on) and the answer is EnCurso.
    Estado esperar(const Progreso& progreso = {});
    // Ends the check and releases the lock: a check still running ends
    // without a verdict (Detenida; the next opening checks again), one that
    // has its verdict keeps it. On the farm's thread.
    void detener();
    // Asks the check to stop where it is, without waiting for it (detener
    // then finds it ended); any thread.
    void parar();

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
    // Tests: called on the check's thread each time avance() moves, so a
    // test can hold the check in the middle of the file. Empty: nothing.
    static void setAlAvanzar(std::function<void(int avance)> f);

private:
    VerificacionFinca(const QString& ruta, std::function<void(Estado)> alTerminar);
    void correr(std::shared_ptr<db::Connection> c);
    void fijar(Estado e, const QString& hallazgos);
    void leido(qint64 bytes);

    QString m_ruta;
    std::shared_ptr<db::WriteGate> m_puerta;
    std::function<void(Estado)> m_alTerminar;
    mutable std::mutex m_mutex;
    std::condition_variable m_cambio;
    Estado m_estado = Estado::EnCurso;
    QString m_hallazgos;
    bool m_parar = false;
    std::atomic<int> m_avance{0};
    // The bytes the check reads (the file's pages in use), and those its
    // connection had read before; set on the check's thread before it
    // measures.
    qint64 m_total = 1;
    qint64 m_desde = 0;
    std::atomic<bool> m_midiendo{false};
    std::shared_ptr<db::ReadWatch> m_lecturas;
    std::thread m_hilo;
    // The verdict reaches the event loop in a call that first asks whether
    // the object is still there.
    std::shared_ptr<int> m_vivo = std::make_shared<int>(0);
};
