#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// Sends one plain-text mail, with at most one attached file, through an SMTP
// server with libcurl. With authentication and ssl the connection is implicit
// TLS (smtps) and the server's certificate is verified; the password goes
// only to the server, never to a log or a message.
class clsCDOmail {
public:
    QString servidor;
    QString para;  // addresses separated by ";"
    QString de;
    QString Asunto;
    QString Mensaje;
    QString Adjunto;  // full path of one file; empty for none
    QVariant puerto;
    QString Usuario;
    QString Password;
    bool UseAuntentificacion = false;
    bool UseSecureConnection = false;  // kept for the caller
    bool ssl = false;
    bool tls = false;  // kept for the caller
    // A file of trusted certificates in place of the system's; empty for the
    // system's own.
    QString ArchivoCertificados;

    QString Error;
    qint32 NumeroError = 0;

    // True when the server accepted the message; otherwise the reason is in
    // Error and NumeroError.
    bool Enviar_Backup();

    static constexpr qint32 kSinConexion = 100;
    static constexpr qint32 kSinPuerto = 200;
    static constexpr qint32 kSinAdjunto = 300;
    static constexpr qint32 kServidorIncorrecto = qint32(0x80040213u);
    static constexpr qint32 kRechazado = qint32(0x80040211u);

    // The trusted certificates every new sender starts with (tests point it
    // at their own authority); empty for the system's.
    static void setArchivoCertificadosPorDefecto(const QString& ruta);
    // What the program shows while a message is being sent: called with true
    // before the send and false after it (the windows install the hourglass).
    static void InstalarEspera(std::function<void(bool)> espera);

    clsCDOmail();

    // The message as it goes on the wire: headers and a base64 body.
    QByteArray ComponerMensaje() const;
};
