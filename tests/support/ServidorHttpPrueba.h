#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for tests, written from the protocol:
// TLS with a certificate made at start with the openssl tool (or plain http
// when asked), connections kept open between requests, each connection on a
// thread of its own. A request body comes with its length or in chunks
// (after a "100 Continue" when the client waits for one), unless the server
// is set to refuse chunks as some services and proxies do. Each request goes
// to the handler; the answer may be scripted to fail the way a network does
// (a cut body, a stall, a dropped line, a cut while the request body is
// still coming), and its body may be made while it is sent, in chunks.
class ServidorHttpPrueba {
public:
    struct Peticion {
        QByteArray metodo;
        QByteArray ruta;  // path and query as sent
        std::map<QByteArray, QByteArray> cabeceras;  // names in lower case
        QByteArray cuerpo;
        QByteArray cabecera(const QByteArray& nombre) const;
        QByteArray rutaSinConsulta() const { return ruta.left(ruta.indexOf('?') < 0 ? ruta.size() : ruta.indexOf('?')); }
    };
    enum class Falla {
        Ninguna,
        CortarCuerpo,  // promises the whole body, sends half, closes
        Colgar,        // reads the request and never answers
        Cerrar,        // closes without a word (on a kept connection libcurl then
                       // sends the request again on a fresh one)
        // While the request body comes (the answer given by the anticipo):
        CortarPeticion,  // closes once `trasBytes` of the body have come
        ResponderAntes,  // answers once `trasBytes` have come, then closes
    };
    struct Respuesta {
        int estado = 200;
        QByteArray cuerpo;
        QByteArray tipo = "application/json; charset=utf-8";
        Falla falla = Falla::Ninguna;
        std::vector<std::pair<QByteArray, QByteArray>> cabeceras = {};  // more header lines
        qint64 trasBytes = 0;  // CortarPeticion, ResponderAntes
        // The body made while it is sent, in place of `cuerpo`: each call
        // gives the next piece, an empty one at the end. Sent in chunks.
        std::function<QByteArray()> productor = {};
    };
    // What the server does with a request whose body comes in chunks.
    enum class Trozos {
        Admitir,
        Responder411,  // "411 Length Required" before reading any of the body, then closes
        Cerrar,        // closes before reading any of the body, without a word
        // As a service on a common HTTP server: "100 Continue" said by the
        // server itself, `leerAntes` bytes of the body read, then
        LeerY411,      // "411 Length Required", the connection closing after it
        LeerY417,      // "417 Expectation Failed", likewise
        LeerYCerrar,   // closed without a word
    };
    using Manejador = std::function<Respuesta(const Peticion&)>;
    // Asked with a request's line and headers before its body is read: an
    // answer (CortarPeticion, ResponderAntes) that cuts the body short.
    using Anticipo = std::function<std::optional<Respuesta>(const Peticion&)>;
    // Given a request's body as it comes, piece by piece, instead of in
    // Peticion::cuerpo (then empty, and kept out of todoLoRecibido): for
    // bodies too large to hold. `fin` once the whole body has come.
    using Receptor = std::function<void(const Peticion&, QByteArrayView trozo, bool fin)>;

    explicit ServidorHttpPrueba(Manejador manejador, bool tls = true);
    ~ServidorHttpPrueba();

    void setAnticipo(Anticipo a) { m_anticipo = std::move(a); }
    void setReceptor(Receptor r) { m_receptor = std::move(r); }
    // Told when a request whose body the receptor was given ends before all
    // of it came.
    void setAlCortar(std::function<void(const Peticion&)> f) { m_alCortar = std::move(f); }
    void setTrozos(Trozos t, qint64 leerAntes = 100000)
    {
        m_trozos = t;
        m_leerAntes = leerAntes;
    }
    // The requests refused for their chunks.
    int trozosRechazados() const { return m_rechazados; }

    // False (with the reason in error()) when no certificate or socket could be made.
    bool iniciar();
    quint16 puerto() const { return m_puerto; }
    // "https://127.0.0.1:port/" (or http).
    QString base() const;
    // The authority file a client trusts to verify this server.
    QString certificado() const { return m_certificado; }
    const QString& error() const { return m_error; }

    std::vector<Peticion> peticiones() const;
    // Everything every request carried (line, headers, body), for checks that
    // a secret never travels where it should not.
    QByteArray todoLoRecibido() const;

private:
    void atender();
    void sesion(int fd);

    Manejador m_manejador;
    Anticipo m_anticipo;
    Receptor m_receptor;
    std::function<void(const Peticion&)> m_alCortar;
    std::atomic<Trozos> m_trozos{Trozos::Admitir};
    std::atomic<int> m_rechazados{0};
    std::atomic<qint64> m_leerAntes{100000};
    bool m_tls;
    QString m_dir;
    QString m_certificado;
    QString m_clavePrivada;
    QString m_error;
    int m_escucha = -1;
    quint16 m_puerto = 0;
    void* m_ctx = nullptr;
    std::atomic<bool> m_parar{false};
    std::thread m_hilo;
    std::vector<std::thread> m_sesiones;  // touched by the accepting thread only
    std::set<int> m_abiertas;             // sockets of the live sessions
    mutable std::mutex m_mutex;
    std::vector<Peticion> m_peticiones;
    QByteArray m_todo;
};
