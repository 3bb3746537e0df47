#pragma once

#include <QString>

#include <functional>
#include <memory>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The progress window of a run, as the run drives it (CBarraProgreso on
// screen).
class IBarraProgreso {
public:
    virtual ~IBarraProgreso() = default;
    virtual void AbrirBarraProgreso() = 0;
    virtual void AsignarValorBarraProgreso(int valor) = 0;  // 0..100, repainted at once
    virtual void CerrarBarraProgreso() = 0;
};

// "Chat VSK": for the period the farmer chooses, signs in to the expert
// system as the farm, sends the farm record (description, parameters and 27
// indicators of the period) and the analysis record, has the service build
// the farm's analysis tree and critical indicators, then opens the chat
// signed in as the farm.
//
// A step succeeds only on its expected status and a readable answer; a step
// that fails shows its warning and the run goes on. Without a farm number
// from this run the later steps are not sent. The closing message says
// whether a step failed, and the chat opens after it; a refused sign-in
// ends the run with the credentials message. Each run starts clean: no
// token, farm number or answer of an earlier run is used.
//
// The credentials (Base64 of alias:password) travel in the token call's
// header and in the chat's address only; neither reaches a message, a log
// or a file.
class CInteligenciaArtificialChat {
public:
    struct Conexion {
        std::function<bool()> pedirPeriodo;  // true when a period was stored in FechasListados
        std::function<std::unique_ptr<IBarraProgreso>()> crearBarra;
        std::function<std::shared_ptr<db::Connection>()> finca;  // the open farm
        ParametrosInforme* estado = nullptr;                    // the report engine's state
        // Milliseconds for connecting and for silence; 0: the client's own.
        int msConexion = 0;
        int msSilencio = 0;
    };

    // The one instance of the program, made at the first use of the command.
    static CInteligenciaArtificialChat& Instancia();

    CInteligenciaArtificialChat() = default;
    explicit CInteligenciaArtificialChat(Conexion conexion) : m_conexion(std::move(conexion)) {}
    void Configurar(Conexion conexion) { m_conexion = std::move(conexion); }

    void MostrarChat();
    // A clean state and the service's address from the settings, as a run
    // starts; false (with the reason) when there is no usable address.
    bool PrepararLlamadas(QString* error = nullptr);
    bool ObtenerToken();
    void CrearDatoAnalisis();
    // The farm record; empty when it cannot be built (the handler told).
    QString ObtenerDatosGranja();
    QString CalcularIndicadoresReproduccion();
    QString CalcularIndicadoresProduccionLeche();
    QString CalcularIndicadoresProduccionCarne();
    QString CalcularIndicadoresPoblacion();
    void CrearGranja();
    void CrearGranjaArbol();
    void CrearIndicadoresCriticos();

    // The readers' pairs from the rows' column 1 (a missing row reads 0),
    // each pair followed by ", ". Member 12 only when the area is a number.
    using Fila = std::function<double(int)>;
    static QString ParesPoblacion(const Fila& fila, const QString& areaParaVacas);
    static QString ParesCarne(const Fila& fila);
    static QString ParesLeche(const Fila& fila);
    static QString ParesReproduccion(const Fila& fila);

    // What the last run left.
    QString Token() const { return m_token; }
    int IdGranja() const { return m_idGranja; }
    bool TieneIdGranja() const { return m_tieneIdGranja; }
    bool HuboErrores() const { return m_errores; }
    QString Respuesta() const { return m_respuesta; }

    // The texts the run shows.
    static QString TextoCredenciales();
    static QString TextoTerminado();
    static QString TextoConErrores();
    static QString TituloAviso() { return QStringLiteral("Error en Sistema Experto"); }

private:
    // One reader under its own trap; a reader left ends the whole record.
    QString Lector(const QString& nombre, const std::function<QString()>& leer);
    // False when told to leave past a failed read of the farm's data.
    bool CodificarCredenciales();
    void reiniciar();
    // One call: the text handed out goes to m_respuesta; the status is the result.
    int llamar(bool post, const QString& recurso, const QString& cuerpo, bool conToken);
    void aviso(const QString& encabezado);
    std::shared_ptr<db::Connection> finca() const;
    ParametrosInforme& estado() const;

    Conexion m_conexion;
    QString m_urlBase;
    QString m_credenciales;
    QString m_respuesta;
    QString m_token;
    int m_idGranja = 0;
    bool m_tieneIdGranja = false;
    bool m_errores = false;
    std::unique_ptr<IBarraProgreso> m_barraProgreso;
};
