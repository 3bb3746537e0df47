#pragma once

// What the animated chart's walks share: a pace the walk fires itself and
// the wait for a window of the manager.

#include "support/Paseo.h"

#include "animated/frmVideodata.h"
#include "core/ui/WindowManager.h"

#include <functional>
#include <memory>

namespace paseovideodata {

using paseo::Paseo;

// A pace the walk fires: no tick happens by itself.
class PulsoManual final : public PulsoVideodata {
public:
    static inline PulsoManual* ultimo = nullptr;
    PulsoManual() { ultimo = this; }
    ~PulsoManual() override
    {
        if (ultimo == this)
            ultimo = nullptr;
    }
    void programar(std::function<void()> tick) override { m_tick = std::move(tick); }
    void detener() override { m_tick = nullptr; }
    bool activo() const override { return bool(m_tick); }
    // The programmed tick, as the timer would run it.
    bool disparar()
    {
        if (!m_tick)
            return false;
        auto t = m_tick;
        t();
        return true;
    }

private:
    std::function<void()> m_tick;
};

struct ConPulsoManual {
    ConPulsoManual() { frmVideodata::InstalarPulso([] { return std::make_unique<PulsoManual>(); }); }
    ~ConPulsoManual() { frmVideodata::InstalarPulso({}); }
};

template <class T>
T* ventana(const QString& nombre)
{
    T* v = nullptr;
    Paseo::esperar([&] {
        auto& wm = WindowManager::instancia();
        v = wm.estaCargada(nombre) ? qobject_cast<T*>(wm.ventana(nombre)) : nullptr;
        return v && v->isVisible();
    });
    return v;
}

}  // namespace paseovideodata
