/*
 * Runs a serial tag reader for one window: bytes become codes, codes wait in a queue, and
 * despachar hands them to the window's operation one by one. m_ocupado marks a running operation
 * or box and m_retenida a hold asked for by the window; under either, codes, idle ticks and
 * reader-off reports wait. A one-minute timer counts idle time and leads to the question whether
 * to reconnect. Once the user chooses to stop, m_cerrada ends the dispatching and the window is
 * told to close.
 */
#include "capture/ConexionLector.h"

#include "capture/AperturaPuerto.h"
#include "core/CParametrosVarios.h"
#include "core/CatalogoAjustes.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/basDatos.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"

namespace {

// Clears a flag when the scope ends, whatever path leaves it.
class Bandera {
public:
    explicit Bandera(bool& b) : m_b(b) { m_b = true; }
    // Writes false, not the earlier value, so two scopes on the same flag must not nest: the inner
    // one would lower it while the outer still runs.
    ~Bandera() { m_b = false; }
    Bandera(const Bandera&) = delete;
    Bandera& operator=(const Bandera&) = delete;

private:
    bool& m_b;
};

} // namespace

ConexionLector::ConexionLector(QObject* parent) : QObject(parent)
{
    // 60000 ms is one minute, which is why the idle count can be compared directly with a limit in
    // minutes.
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &ConexionLector::alTick);
    connect(&m_puerto, &QSerialPort::readyRead, this, &ConexionLector::alLeer);
    connect(&m_puerto, &QSerialPort::errorOccurred, this, &ConexionLector::alError);
}

ConexionLector::~ConexionLector()
{
    m_cerrada = true;
    m_timer.stop();
    m_puerto.close();
}

int ConexionLector::BuscarTiempoEsperaLector()
{
    // A limit that cannot be read is the default, without a word: the
    // window opens and reads tags all the same.
    try {
        return CParametrosVarios::TiempoEsperaSensor(*basFunciones::ConexionFinca());
    } catch (const db::Error&) {
        return ajustes::finca::TiempoEsperaSensor.defecto().toInt();
    }
}

void ConexionLector::Iniciar()
{
    // Starting at 1 makes the question come on time. With a limit of 2, the first tick finds 1 and
    // raises it to 2; the second finds 2 and asks, two minutes after the start.
    m_contador = 1;
    m_tiempoEspera = BuscarTiempoEsperaLector();
    m_ensamblador.Reiniciar();
    // Started before the opening, so the idle question still comes when the port does not open.
    m_timer.start();
    InicializarComm();
}

void ConexionLector::mostrarMotivo(const QString& motivo, int icono)
{
    // Said once: the reconnection message repeats, the reason need not.
    if (m_motivoMostrado)
        return;
    m_motivoMostrado = true;
    Dialogos::MsgBox(motivo, Dialogos::vbOKOnly | icono);
}

bool ConexionLector::InicializarComm()
{
    if (m_puerto.isOpen()) {
        m_apagado = false;
        m_timer.start();
        return true;
    }
    // A stored speed other than empty or 0 goes to the port as it is.
    const auto velocidad = [] { return basDatos::LeerVelocidadSensor(basDatos::VelocidadFaltante::VaciaOCero); };
    const auto r = AperturaPuerto::Abrir(m_puerto, ajustes::finca::PuertoSensor, velocidad, QStringLiteral("del lector"));
    // Not open and no reason given stands for no port set. It is recorded before the silent return
    // below, because mensajeVolverConectar needs it even when failures are quiet.
    m_sinPuerto = !r.abierto && r.motivo.isEmpty();
    if (!r.abierto) {
        if (m_fallosCallados)
            return false;
        if (r.sinDispositivo && !m_textoPuertoErrado.isEmpty()) {
            Dialogos::MsgBox(m_textoPuertoErrado, Dialogos::vbOKOnly | Dialogos::vbInformation);
        } else if (!r.motivo.isEmpty() && !m_moduloTrampa.isEmpty()) {
            // Each retry opens again through a nested call, whose result becomes this one's.
            if (ControlErrores::Interpretar(ControlErrores::ManejoErrores(r.numero, r.motivo, QStringLiteral("InicializarComm"),
                                                                          m_moduloTrampa, 1, 0))
                == ControlErrores::Accion::Reintentar)
                return InicializarComm();
        } else if (!r.motivo.isEmpty())
            mostrarMotivo(r.motivo, Dialogos::vbExclamation);
        return false;
    }
    m_motivoMostrado = false;
    m_apagado = false;
    m_timer.start();
    return true;
}

void ConexionLector::Cerrar()
{
    m_timer.stop();
    m_puerto.close();
    m_cola.clear();
}

void ConexionLector::DetenerTimer()
{
    m_timer.stop();
    m_tickPendiente = false;
}

void ConexionLector::ResetearTimer()
{
    // Starting a running timer begins its interval again, so a full minute passes before the next
    // tick.
    m_timer.start();
    m_contador = 1;
    if (m_reiniciarPropio)
        m_reiniciarPropio();
}

void ConexionLector::setEsperaPropia(std::function<Espera()> tick, std::function<void()> reiniciar)
{
    m_tickPropio = std::move(tick);
    m_reiniciarPropio = std::move(reiniciar);
}

void ConexionLector::alLeer()
{
    const QByteArray datos = m_puerto.readAll();
    if (datos.isEmpty())
        return;
    const std::vector<EnsambladorChip::Suceso> sucesos = m_ensamblador.Agregar(datos);
    // A reader that reports itself off restarts no idle count.
    if (!sucesos.empty() && sucesos.front().tipo == EnsambladorChip::Suceso::Apagado) {
        apagado();
        return;
    }
    // Any bytes count as activity, even when they complete no code yet.
    ResetearTimer();
    for (const EnsambladorChip::Suceso& s : sucesos)
        Entregar(s.codigo);
}

void ConexionLector::alError(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    // An unplugged reader (or a closed far end) floods these: close at once.
    if (!m_puerto.isOpen())
        return;
    // The port is closed now, so later errors stop at the test above. The report itself is queued,
    // because it may open a box and that must not run inside the port's own signal.
    m_puerto.close();
    QMetaObject::invokeMethod(this, &ConexionLector::apagado, Qt::QueuedConnection);
}

void ConexionLector::apagado()
{
    if (m_cerrada || m_apagado)
        return;
    m_puerto.close();
    if (m_ocupado || m_retenida) {
        // A box or a read is in progress, so the report is only noted; despachar takes it up once
        // the queue is empty.
        m_apagadoPendiente = true;
        return;
    }
    // This flag is the condition of the reconnection loop; without it the call below would return
    // without asking anything.
    m_apagado = true;
    mensajeVolverConectar();
}

void ConexionLector::mensajeVolverConectar()
{
    Bandera ocupado(m_ocupado);
    // A successful InicializarComm clears m_apagado and ends the loop; a failed one leaves it set,
    // so the box returns. m_ocupado stays up throughout, and codes read meanwhile wait in the
    // queue.
    while (m_apagado && !m_cerrada) {
        if (m_puerto.isOpen())
            m_puerto.close();
        const int r = Dialogos::MsgBox(
            QStringLiteral("El lector de Microchip está apagado.\r\n\r\n"
                           "Encíendalo, de Aceptar y espere unos segundos mientras se reestablece la comunicación."),
            m_reconexionConCancelar ? Dialogos::vbOKCancel : (Dialogos::vbOKOnly | Dialogos::vbInformation),
            QStringLiteral("Conexión cerrada con lector"));
        if (m_reconexionConCancelar && r == Dialogos::vbCancel) {
            // The flag is cleared and m_cerrada set before the signal, so whatever the window does
            // in its slot finds the connection already ended.
            m_apagado = false;
            Cerrar();
            m_cerrada = true;
            emit cerrarVentana();
            return;
        }
        if (!InicializarComm() && m_sinPuerto && !m_reconexionConCancelar) {
            // No OK can open a port that is not set: the window stays, the
            // idle question comes again and its "No" closes it.
            m_apagado = false;
            m_contador = 1;
            m_timer.start();
            return;
        }
    }
}

void ConexionLector::alTick()
{
    if (m_ocupado || m_retenida) {
        // One flag, not a count: several ticks behind a long box run later as a single tick.
        m_tickPendiente = true;
        return;
    }
    tick();
}

void ConexionLector::tick()
{
    if (m_tickPropio) {
        Espera r;
        {
            // The inner scope lowers m_ocupado before the switch. Otherwise mensajeVolverConectar
            // would raise it a second time, and despachar would return without running the waiting
            // codes.
            Bandera ocupado(m_ocupado);
            r = m_tickPropio();
        }
        switch (r) {
        case Espera::Sigue:
            break;
        case Espera::Reconectar:
            m_timer.stop();
            m_apagado = true;
            mensajeVolverConectar();
            break;
        case Espera::Cerrar:
            Cerrar();
            m_cerrada = true;
            emit cerrarVentana();
            break;
        case Espera::Pausada:
            m_timer.stop();
            break;
        }
        despachar();
        return;
    }
    // A limit of 0 or less never asks; the count then merely grows.
    if (m_tiempoEspera > 0 && m_contador >= m_tiempoEspera) {
        m_contador = 1;
        // No tick may build up while the question waits for an answer. With Yes, the opening of
        // the port starts the timer again.
        m_timer.stop();
        int r;
        {
            Bandera ocupado(m_ocupado);
            r = Dialogos::MsgBox(QStringLiteral("La conexión con el puerto se ha cerrado.\r\n¿Desea volver a conectar el lector?"),
                                 Dialogos::vbYesNo, QStringLiteral("Puerto cerrado"));
        }
        if (r == Dialogos::vbYes) {
            m_apagado = true;
            mensajeVolverConectar();
        } else {
            Cerrar();
            m_cerrada = true;
            emit cerrarVentana();
        }
        // Codes that came in behind the box were turned away by m_ocupado, so they are run now.
        despachar();
        return;
    }
    ++m_contador;
}

void ConexionLector::Entregar(const QString& codigo)
{
    // Run from the event loop, not inside the port's notification: the port
    // sends no further notification while one is being handled.
    m_cola.push_back(codigo);
    QMetaObject::invokeMethod(this, &ConexionLector::despachar, Qt::QueuedConnection);
}

void ConexionLector::Retener()
{
    m_retenida = true;
}

void ConexionLector::Soltar()
{
    m_retenida = false;
    // Queued, so the caller finishes its own work before the first waiting code runs.
    QMetaObject::invokeMethod(this, &ConexionLector::despachar, Qt::QueuedConnection);
}

void ConexionLector::despachar()
{
    // The call in progress, or the later Soltar, takes up the queue, so nothing is lost by leaving
    // here.
    if (m_ocupado || m_retenida)
        return;
    while (!m_cerrada) {
        if (m_cola.empty()) {
            // The reader went off while a read waited: its earlier codes ran first.
            if (!m_apagadoPendiente)
                break;
            m_apagadoPendiente = false;
            m_apagado = true;
            mensajeVolverConectar();
            continue;
        }
        // Copied and removed before the operation runs, since the operation may open a box and new
        // codes are then appended to the same queue.
        const QString codigo = m_cola.front();
        m_cola.pop_front();
        if (m_operacion) {
            Bandera ocupado(m_ocupado);
            m_operacion(codigo);
        }
        // The operation may have called Retener, for instance on opening another window. The
        // remaining codes stay in order until Soltar.
        if (m_retenida)
            return;
    }
    if (m_tickPendiente && !m_cerrada) {
        // Cleared before the call because tick can come back into despachar, which would otherwise
        // run the same waiting tick again.
        m_tickPendiente = false;
        tick();
    }
}
