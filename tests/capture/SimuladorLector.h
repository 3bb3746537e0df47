#pragma once

// A tag reader on a pseudo-terminal: the device end (`ruta`) is what the
// program opens; the test speaks the reader's bytes from the other end.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <functional>

namespace simulador {

class SimuladorLector {
public:
    SimuladorLector()
    {
        m_maestro = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_maestro >= 0 && grantpt(m_maestro) == 0 && unlockpt(m_maestro) == 0) {
            m_ruta = QString::fromLocal8Bit(ptsname(m_maestro));
            // Never read: it only tells how much of what was sent the program
            // has not taken yet.
            m_vigia = ::open(ptsname(m_maestro), O_RDWR | O_NOCTTY | O_NONBLOCK);
        }
        termios t{};
        if (tcgetattr(m_maestro, &t) == 0) {
            cfmakeraw(&t); // bytes pass as sent: no CR/LF mapping, no echo
            tcsetattr(m_maestro, TCSANOW, &t);
        }
    }
    ~SimuladorLector()
    {
        Apagar();
        if (m_vigia >= 0)
            ::close(m_vigia);
    }
    SimuladorLector(const SimuladorLector&) = delete;
    SimuladorLector& operator=(const SimuladorLector&) = delete;

    const QString& ruta() const { return m_ruta; }

    // Sends one piece and lets the program take it before the next: it waits
    // until the program has read the bytes (however busy the machine is),
    // then lets it work on them for `esperaMs`.
    bool Enviar(const QByteArray& b, int esperaMs = 60)
    {
        const bool ok = ::write(m_maestro, b.constData(), size_t(b.size())) == b.size();
        EsperarA([this] { return PorLeer() == 0; }, 5000);
        Esperar(esperaMs);
        return ok;
    }
    // Bytes sent that the program has not read yet.
    int PorLeer() const
    {
        int n = 0;
        return m_vigia >= 0 && m_maestro >= 0 && ::ioctl(m_vigia, FIONREAD, &n) == 0 ? n : 0;
    }
    // What the program has sent so far and nobody read yet (a device that
    // answers back, as a logger does).
    QByteArray Leer()
    {
        QByteArray r;
        char b[256];
        for (;;) {
            const int flags = fcntl(m_maestro, F_GETFL);
            fcntl(m_maestro, F_SETFL, flags | O_NONBLOCK);
            const ssize_t n = ::read(m_maestro, b, sizeof b);
            fcntl(m_maestro, F_SETFL, flags);
            if (n <= 0)
                return r;
            r.append(b, qsizetype(n));
        }
    }
    // The reader unplugged: the far end closes.
    void Apagar()
    {
        if (m_maestro >= 0)
            ::close(m_maestro);
        m_maestro = -1;
    }

    static void Esperar(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    static bool EsperarA(const std::function<bool()>& cond, int ms = 2000)
    {
        QElapsedTimer t;
        t.start();
        while (!cond() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return cond();
    }

private:
    int m_maestro = -1;
    int m_vigia = -1;
    QString m_ruta;
};

} // namespace simulador
