#pragma once

#include "core/ControlErrores.h"
#include "core/db/DbError.h"

#include <QString>

#include <exception>
#include <functional>
#include <utility>

// The one error trap of the program: runs a step, hands a failure (a
// db::Error, or any std::exception as an engine error) to the central
// handler under the procedure, module and step number, and obeys the
// answer: 4 runs the step again, 5 goes on past the step, anything else
// leaves. The caller learns which, so a failed read is never taken for
// "no data".

// How a trapped step ended.
enum class FinPaso {
    Hecho,      // the step ran to its end
    Siguiente,  // it failed and the handler said to go on past it
    Salida,     // it failed and the handler said to leave
};

struct ResultadoPaso {
    FinPaso fin = FinPaso::Hecho;
    int respuesta = 0;  // the handler's last answer; 0 when the step ran at once
    long numero = 0;    // the last failure, when there was one
    QString descripcion;

    // True only when the step ran: most callers treat "go on" as a failure.
    operator bool() const { return fin == FinPaso::Hecho; }
    // True when the step ran or the handler said to go on past it.
    bool siguio() const { return fin != FinPaso::Salida; }
};

// What a call site adds to the trap.
struct Trampa {
    Trampa() = default;
    explicit Trampa(int numeroPaso, long idAnimal = 0) : paso(numeroPaso), idAnimal(idAnimal) {}

    int paso = 0;
    long idAnimal = 0;
    // A step that must not start again (work already done would be done
    // twice): the handler is told and any answer leaves.
    bool unaVez = false;
    // Sees each failure, still inside its catch, before the handler does: it
    // may keep the text, or rethrow (`throw;`) a failure its caller handles.
    std::function<void(const db::Error&)> antes;
};

template <class Paso>
ResultadoPaso AtraparErrores(const QString& procedimiento, const QString& modulo, Paso&& paso, const Trampa& trampa)
{
    ResultadoPaso r;
    for (;;) {
        try {
            paso();
            r.fin = FinPaso::Hecho;
            return r;
        } catch (const db::Error& e) {
            r.numero = e.number;
            r.descripcion = e.description;
            if (trampa.antes)
                trampa.antes(e);
        } catch (const std::exception& e) {
            r.numero = db::err::kEngine;
            r.descripcion = QString::fromLocal8Bit(e.what());
            if (trampa.antes)
                trampa.antes(db::Error(r.numero, r.descripcion));
        }
        r.respuesta = ControlErrores::ManejoErrores(r.numero, r.descripcion, procedimiento, modulo, trampa.paso,
                                                    trampa.idAnimal);
        switch (ControlErrores::Interpretar(r.respuesta)) {
        case ControlErrores::Accion::Reintentar:
            if (trampa.unaVez) {
                r.fin = FinPaso::Salida;
                return r;
            }
            continue;
        case ControlErrores::Accion::Continuar:
            r.fin = trampa.unaVez ? FinPaso::Salida : FinPaso::Siguiente;
            return r;
        case ControlErrores::Accion::Salir:
            r.fin = FinPaso::Salida;
            return r;
        }
    }
}

// The short form: the step number and, when given, the handler's last
// answer (0 when the step finished at once).
template <class Paso>
ResultadoPaso AtraparErrores(const QString& procedimiento, const QString& modulo, Paso&& paso, int numeroPaso = 0,
                             int* respuesta = nullptr)
{
    ResultadoPaso r = AtraparErrores(procedimiento, modulo, std::forward<Paso>(paso), Trampa(numeroPaso));
    if (respuesta)
        *respuesta = r.respuesta;
    return r;
}
