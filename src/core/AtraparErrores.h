#pragma once

#include "core/ControlErrores.h"
#include "core/db/DbError.h"

#include <QString>

#include <exception>

// The error trap of the core procedures: runs a step, passes a failure to the
// central handler under the procedure's name and obeys the answer (4 runs
// the step again; anything else ends it). True when the step finished.
// `respuesta`, when given, receives the handler's last answer (0 when the
// step finished at once).
template <class Paso>
bool AtraparErrores(const QString& procedimiento, const QString& modulo, Paso&& paso, int numeroPaso = 0,
                    int* respuesta = nullptr)
{
    if (respuesta)
        *respuesta = 0;
    for (;;) {
        long numero = 0;
        QString descripcion;
        try {
            paso();
            return true;
        } catch (const db::Error& e) {
            numero = e.number;
            descripcion = e.description;
        } catch (const std::exception& e) {
            numero = db::err::kEngine;
            descripcion = QString::fromLocal8Bit(e.what());
        }
        const int r = ControlErrores::ManejoErrores(numero, descripcion, procedimiento, modulo, numeroPaso);
        if (respuesta)
            *respuesta = r;
        if (r != ControlErrores::Reintentar)
            return false;
    }
}
