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

// A read of "Registrar Servicio": a service of the read female by the
// chosen sire, then the slots' treatments.
class LecturaServicio {
public:
    struct Opciones {
        qint32 idToro = 0;     // 0: no sire selected
        qint32 idEmpleado = 0; // 0: no inseminator
        QString observaciones;
        QDate fecha;
        SlotsTratamiento tratamientos;
    };

    explicit LecturaServicio(std::shared_ptr<db::Connection> c) : m_c(std::move(c)) {}

    // The serviced female (to list), or nullopt when refused or not written.
    std::optional<AnimalLeido> ProcesarMicrochip(const QString& codigo, const Opciones& o);

    // Sire chosen, a female, no heat or service that day, the quantities.
    bool ValidarDatosServicio(const AnimalLeido& a, const Opciones& o);

private:
    std::shared_ptr<db::Connection> m_c;
    TratamientosLector m_tratamientos;
};
