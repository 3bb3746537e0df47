#pragma once

#include "webanalysis/stochastic/EstadoEstocastico.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <optional>

// The four exchanges with the stochastic-analysis service and the sign-in
// address of its web application. The addresses are settings with no
// built-in host; they must be https with the certificate verified (plain
// http only to 127.0.0.1 when Estocastico/PermitirHttpLocal allows it). The
// password, the token and the sign-in address are written to no log,
// message or file.
namespace basEstocastico {

struct Configuracion {
    QString direccionServicio;    // the API's root
    QString direccionAplicacion;  // the web application's root
    QString dominioCorreo;        // for a farm whose owner has no e-mail
    QString archivoCA;            // an authority trusted besides the system's
    bool permitirHttpLocal = false;
    // The resolve, connect, send and receive limits in milliseconds: twenty
    // minutes each, as the service computes before it answers.
    static constexpr int kMsPorFase = 1200000;
    int msResolver = kMsPorFase, msConectar = kMsPorFase, msEnviar = kMsPorFase, msRecibir = kMsPorFase;
    QString carpeta;              // where MensajeEstocastico.json goes
    std::function<void()> alProgresar;  // while a call waits (the window repaints)

    // Estocastico/DireccionServicio, Estocastico/DireccionAplicacion,
    // Estocastico/DominioCorreo, Estocastico/ArchivoCertificados,
    // Estocastico/PermitirHttpLocal; the program folder.
    static Configuracion DeAjustes();
};

namespace Mensajes {
QString SinDireccionServicio();
QString SinDireccionAplicacion();
QString SinDominioCorreo();
QString DireccionNoSegura();
QString SinCodigoWeb();
QString AliasAsociado(const QString& alias);
QString CorreoAsociado(const QString& correo);
QString CredencialesRechazadas();
QString YaSubidos();
QString SubidaFallida();
QString ConErrores();
QString Titulo();
}  // namespace Mensajes

// Empty when the address may be used; else the message to show.
QString ErrorDireccion(const QString& direccion, bool permitirHttpLocal);

// The registration JSON, one line: {"UserName": "…", "email": "…", …}.
QByteArray CuerpoRegistro(const IdentidadFinca& f, const QDate& inicio, const QDate& fin);
// grant_type=password&userName=…&password=…, form-encoded.
QByteArray CuerpoToken(const QString& alias, const QString& password);

// How an exchange ended: answered (a status and the whole body) or not.
struct Intercambio {
    bool recibido = false;
    long estado = 0;
};

// POST of the registration. On 200 `errorTexto` is emptied, on 409 or 400
// it becomes the body; otherwise it stays.
Intercambio RegistrarFinca(const Configuracion& cfg, const QString& url, const QByteArray& cuerpo, QString& errorTexto);

// POST of the sign-in: the "access_token" of a 200 answer; empty otherwise.
QString GenerarToken(const Configuracion& cfg, const QString& url, const QByteArray& cuerpo, Intercambio* como = nullptr);

// GET of the earlier uploads: their number, or nothing when the query
// failed (not 200, cut, not a JSON array). The body of a 200 goes to
// MensajeEstocastico.json (0600) as received.
std::optional<int> EnviarSelect(const Configuracion& cfg, const QString& url, const QString& token);

// PUT of the set: true when the service answered 200, 201 or 204 whole.
bool EnviarIndicadores(const Configuracion& cfg, const QString& url, const QByteArray& cuerpo, const QString& token);

// The sign-in address of the web application: every "service" is taken out
// of `direccionAplicacion` (the caller's text too), then
// "/Account/LoginQuendo/?UserName=…&Password=…&Email=…&RememberMe=true",
// the three values percent-encoded.
QString DireccionIngreso(QString& direccionAplicacion, const IdentidadFinca& f);

// The file the previous-upload answer is kept in.
QString ArchivoMensaje(const Configuracion& cfg);

}  // namespace basEstocastico
