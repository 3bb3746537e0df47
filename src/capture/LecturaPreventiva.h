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

// A read of "Registrar Salud Preventiva": the main treatment given to the
// read animal (one per animal, treatment and day), then the additional slots.
class LecturaPreventiva {
public:
    struct Opciones {
        qint64 idTratamiento = 0; // 0: no main treatment selected
        QString cantidad;         // the main quantity as typed
        qint64 cuenta = 0;
        QDate fecha;
        SlotsTratamiento adicionales;
    };

    explicit LecturaPreventiva(std::shared_ptr<db::Connection> c) : m_c(std::move(c)) {}

    // The animal whose main treatment was recorded (to list), or nullopt.
    std::optional<AnimalLeido> ProcesarMicrochip(const QString& codigo, const Opciones& o);

private:
    bool GrabarPreventiva(const AnimalLeido& a, const Opciones& o);

    std::shared_ptr<db::Connection> m_c;
    TratamientosLector m_tratamientos;
};
