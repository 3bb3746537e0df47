#pragma once

#include "records/FilasEvento.h"

// The owner of MedicionUltrasonido: an ultrasound measurement of an
// animal's loin on a day, with the technicians who took and read it.
class CMedicionUltrasonido {
public:
    // The rows of MedicionUltrasonido a grid saves through this owner: an animal and a date up to
    // today.
    class Filas : public FilasEvento {
    public:
        Filas() : FilasEvento(QStringLiteral("MedicionUltrasonido")) {}
    };
};
