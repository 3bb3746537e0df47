#pragma once

#include "capture/EnsambladorChip.h"

#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

// The tag reader's connection one reader window holds: the port of the
// stored number (this machine's device path for it) at the stored speed,
// 8N1, RTS/CTS, DTR raised; reads handed to the window's chip operation one
// at a time; the reconnection when the reader goes off or is unplugged; the
// idle question after TiempoEsperaSensor minutes without reads.
//
// One read at a time: a code that arrives while the chip operation waits on
// a box or a modal window queues and runs after it, in order; so do the idle
// tick and a reader-off report.
class ConexionLector : public QObject {
    Q_OBJECT
public:
    using Operacion = std::function<void(const QString& codigo)>;

    static constexpr int kTickMs = 60000;

    explicit ConexionLector(QObject* parent = nullptr);
    ~ConexionLector() override;

    // The window's chip operation; it receives the normalised code.
    void setOperacion(Operacion operacion) { m_operacion = std::move(operacion); }

    // What the window does at load: the count starts, the limit is read, the
    // idle tick runs and the port opens (a failure says why, once).
    void Iniciar();

    // Opens the port; true when it is open afterwards.
    bool InicializarComm();
    // The wait limit in minutes: TiempoEsperaSensor, 2 when missing or no
    // number; 0 or less never asks.
    static int BuscarTiempoEsperaLector();
    // While the reader is off: port closed, "Aceptar" retries the opening;
    // where the window offers it, "Cancelar" closes the window. With OK
    // alone and no reader port set at all, no OK can reconnect: the loop
    // gives way and the idle question comes again after the wait limit.
    void mensajeVolverConectar();
    // The reconnection box with OK and Cancel and no icon (milk recording,
    // the multi-event reader window); otherwise OK alone with the
    // information icon.
    void setReconexionConCancelar(bool conCancelar) { m_reconexionConCancelar = conCancelar; }
    // A fresh idle interval and count.
    void ResetearTimer();
    // Closes the port and stops the tick (the window closing).
    void Cerrar();
    // Stops the idle tick, a tick already waiting behind a box included;
    // the next text from the reader or an opened port starts it again.
    void DetenerTimer();
    bool timerActivo() const { return m_timer.isActive(); }

    bool abierto() const { return m_puerto.isOpen(); }
    bool lectorApagado() const { return m_apagado; }
    // Tests shorten the idle tick.
    void setIntervaloTick(int ms) { m_timer.setInterval(ms); }

    // What a window that keeps the idle count itself decides on a tick.
    enum class Espera {
        Sigue,       // keep counting
        Reconectar,  // the reconnection dialogue
        Cerrar,      // the window closes (it has saved what it held)
        Pausada,     // the tick stops until the reader sends again
    };
    // The window keeps the idle count and asks the idle question itself,
    // because it saves what it holds before it closes: every tick goes to
    // `tick` (as a read would, never inside another read), and every text
    // from the reader to `reiniciar`.
    void setEsperaPropia(std::function<Espera()> tick, std::function<void()> reiniciar);
    // The window takes a code again when its line end arrives on its own.
    void setRepetirAlFinDeLinea(bool repetir) { m_ensamblador.setRepetirAlFinDeLinea(repetir); }
    // A window that words a port number with no device its own way, and
    // says it at every opening that meets it (each OK of the reconnection).
    void setTextoPuertoErrado(const QString& texto) { m_textoPuertoErrado = texto; }
    // A port that does not open is silent at the chute (only a port number
    // not set is told, by its setting's look-up); a window that says why
    // turns this off.
    void setFallosCallados(bool callados) { m_fallosCallados = callados; }
    // A window whose opening hands any other failure to the central handler,
    // under "InicializarComm" of `modulo` (retry opens again).
    void setTrampaApertura(const QString& modulo) { m_moduloTrampa = modulo; }

    // Hands a code to the chip operation as a read would: from the event
    // loop, after any read still running.
    void Entregar(const QString& codigo);

    // Holds reads (and the idle tick) while the window waits on something
    // that is not a box, such as another window it opened; Soltar runs what
    // queued meanwhile, in order.
    void Retener();
    void Soltar();
    bool retenida() const { return m_retenida; }

signals:
    // The user chose to stop ("Cancelar", or No at the idle question).
    void cerrarVentana();

private:
    void alLeer();
    void alError(QSerialPort::SerialPortError error);
    void alTick();
    void tick();
    void apagado();
    void despachar();
    void mostrarMotivo(const QString& motivo, int icono);

    QSerialPort m_puerto;
    QTimer m_timer;
    EnsambladorChip m_ensamblador;
    Operacion m_operacion;
    std::function<Espera()> m_tickPropio;
    std::function<void()> m_reiniciarPropio;
    std::deque<QString> m_cola;
    QString m_textoPuertoErrado;
    QString m_moduloTrampa;
    bool m_ocupado = false;
    bool m_retenida = false;
    bool m_tickPendiente = false;
    bool m_apagadoPendiente = false;
    bool m_apagado = false;
    bool m_motivoMostrado = false;
    bool m_cerrada = false;
    bool m_reconexionConCancelar = false;
    bool m_fallosCallados = true;
    bool m_sinPuerto = false;  // the last opening found no port set
    int m_contador = 1;
    int m_tiempoEspera = 2;
};
