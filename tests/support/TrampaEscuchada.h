#pragma once

// While it lives the central handler's box is answered from a queue and
// every failure it hears is kept as "module.procedure" (the error number
// ahead with `conNumero`), so a test sees under which trap a failure went.

#include "core/ControlErrores.h"
#include "core/DialogService.h"

#include <QStringList>

#include <initializer_list>

struct TrampaEscuchada {
    explicit TrampaEscuchada(std::initializer_list<int> respuestas = {}, bool conNumero = false)
    {
        for (int r : respuestas)
            dialogos.encolarRespuesta(r);
        ControlErrores::setObservador([this, conNumero](long numero, const QString& procedimiento,
                                                        const QString& modulo) {
            const QString donde = modulo + u'.' + procedimiento;
            atrapados << (conNumero ? QString::number(numero) + u' ' + donde : donde);
        });
    }
    ~TrampaEscuchada() { ControlErrores::setObservador({}); }
    TrampaEscuchada(const TrampaEscuchada&) = delete;
    TrampaEscuchada& operator=(const TrampaEscuchada&) = delete;

    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
    QStringList atrapados;
};
