#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A small SMTP server for tests, written from the protocol, on port 465 of a
// loopback address of its own (binding it needs the right to low ports):
// implicit TLS with a certificate made at start with the
// openssl tool, EHLO, AUTH PLAIN/LOGIN against one account, MAIL, RCPT, DATA
// and QUIT. It keeps every accepted message. One connection at a time, on
// its own thread.
class ServidorSmtpPrueba {
public:
    struct Correo {
        QString de;
        QStringList para;
        QByteArray datos;  // as received, dot-stuffing removed

        QString cabecera(const QString& nombre) const;
        // Subject with its encoded words decoded.
        QString asunto() const;
        // The text body, base64 decoded when so encoded.
        QString cuerpo() const;
    };

    ServidorSmtpPrueba(QString usuario, QString clave);
    ~ServidorSmtpPrueba();

    static constexpr quint16 kPuerto = 465;
    // False (with the reason in error()) when no certificate or socket could be made.
    bool iniciar();
    quint16 puerto() const { return m_puerto; }
    // The loopback address it listens on, as a host name for the client.
    const QString& direccion() const { return m_direccion; }
    // The machine refused port 465 to this user.
    bool sinPermiso() const { return m_sinPermiso; }
    // The authority file a client trusts to verify this server.
    QString certificado() const { return m_certificado; }
    const QString& error() const { return m_error; }

    std::vector<Correo> correos() const;
    int loginsRechazados() const { return m_rechazos; }
    // The server refuses this recipient (550), as a real one refuses an unknown mailbox.
    void rechazarDestino(const QString& direccion)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_destinoRechazado = direccion;
    }

private:
    void atender();
    void sesion(int fd);

    QString m_usuario;
    QString m_clave;
    QString m_dir;
    QString m_certificado;
    QString m_clavePrivada;
    QString m_error;
    int m_escucha = -1;
    quint16 m_puerto = 0;
    QString m_direccion;
    bool m_sinPermiso = false;
    void* m_ctx = nullptr;
    std::atomic<bool> m_parar{false};
    std::atomic<int> m_rechazos{0};
    QString m_destinoRechazado;
    std::thread m_hilo;
    mutable std::mutex m_mutex;
    std::vector<Correo> m_correos;
};
