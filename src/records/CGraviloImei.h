#pragma once

#include "core/PropietarioFilas.h"

// The owner of GraviloImei: the collar (its IMEI and type) an animal wears,
// and the name the collar's service knows her by.
class CGraviloImei {
public:
    // The rows of GraviloImei a grid saves through this owner, as typed: the
    // device number and the names have no check of their own.
    class Filas : public PropietarioFilas {
    public:
        Filas() : PropietarioFilas(QStringLiteral("GraviloImei")) {}
    };
};
