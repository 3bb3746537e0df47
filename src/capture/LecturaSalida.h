#pragma once

#include "capture/BusquedaChip.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace db {
class Connection;
}

// A read of "Registrar Salida": the animal leaves the farm on the date with
// the chosen reason and destination.
class LecturaSalida {
public:
    struct Opciones {
        qint32 idMotivo = 0;  // 0: no reason selected
        qint32 idDestino = 0; // 0: no destination selected
        QDate fecha;
    };

    explicit LecturaSalida(std::shared_ptr<db::Connection> c) : m_c(std::move(c)) {}

    // The whole read: look-up, checks, then the exit row, the open stays
    // closed on the date and the animal gone, in one transaction. The animal
    // to list, or nullopt when refused or not written.
    std::optional<AnimalLeido> ProcesarMicrochip(const QString& codigo, const Opciones& o);

    // An exit of the animal on or after the date refuses the read.
    bool ValidarSalidaExistente(const AnimalLeido& a, const QDate& fecha);

private:
    std::shared_ptr<db::Connection> m_c;
};
