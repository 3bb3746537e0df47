#pragma once

#include "records/FilasEvento.h"

// The owner of ControlMastitis: the mastitis test of a female's two
// halves on a day (0 to 10 each; 0 is a clean half).
class CControlMastitis {
public:
    // The rows of ControlMastitis a grid saves through this owner: an animal, a date up to today
    // and each half scored from 0 to 10.
    class Filas : public FilasEvento {
    public:
        Filas() : FilasEvento(QStringLiteral("ControlMastitis")) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };
};
