#pragma once

#include "core/http/ClienteHttp.h"

#include <QString>

#include <functional>

// One call of the expert-system service: collect the address, credentials,
// body and the kind of header the credentials travel in, then send one POST
// or one GET and hand out the answer's text and status. A request serves
// one call: its validation messages are never cleared, so an object that
// once failed validation fails again.
//
// Nothing of a request (address, headers, body) is written to a log, a
// message or a file: the credentials travel in its header.
class CHttpRequest {
public:
    QString Error() const { return m_error; }

    CHttpRequest& SetUrl(const QString& pUrl);
    // A non-empty prefix is trimmed and joined to the credentials by one
    // blank ("Basic" + "" gives "Basic ", which is sent); an empty prefix
    // keeps the credentials as they are.
    CHttpRequest& SetCredentials(const QString& pCredentials, const QString& pPrefix);
    CHttpRequest& SetValue(const QString& pValue);
    // 1 Authorization (the default), 2 Authentication, 3 Cred, 4 Token.
    CHttpRequest& SetAccessHeader(int pAccesHeader);
    // The authority file trusted besides the system's, and whether plain
    // http to 127.0.0.1 is allowed (the tests' stand-in service).
    CHttpRequest& SetSeguridad(const QString& archivoCA, bool permitirHttpLocal);
    // Milliseconds, as the builder takes them; unset: the builder's own.
    CHttpRequest& SetTimeOuts(int resolver, int conectar, int enviar, int recibir);
    // Called while the answer is awaited, so the window repaints; unset:
    // the event loop runs without user input.
    CHttpRequest& SetAlEsperar(std::function<void()> alEsperar);

    // The answer's status, 0 when nothing was sent or no status was read.
    // strErrorServidor gets the answer's body whatever its status.
    int SendPost(QString& strErrorServidor);
    // The same for a GET (a body set is not sent); a status other than
    // iRespuestaOK hands out "Hubo un error al traer los datos" instead.
    int SendGet(QString& strErrorServidor, int iRespuestaOK);

    // How the last send ended in the transport (Ninguno when an answer
    // arrived, whatever its status).
    http::Fallo Fallo() const { return m_fallo; }

    static QString TextoErrorDatos() { return QStringLiteral("Hubo un error al traer los datos"); }
    static QString TextoCertificado() { return QStringLiteral("No envió las credenciales para conectarse al servicio."); }

private:
    bool ValidarPostRequest();
    bool ValidarGetRequest();
    int enviar(bool post, QString& strErrorServidor, int iRespuestaOK);

    QString m_respuesta;
    QString m_url;
    QString m_credenciales;
    QString m_valor;
    int m_tipoCabecera = 1;
    QString m_error;
    QString m_archivoCA;
    bool m_permitirHttpLocal = false;
    bool m_tiemposFijados = false;
    int m_tiempos[4] = {0, 0, 0, 0};
    std::function<void()> m_alEsperar;
    http::Fallo m_fallo = http::Fallo::Ninguno;
};
