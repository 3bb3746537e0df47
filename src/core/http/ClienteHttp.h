#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// One synchronous HTTP request through libcurl. The address must be https,
// and the server's certificate is always verified; plain http is accepted
// only towards the loopback address and only when the caller allows it (the
// tests' stand-in servers). Nothing of a request (headers, body, address
// user information) is ever logged or traced.
namespace http {

enum class Fallo {
    Ninguno,
    DireccionNoValida,  // not an address, or one carrying user information
    SinHttps,           // http to anything but the loopback, or not allowed
    Inalcanzable,       // resolve, connect, time-out or TLS (certificate) failure
    Interrumpida,       // the connection dropped before the whole answer arrived
    Otro,
};

struct Peticion {
    QByteArray metodo = "GET";  // GET, POST, PUT, PATCH, DELETE
    QString direccion;
    std::vector<std::pair<QByteArray, QByteArray>> cabeceras;
    QByteArray cuerpo;                // sent for every method but GET
    // A body made while it is sent, in place of `cuerpo`: each call fills up
    // to `n` bytes at `destino` and answers how many, 0 at the end, or -1 to
    // give the call up (Fallo::Otro). One that ends within `bytesConLargo`
    // goes with its length, as `cuerpo` does; a longer one in chunks
    // (Transfer-Encoding: chunked), never held whole. Once more than the
    // first piece has gone, a call the connection drops is not sent again.
    std::function<qint64(char* destino, qint64 n)> fuente;
    qint64 bytesConLargo = qint64(1) << 20;
    // Puts `fuente` back at the body's start; false when it cannot. With it,
    // a body in chunks goes after the server's "100 Continue", and one the
    // server refuses, however much of it went (411, 417, or the connection
    // closed without an answer), goes once more with its length, which a
    // first read of the source counts without holding the body.
    std::function<bool()> rebobinar;
    // A body longer than bytesConLargo is counted first and goes with its
    // length, never in chunks (a server known to refuse them); needs
    // `rebobinar`.
    bool contarAntes = false;
    long segundosConexion = 60;       // to have the connection made
    long segundosSilencio = 30;       // no byte in either way for this long ends the call
    long segundosTotal = 0;           // 0: no limit on the whole call
    // The four phases' limits in milliseconds, as a service's callers give
    // them: name resolution is part of the connection here, and the longer
    // of sending and receiving is the silence allowed (whole seconds,
    // rounded up; at least one).
    void fijarTiempos(int resolver, int conectar, int enviar, int recibir);
    QString archivoCA;                // an authority file trusted besides the system's
    bool permitirHttpLocal = false;   // http://127.0.0.1 (tests)
    // Called while the transfer runs (a window repaints from it); never
    // blocks the call for input.
    std::function<void()> alProgresar;
    // Asked as alProgresar is, with the bytes of the answer so far: false
    // ends the call as a time-out (a limit the caller keeps on its own clock).
    std::function<bool(qint64 recibidos)> seguir;
};

struct Respuesta {
    long estado = 0;  // 0 when no status was read
    QByteArray cuerpo;
    Fallo fallo = Fallo::Ninguno;
    QString motivo;   // libcurl's reason after a failure, for the log
    // Within Inalcanzable: the server's certificate was not trusted, or the
    // time-out ran out (callers that tell these apart to the user).
    bool certificadoRechazado = false;
    bool tiempoAgotado = false;
    std::vector<std::pair<QByteArray, QByteArray>> cabeceras;  // names in lower case
    // The server refused the body in chunks: it went again with its length.
    bool trozosRechazados = false;
    bool recibida() const { return fallo == Fallo::Ninguno; }
};

class Sesion;

// An answer read as it arrives (Sesion::Abrir), for one too large to hold:
// its status and headers first, then its body a piece at a time. The
// session it came from must outlive it and makes no other call meanwhile.
class Flujo {
public:
    ~Flujo();  // what is left of the answer is given up
    Flujo(const Flujo&) = delete;
    Flujo& operator=(const Flujo&) = delete;

    // The status and headers once the body started or the call ended, and
    // how it failed if it did; `cuerpo` stays empty.
    const Respuesta& respuesta() const;
    // Up to `n` bytes of the body at `destino`: how many, 0 once all of it
    // came, -1 when the call failed on the way (respuesta().fallo says how).
    qint64 Leer(char* destino, qint64 n);

private:
    friend class Sesion;
    struct Llamada;
    explicit Flujo(std::unique_ptr<Llamada> llamada, bool* ocupada);
    std::unique_ptr<Llamada> m_llamada;
    bool* m_ocupada;
};

// Whether the address may be used under the rule above.
Fallo ComprobarDireccion(const QString& direccion, bool permitirHttpLocal);

// One call on a connection of its own.
Respuesta Enviar(const Peticion& peticion);

// Calls in turn on one libcurl handle: a server that keeps the connection
// open is not asked for a new TLS handshake at every call. One call at a
// time; not for several threads.
class Sesion {
public:
    Sesion();
    ~Sesion();
    Sesion(const Sesion&) = delete;
    Sesion& operator=(const Sesion&) = delete;

    Respuesta Enviar(const Peticion& peticion);
    // The call with its answer read as it arrives. A call while another's
    // answer is still open fails (Fallo::Otro).
    std::unique_ptr<Flujo> Abrir(const Peticion& peticion);

private:
    void* m_curl = nullptr;
    void* m_multi = nullptr;  // runs the calls, and keeps their connections
    bool m_ocupada = false;   // an answer is open
};

}  // namespace http
