#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for tests, written from the protocol:
// TLS with a certificate made at start with the openssl tool (or plain http
// when asked), connections kept open between requests, each connection on a
// thread of its own. Each request goes to the handler; the answer may be scripted
// to fail the way a network does (a cut body, a stall, a dropped line).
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
    };
    struct Respuesta {
        int estado = 200;
        QByteArray cuerpo;
        QByteArray tipo = "application/json; charset=utf-8";
        Falla falla = Falla::Ninguna;
        std::vector<std::pair<QByteArray, QByteArray>> cabeceras = {};  // more header lines
    };
    using Manejador = std::function<Respuesta(const Peticion&)>;

    explicit ServidorHttpPrueba(Manejador manejador, bool tls = true);
    ~ServidorHttpPrueba();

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
