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

// A read of "Registrar Movimiento En Grupos": the read animal enters or
// leaves the chosen group on the date, then the slots' treatments.
class LecturaGrupo {
public:
    struct Opciones {
        qint32 idGrupo = 0;
        QString grupo; // the group's name, for the messages
        bool ingreso = true; // "Ingreso a Grupo"; false: "Salida de Grupo"
        QDate fecha;
        SlotsTratamiento tratamientos;
    };

    explicit LecturaGrupo(std::shared_ptr<db::Connection> c) : m_c(std::move(c)) {}

    // The moved animal (to list), or nullopt when refused or not written.
    // A read that passed its checks records its treatments, the move written
    // or not.
    std::optional<AnimalLeido> ProcesarMicrochip(const QString& codigo, const Opciones& o);

    // Entry: not in the group now, no entry into it that day. Exit: in the
    // group now, since no later day. Then the slots' quantities.
    bool ValidarMovimientoGrupo(const AnimalLeido& a, const Opciones& o);

private:
    std::shared_ptr<db::Connection> m_c;
    TratamientosLector m_tratamientos;
};
