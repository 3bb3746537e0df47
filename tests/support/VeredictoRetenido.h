#pragma once
// The day's check of a farm held once it has read the file, before its
// verdict, for as long as the object lives or until soltar(): the farm is
// then open with its check still running, whatever the machine's speed.
// The farm must not be closed while the verdict is held (the close waits
// for the check): the object goes before the farm does.

#include "core/VerificacionFinca.h"

#include <condition_variable>
#include <mutex>

namespace fincaprueba {

class VeredictoRetenido {
public:
    VeredictoRetenido()
    {
        VerificacionFinca::setAntesDelVeredicto([this] {
            std::unique_lock<std::mutex> l(m_mutex);
            m_llegado = true;
            ++m_dentro;
            m_cambio.notify_all();
            m_cambio.wait(l, [this] { return m_suelto; });
            --m_dentro;
            m_cambio.notify_all();
        });
    }
    ~VeredictoRetenido()
    {
        VerificacionFinca::setAntesDelVeredicto({});
        soltar();
        // A check let out may still be on its way out of here.
        std::unique_lock<std::mutex> l(m_mutex);
        m_cambio.wait(l, [this] { return m_dentro == 0; });
    }
    VeredictoRetenido(const VeredictoRetenido&) = delete;
    VeredictoRetenido& operator=(const VeredictoRetenido&) = delete;

    // Lets the verdict out: every check from here on gives it at once.
    void soltar()
    {
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_suelto = true;
        }
        m_cambio.notify_all();
    }
    // Waits until a check has read the file and waits here.
    void esperarLlegada()
    {
        std::unique_lock<std::mutex> l(m_mutex);
        m_cambio.wait(l, [this] { return m_llegado || m_suelto; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cambio;
    bool m_llegado = false;
    bool m_suelto = false;
    int m_dentro = 0;
};

}  // namespace fincaprueba
