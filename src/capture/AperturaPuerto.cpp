/*
 * Turns a saved port setting into an open, configured serial port and answers with a Resultado.
 * The steps run in a fixed order: read the port number and speed, map the number to a device path,
 * open it, then set the line. The first step that fails ends the run with its own text and number.
 */
#include "capture/AperturaPuerto.h"

#include "core/PuertosSerie.h"
#include "core/basFuncionesDatos.h"
#include "core/db/DbError.h"

#include <QFileInfo>
#include <QSerialPort>

#include <exception>

namespace AperturaPuerto {

Resultado Abrir(QSerialPort& puerto, const ajustes::Ajuste& ajustePuerto, const std::function<long()>& leerVelocidad,
                const QString& dispositivo)
{
    const QString sinAbrir = QStringLiteral("No se pudo abrir el puerto ") + dispositivo;
    int numero = 0;
    // This start value never reaches the port: the reader either replaces it or throws, and both
    // handlers return.
    long velocidad = 9600;
    try {
        numero = basFunciones::ObtenerPuerto(ajustePuerto.nombre());
        if (numero == 0)
            return {};  // ObtenerPuerto has said so
        velocidad = leerVelocidad();
    } catch (const db::Error& e) {
        // The conversion's own number: a port beyond the short range is an overflow.
        return {false, sinAbrir + QStringLiteral(": el puerto o la velocidad guardados no son números."), false, e.number};
    } catch (const std::exception&) {
        return {false, sinAbrir + QStringLiteral(": el puerto o la velocidad guardados no son números."), false, 13};
    }
    const QString nombre = PuertosSerie::Nombre(numero);
    const QString ruta = PuertosSerie::RutaDePuerto(numero);
    // Checked before opening, so that a number without a device is reported apart, with
    // sinDispositivo set, from a device that refuses.
    if (ruta.isEmpty())
        return {false, sinAbrir + QStringLiteral(" (%1): no hay un dispositivo asignado a ese puerto en este equipo.").arg(nombre),
                true, 8002};
    const auto fallo = [&](const QString& motivo, long numeroFallo = 8010) {
        return Resultado{false, sinAbrir + QStringLiteral(" (%1, %2): %3").arg(nombre, ruta, motivo), false, numeroFallo};
    };
    puerto.setPortName(ruta);
    if (!puerto.open(QIODevice::ReadOnly)) {
        // Looked at only after the open has failed: it picks the message and does not decide
        // whether to try.
        if (!QFileInfo::exists(ruta))
            return fallo(QStringLiteral("el dispositivo no existe."));
        if (puerto.error() == QSerialPort::PermissionError)
            return fallo(QStringLiteral("el puerto está en uso o no tiene permiso para abrirlo."), 8005);
        return fallo(puerto.errorString());
    }
    // The first refused setting stops the chain. The port is already open here, so this path has
    // to close it.
    if (!puerto.setBaudRate(qint32(velocidad)) || !puerto.setDataBits(QSerialPort::Data8)
        || !puerto.setParity(QSerialPort::NoParity) || !puerto.setStopBits(QSerialPort::OneStop)
        || !puerto.setFlowControl(QSerialPort::HardwareControl)) {
        // Read before close(), which resets the error string.
        const QString motivo = puerto.errorString();
        puerto.close();
        return fallo(motivo);
    }
    // Pseudo-terminals and some adapters have no modem lines: not a failure.
    puerto.setDataTerminalReady(true);
    // A failed DTR request leaves an error on the port; clearing it keeps later error checks from
    // taking it for a reading failure.
    puerto.clearError();
    return {true, {}};
}

}  // namespace AperturaPuerto
