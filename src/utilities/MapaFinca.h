#pragma once

#include "core/CatalogoAjustes.h"

#include <QString>
#include <QUrl>

#include <functional>

// The farm's position on a public web map, handed to the desktop's browser.
namespace MapaFinca {

// Used for a coordinate not recorded (or not a number).
inline constexpr double kLatitudPorDefecto = 4.6;
inline constexpr double kLongitudPorDefecto = -74.16;

inline const QString kClaveDireccion = ajustes::programa::DireccionMapa.nombre();
inline const QString kFaltaDireccion = QStringLiteral("Falta la dirección del servicio de mapas.");

// A stored coordinate as a number: "." decimal, the default when empty, 0
// when it is no number.
double Coordenada(const QString& texto, double porDefecto);

// host + "/maps/@" + lat + "," + lon + ",1000m/data=!3m1!1e3", the numbers
// with up to 15 significant digits.
QString Direccion(const QString& host, double latitud, double longitud);

// Opens an address outside the program; false when it could not.
using Abridor = std::function<bool(const QUrl&)>;
// The program installs the desktop's browser at start-up; tests their own.
void InstalarAbridor(Abridor abridor);

// The farm's map: the host from the settings, the position from the farm's
// data. An empty host is told and nothing opens; whether a browser opened
// is not said (false when none did).
bool Mostrar();

}  // namespace MapaFinca
