#pragma once

#include "capture/BusquedaChip.h"
#include "capture/TratamientosLector.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace db {
class Connection;
}

// A read of "Registrar Cambio Potrero": the animal leaves the paddock it is
// in on the date and enters the destination, then the slots' treatments.
class LecturaPotrero {
public:
    struct Opciones {
        qint32 idPotreroDestino = 0;
        QString potreroDestino; // the destination's name, for the messages
        QDate fecha;
        SlotsTratamiento tratamientos;
    };

    explicit LecturaPotrero(std::shared_ptr<db::Connection> c) : m_c(std::move(c)) {}

    // The whole read; the moved animal (to list) or nullopt when refused or
    // not written. Questions and refusals come before the move's one
    // transaction; the treatments follow in their own.
    std::optional<AnimalLeido> ProcesarMicrochip(const QString& codigo, const Opciones& o);

    // The checks: an open stay begun on or before the date, no entry into the
    // destination that day, the quantities of the slots. Fills the current paddock.
    bool ValidarCambioPotrero(const AnimalLeido& a, const Opciones& o, qint32& idPotreroActual);

private:
    std::shared_ptr<db::Connection> m_c;
    TratamientosLector m_tratamientos;
};
