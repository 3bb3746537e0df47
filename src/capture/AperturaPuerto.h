#pragma once

#include "core/CatalogoAjustes.h"

#include <QString>

#include <functional>

class QSerialPort;

// Opens a chute device's serial port: the port number saved under a
// setting, the device this machine maps to it, the saved speed, 8N1 with
// hardware handshake, read only.
namespace AperturaPuerto {

struct Resultado {
    bool abierto = false;
    // Why it did not open, for the farmer; empty when the port setting's
    // own look-up has already said so.
    QString motivo;
    // The number maps to no device on this machine: a wrong port number.
    bool sinDispositivo = false;
    // The serial control's number for the failure, for the central handler:
    // 13 a stored value that is no number, 8005 a port held elsewhere,
    // 8010 any other refusal.
    long numero = 0;
};

// `ajustePuerto` is the port setting (PuertoSensor, PuertoBascula);
// `dispositivo` completes "No se pudo abrir el puerto …" ("del lector").
Resultado Abrir(QSerialPort& puerto, const ajustes::Ajuste& ajustePuerto, const std::function<long()>& leerVelocidad,
                const QString& dispositivo);

}  // namespace AperturaPuerto
