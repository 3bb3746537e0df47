#pragma once

#include "records/FilasEvento.h"

// The owner of Lana: the wool clipped from an animal on a day, in kilos.
class CLana {
public:
    // The rows of Lana a grid saves through this owner: an animal, a date up to today and kilos
    // above 0.
    class Filas : public FilasEvento {
    public:
        Filas() : FilasEvento(QStringLiteral("Lana")) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };
};
