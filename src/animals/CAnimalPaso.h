#pragma once

// The error trap shared by the CAnimal implementation files.

#include "records/CAnimal.h"
#include "core/AtraparErrores.h"
#include "core/db/DbError.h"

template <class F>
bool CAnimal::paso(const QString& procedimiento, int numeroPaso, F&& f, const QString& modulo)
{
    m_paso = numeroPaso;
    bool rebind = true;  // a renewed open-farm handle is taken once per step
    Trampa trampa(numeroPaso);
    trampa.antes = [this](const db::Error&) { m_fallo = true; };
    const ResultadoPaso r = AtraparErrores(procedimiento, modulo, [&] {
        try {
            f();
        } catch (const db::Error& e) {
            if (e.number != db::err::kInvalidObject || !rebind || !recuperarManejador())
                throw;
            rebind = false;
            f();
        }
    }, trampa);
    if (r)
        return true;
    ++m_fallos;
    if (r.fin == FinPaso::Siguiente)
        return false;
    throw Salida{};
}
