#pragma once

// The error trap shared by the CAnimal implementation files.

#include "animals/CAnimal.h"
#include "core/ControlErrores.h"
#include "core/db/DbError.h"

template <class F>
bool CAnimal::paso(const QString& procedimiento, int numeroPaso, F&& f)
{
    m_paso = numeroPaso;
    bool rebind = true;  // a renewed open-farm handle is taken once per step
    for (;;) {
        long numero = 0;
        QString descripcion;
        try {
            f();
            return true;
        } catch (const db::Error& e) {
            numero = e.number;
            descripcion = e.description;
        } catch (const Salida&) {
            throw;
        } catch (const std::exception& e) {
            numero = db::err::kEngine;
            descripcion = QString::fromLocal8Bit(e.what());
        }
        if (numero == db::err::kInvalidObject && rebind && recuperarManejador()) {
            rebind = false;
            continue;
        }
        m_fallo = true;
        const int r = ControlErrores::ManejoErrores(numero, descripcion, procedimiento, QStringLiteral("CAnimal"),
                                                    numeroPaso, 0);
        if (r == ControlErrores::Reintentar)
            continue;
        if (r == ControlErrores::Continuar)
            return false;
        throw Salida{};
    }
}
