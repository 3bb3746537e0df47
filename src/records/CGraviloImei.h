#pragma once

#include "core/PropietarioFilas.h"

// The owner of GraviloImei: the collar (its IMEI and type) an animal wears,
// and the name the collar's service knows her by.
class CGraviloImei {
public:
    // The rows of GraviloImei a grid saves through this owner: each names its IMEI.
    class Filas : public PropietarioFilas {
    public:
        Filas() : PropietarioFilas(QStringLiteral("GraviloImei")) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };
};
