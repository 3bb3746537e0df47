#pragma once

#include "core/ControlErrores.h"

#include <vector>

// For the life of the object, the error handler's rows are kept in memory
// instead of written: work that holds its own transactions (on the farm's
// connection or on another file's) neither writes a row inside them nor
// loses it with a rollback. The rows go through the farm's writer when the
// object ends, once those transactions have ended; one the farm refuses
// goes to ErrCrit.txt, as any other.
class RegistroErroresDiferido {
public:
    RegistroErroresDiferido() : m_anterior(ControlErrores::registroWriter())
    {
        ControlErrores::setRegistroWriter([this](const ControlErrores::RegistroError& r) {
            m_cola.push_back(r);
            return true;
        });
    }
    ~RegistroErroresDiferido() { Liberar(); }
    RegistroErroresDiferido(const RegistroErroresDiferido&) = delete;
    RegistroErroresDiferido& operator=(const RegistroErroresDiferido&) = delete;

    // The farm's writer back, and the kept rows written through it.
    void Liberar()
    {
        if (m_liberado)
            return;
        m_liberado = true;
        ControlErrores::setRegistroWriter(m_anterior);
        for (const auto& r : m_cola) {
            bool guardado = false;
            if (m_anterior) {
                try {
                    guardado = m_anterior(r);
                } catch (...) {
                    guardado = false;
                }
            }
            if (!guardado)
                ControlErrores::EscribirErrCrit(r);
        }
        m_cola.clear();
    }

private:
    ControlErrores::RegistroWriter m_anterior;
    std::vector<ControlErrores::RegistroError> m_cola;
    bool m_liberado = false;
};
