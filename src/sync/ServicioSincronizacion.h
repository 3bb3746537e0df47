#pragma once

#include "core/JSON.h"
#include "sync/ObjetosDescarga.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace http {
class Sesion;
class Flujo;
struct Peticion;
struct Respuesta;
}

// The three calls to the central synchronisation service: the
// authentication, the download of a resource between two data versions and
// the upload of a JSON array. One call at a time, through the program's HTTP
// client, over https with the certificate verified. The credentials travel
// only in the Authorization header; no credential, header or body goes into
// any log or message.
class ServicioSincronizacion {
public:
    struct Configuracion {
        QString direccion;              // base address, ending in "/"
        QString archivoCA;              // an authority trusted besides the system's (tests)
        bool permitirHttpLocal = false; // http to 127.0.0.1 (tests)
        long segundosDatos = 1200;      // connect and stall limits of the data calls
        long segundosConexionAutenticar = 60;
        long segundosSilencioAutenticar = 30;
        // An upload body up to this size goes with its length; a longer one
        // in chunks as it is made, never held whole (or, to a service that
        // refused chunks, with its length counted first).
        qint64 bytesCuerpoEntero = qint64(1) << 20;
        // How a download's answer is handed to the writer (tests): objects
        // per batch, bytes per read of the answer.
        int objetosPorLote = ObjetosDescarga::kObjetosPorLote;
        qint64 bytesPorLectura = 65536;
    };
    // Sincronizacion/DireccionServicio, Sincronizacion/ArchivoCertificados,
    // Sincronizacion/PermitirHttpLocal.
    static Configuracion DeAjustes();

    enum class Metodo { Post = 1, Put = 2, Patch = 3 };
    // A body made while it is sent: up to `n` bytes at `destino`, how many
    // (0 at the end), or -1 to give the call up.
    using Fuente = std::function<qint64(char* destino, qint64 n)>;
    // Puts a Fuente back at its start; false when it cannot.
    using Rebobinar = std::function<bool()>;

    explicit ServicioSincronizacion(Configuracion configuracion);
    ~ServicioSincronizacion();

    // The run's error log (the window's box); every line without secrets.
    void setRegistro(std::function<void(const QString&)> registro) { m_registro = std::move(registro); }
    // Repaints while a call waits.
    void setAlProgresar(std::function<void()> f) { m_alProgresar = std::move(f); }

    // Checks the address (its error thrown as Inalcanzable with its own
    // message) and the credentials. False when the service answered other
    // than 200; true with `version` set from "versionActual", or true with
    // `version` unchanged when the answer could not be read.
    bool Autenticar(const QString& usuario, const QString& clave, qint32& version);
    // After a false Autenticar: whether the service refused the credentials
    // (401 or 403), rather than failing itself (a 5xx, a cut answer, any
    // other status).
    bool CredencialesRechazadas() const { return m_estadoAutenticacion == 401 || m_estadoAutenticacion == 403; }

    // GET resource?versionDesde=d&versionActual=a. With status 200 `datos`
    // reads the objects as the answer arrives (only a whole JSON array
    // reads to its end: ObjetosDescarga); `error` is the body for any other
    // status. `datos` must go before the next call.
    long EnviarSelect(const QString& recurso, qint32 desde, qint32 actual, const QString& usuario,
                      const QString& clave, std::unique_ptr<ObjetosDescarga>& datos, QString& error);

    // POST, PUT or PATCH of a JSON body; `error` is empty only for 201.
    // Status 0 when the answer broke off.
    long EnviarCreateUpdate(const QString& recurso, const QByteArray& cuerpo, Metodo metodo,
                            const QString& usuario, const QString& clave, QString& error);
    // The same with the body read from `cuerpo` as it goes. A cut at any
    // point, or a source that gives up, is status 0. A service that refuses
    // the body in chunks gets it again with its length, `rebobinar` putting
    // the source back at its start; the later bodies of the run are then
    // counted first.
    long EnviarCreateUpdate(const QString& recurso, const Fuente& cuerpo, const Rebobinar& rebobinar, Metodo metodo,
                            const QString& usuario, const QString& clave, QString& error);

    // The base address followed by the index's resource.
    QString RecursoTabla(int indice) const;

    static QByteArray Autorizacion(const QString& usuario, const QString& clave);

private:
    struct Respuesta;
    http::Peticion peticion(const QByteArray& metodo, const QString& direccion, const QByteArray& aceptar,
                            const QString& usuario, const QString& clave, bool autenticar) const;
    // A call that failed as the service being unreachable ends the run
    // (alcanzable); any other broken answer goes to the log (revisar).
    void alcanzable(const http::Respuesta& r, const QString& direccion) const;
    void revisar(const http::Respuesta& r, const QString& direccion) const;
    Respuesta llamar(const QByteArray& metodo, const QString& direccion, const QByteArray& aceptar,
                     const QByteArray& cuerpo, const QString& usuario, const QString& clave, bool autenticar,
                     const Fuente* fuente = nullptr, const Rebobinar* rebobinar = nullptr);
    // A GET whose answer is read as it arrives.
    std::unique_ptr<http::Flujo> abrir(const QString& direccion, const QString& usuario, const QString& clave);
    // The answer's bytes from `flujo`, failing as `revisar` says.
    ObjetosDescarga::Fuente fuenteDe(std::unique_ptr<http::Flujo> flujo, const QString& direccion);

    Configuracion m_configuracion;
    std::unique_ptr<http::Sesion> m_sesion;  // one connection for the run's calls
    std::function<void(const QString&)> m_registro;
    std::function<void()> m_alProgresar;
    long m_estadoAutenticacion = 0;
    bool m_sinTrozos = false;  // the service refused a body in chunks this run
};

// The service cannot be used: unreachable, or its address refused. The
// run ends with mensaje(); a trap that takes it reports kNumero.
class ServicioInalcanzable : public std::runtime_error {
public:
    explicit ServicioInalcanzable(const QString& mensaje)
        : std::runtime_error(mensaje.toStdString()), m_mensaje(mensaje) {}
    const QString& mensaje() const { return m_mensaje; }
    static constexpr long kNumero = -2146697211;  // 800C0005, as the transport raised it

private:
    QString m_mensaje;
};

namespace MensajesSincronizacion {
inline QString Inalcanzable() { return QStringLiteral("No se pudo realizar la conexión con el servidor. Intente más tarde."); }
inline QString SinDireccion() { return QStringLiteral("Falta la dirección del servicio de sincronización."); }
inline QString SinHttps() { return QStringLiteral("La dirección del servicio de sincronización debe usar https."); }
}  // namespace MensajesSincronizacion
