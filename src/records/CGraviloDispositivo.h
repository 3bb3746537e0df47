#pragma once

#include "core/PropietarioFilas.h"

// The owner of GraviloDispositivo: the farm's readers and other devices of
// the collar service, by IMEI and type.
class CGraviloDispositivo {
public:
    // The rows of GraviloDispositivo a grid saves through this owner: each names its IMEI.
    class Filas : public PropietarioFilas {
    public:
        Filas() : PropietarioFilas(QStringLiteral("GraviloDispositivo")) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };
};
