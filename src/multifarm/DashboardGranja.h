#pragma once

#include <QString>


// The farm's dashboard page of the multi-farm dashboard service, opened
// already logged in: the login address carries Base64(alias:password) in
// its path (the service's contract), and the page window's browser is
// pointed at it. The address is https (plain http only to 127.0.0.1 when
// the test setting allows it) and a setting without a built-in host; the
// login address is never logged, shown in a caption or written by us.
namespace DashboardGranja {

struct Configuracion {
    QString direccion;  // the service's base address
    bool permitirHttpLocal = false;
};
// Multifinca/DireccionDashboard, Multifinca/PermitirHttpLocal.
Configuracion DeAjustes();

// Empty when the address may be used; else the message to show.
QString ErrorDireccion(const Configuracion& c);

// The base address, "/login/externoVesk/", then the Base64 of alias ":"
// password (at least ":" when both are empty).
QString DireccionLogin(const QString& base, const QString& alias, const QString& clave);

inline QString Pregunta() { return QStringLiteral("¿Está seguro que desea sincronizar el dashboard?"); }
inline QString Titulo() { return QStringLiteral("Dashboard de la granja"); }
inline QString SinDireccion() { return QStringLiteral("Falta la dirección del servicio de dashboard."); }
inline QString SinHttps() { return QStringLiteral("La dirección del servicio de dashboard debe usar https."); }
inline QString DireccionNoValida() { return QStringLiteral("La dirección del servicio de dashboard no es válida."); }

}  // namespace DashboardGranja
