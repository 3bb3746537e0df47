#pragma once

#include "core/PropietarioFilas.h"

// The owner of ProgramacionToros: the sires (one or two) planned for a
// female.
class CProgramacionToros {
public:
    // The rows of ProgramacionToros a grid saves through this owner: each names its female.
    class Filas : public PropietarioFilas {
    public:
        Filas() : PropietarioFilas(QStringLiteral("ProgramacionToros")) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };
};
