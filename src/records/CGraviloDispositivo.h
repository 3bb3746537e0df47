#pragma once

#include "core/PropietarioFilas.h"

// The owner of GraviloDispositivo: the farm's readers and other devices of
// the collar service, by IMEI and type.
class CGraviloDispositivo {
public:
    // The rows of GraviloDispositivo a grid saves through this owner, as
    // typed: the device number has no check of its own.
    class Filas : public PropietarioFilas {
    public:
        Filas() : PropietarioFilas(QStringLiteral("GraviloDispositivo")) {}
    };
};
