#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

// The farm's dashboard page of the multi-farm dashboard service, opened
// already logged in: the login address carries Base64(alias:password) in
// its path (the service's contract). The address is https with the
// certificate verified (plain http only to 127.0.0.1 when the test setting
// allows it) and a setting without a built-in host. The login address is
// never logged, shown or written: only its answer is kept, and only a whole
// 200 is a dashboard.
namespace DashboardGranja {

struct Configuracion {
    QString direccion;  // the service's base address
    QString archivoCA;  // an authority trusted besides the system's
    bool permitirHttpLocal = false;
    long segundosConexion = 30;
    long segundosPrimerByte = 30;  // by the program's clock (Reloj)
    long segundosSilencio = 30;
};
// Multifinca/DireccionDashboard, Multifinca/ArchivoCertificados,
// Multifinca/PermitirHttpLocal.
Configuracion DeAjustes();

// Empty when the address may be used; else the message to show.
QString ErrorDireccion(const Configuracion& c);

// The base address, "/login/externoVesk/", then the Base64 of alias ":"
// password (at least ":" when both are empty).
QString DireccionLogin(const QString& base, const QString& alias, const QString& clave);
// Scheme, host and port of the address, with "/": where the page's own
// relative requests go.
QString Origen(const QString& direccion);

struct Pagina {
    bool ok = false;
    QByteArray cuerpo;
    std::vector<QByteArray> cookies;  // the Set-Cookie values of the answer
};

// GET of the login address: a 200 read whole is the page; a refused or
// untrusted connection, any other status, a cut body or no first byte
// within segundosPrimerByte is not. `alEsperar` runs while it waits (the
// window repaints).
Pagina Cargar(const Configuracion& c, const QString& direccion, const std::function<void()>& alEsperar = {});

inline QString Pregunta() { return QStringLiteral("¿Está seguro que desea sincronizar el dashboard?"); }
inline QString Titulo() { return QStringLiteral("Dashboard de la granja"); }
inline QString MensajeFallo() { return QStringLiteral("No se pudo abrir el dashboard de la granja."); }
inline QString SinDireccion() { return QStringLiteral("Falta la dirección del servicio de dashboard."); }
inline QString SinHttps() { return QStringLiteral("La dirección del servicio de dashboard debe usar https."); }
inline QString DireccionNoValida() { return QStringLiteral("La dirección del servicio de dashboard no es válida."); }

}  // namespace DashboardGranja
