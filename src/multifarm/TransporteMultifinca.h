#pragma once

#include "core/JSON.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace http {
class Sesion;
}

// The one road to the multi-farm REST service: the farm check, the sends of
// JSON bodies and the resource names. The address is a setting and has no
// built-in default; it must be https with the certificate verified (plain
// http only to 127.0.0.1 when the test setting allows it). The credentials
// travel in the Authorization header and nowhere else: no log, message or
// error text carries them or a body.
class TransporteMultifinca {
public:
    struct Configuracion {
        QString direccion;          // ends in "/"; a resource name is appended
        QString archivoCA;          // an authority trusted besides the system's
        bool permitirHttpLocal = false;
        // The resolve, connect, send and receive limits in milliseconds:
        // twenty minutes each, as the service may think long before it
        // answers a large farm's chapter.
        static constexpr int kMsPorFase = 1200000;
        int msResolver = kMsPorFase, msConectar = kMsPorFase, msEnviar = kMsPorFase, msRecibir = kMsPorFase;
        QString carpeta;            // where the request and response files go
    };
    // Multifinca/DireccionServicio, Multifinca/ArchivoCertificados,
    // Multifinca/PermitirHttpLocal, Multifinca/SegundosSilencio (a shorter
    // silence only: the tests' stalled server); files in the program folder.
    static Configuracion DeAjustes();

    struct Resultado {
        long estado = 0;          // 0 when no status was read
        bool completa = false;    // the whole answer arrived
        QByteArray cuerpo;
        std::optional<JSON::JsonColeccion> coleccion;  // a JSON array read whole
        bool enviado() const { return completa && estado == 201; }
    };

    explicit TransporteMultifinca(Configuracion configuracion);
    ~TransporteMultifinca();
    TransporteMultifinca(const TransporteMultifinca&) = delete;
    TransporteMultifinca& operator=(const TransporteMultifinca&) = delete;

    // A farm without a code authenticates with "0".
    void setCredenciales(const QString& codigo, const QString& alias, const QString& clave);
    void setCodigo(const QString& codigo);
    QString Codigo() const { return m_codigo; }
    void setAlProgresar(std::function<void()> f) { m_alProgresar = std::move(f); }

    // Empty when the address may be used; else the message to show.
    QString ErrorDireccion() const;

    static QByteArray Autorizacion(const QString& codigo, const QString& alias, const QString& clave);
    // 1 to 11; anything else gives the empty text.
    static QString RecursoMultifinca(int indice);

    // GET of the resource. Nothing is sent when the address is refused.
    Resultado EnviarSelect(const QString& recurso);
    // PUT when the farm exists, POST otherwise. The body is kept in
    // RequestMultifinca.json (0600) before it is sent, the answer of a 201 in
    // ResponseMultifinca.json (0600).
    Resultado EnviarCreateUpdate(const QString& recurso, const QByteArray& cuerpo, bool existente);

    // The farm check: the status of GET "autenticacion", 0 when none was
    // read whole. 200 an existing farm, 202 a new one, 409 the alias in use.
    long ValidarCodigoWeb();

    QString ArchivoPeticion() const;
    QString ArchivoRespuesta() const;

private:
    Resultado llamar(const QByteArray& metodo, const QString& recurso, const QByteArray& cuerpo);

    Configuracion m_configuracion;
    std::unique_ptr<http::Sesion> m_sesion;
    QString m_codigo = QStringLiteral("0");
    QString m_alias;
    QString m_clave;
    std::function<void()> m_alProgresar;
};

namespace MensajesMultifinca {
inline QString SinDireccion() { return QStringLiteral("Falta la dirección del servicio multifinca."); }
inline QString SinHttps() { return QStringLiteral("La dirección del servicio multifinca debe usar https."); }
inline QString DireccionNoValida() { return QStringLiteral("La dirección del servicio multifinca no es válida."); }
inline QString AliasUsado() { return QStringLiteral("Alias en la web ya está siendo usado  "); }
}  // namespace MensajesMultifinca

// Writes `contenido` into `ruta` readable by its owner alone (the file is
// made anew). False when it cannot be made or written.
bool EscribirArchivoPrivado(const QString& ruta, const QByteArray& contenido);
