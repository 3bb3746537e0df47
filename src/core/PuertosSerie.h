#pragma once

#include <QString>

// The serial ports of the devices. The farm stores a port as a number, 1 to
// 100 ("COM45" is 45), the same on every machine that synchronises it; each
// machine says which device path a number stands for, in its own per-user
// registry (RegTool), since Linux names its ports by path (/dev/ttyUSB0,
// /dev/ttyS1, pseudo-terminals, links).
namespace PuertosSerie {

constexpr int kMaximo = 100;

// "COM" + number ("" for 0).
QString Nombre(int numero);
// The device path mapped to the number on this machine ("" when none).
QString RutaDePuerto(int numero);
// Maps the number to a device path (an empty path removes the mapping).
// False for a number outside 1..100 or when the registry refuses the write.
bool AsignarRuta(int numero, const QString& ruta);

}  // namespace PuertosSerie
