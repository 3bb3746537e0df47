#include "capture/ConexionBascula.h"

#include "core/DialogService.h"
#include "core/PuertosSerie.h"
#include "core/basDatos.h"
#include "core/basFuncionesDatos.h"

#include <QFileInfo>

ConexionBascula::ConexionBascula(QObject* parent) : QObject(parent)
{
    connect(&m_puerto, &QSerialPort::readyRead, this, &ConexionBascula::alLeer);
    connect(&m_puerto, &QSerialPort::errorOccurred, this, &ConexionBascula::alError);
}

ConexionBascula::~ConexionBascula()
{
    m_puerto.close();
}

QString ConexionBascula::AvisoDesconectada()
{
    return QStringLiteral("Báscula desconectada.");
}

QString ConexionBascula::AvisoConUnidad(const QString& lectura)
{
    return QStringLiteral("La báscula envió \"%1\": el peso se toma sin unidad. Escríbalo o configure la báscula para enviar solo el número.")
        .arg(lectura);
}

QString ConexionBascula::AvisoNoReconocida()
{
    return QStringLiteral("Lectura no reconocida de la báscula.");
}

void ConexionBascula::mostrarMotivo(const QString& motivo)
{
    if (m_motivoMostrado)
        return;
    m_motivoMostrado = true;
    Dialogos::MsgBox(motivo, Dialogos::vbOKOnly | Dialogos::vbExclamation);
}

bool ConexionBascula::InicializarCommBascula()
{
    if (m_puerto.isOpen())
        return true;
    int numero = 0;
    long velocidad = 9600;
    try {
        numero = basFunciones::ObtenerPuerto(QStringLiteral("PuertoBascula"));
        if (numero == 0)
            return false; // ObtenerPuerto has said so
        velocidad = basDatos::LeerVelocidadBascula();
    } catch (const std::exception&) {
        mostrarMotivo(QStringLiteral("No se pudo abrir el puerto de la báscula: el puerto o la velocidad guardados no son números."));
        return false;
    }
    const QString nombre = PuertosSerie::Nombre(numero);
    const QString ruta = PuertosSerie::RutaDePuerto(numero);
    if (ruta.isEmpty()) {
        mostrarMotivo(QStringLiteral("No se pudo abrir el puerto de la báscula (%1): no hay un dispositivo asignado a ese puerto en este equipo.")
                          .arg(nombre));
        return false;
    }
    m_puerto.setPortName(ruta);
    if (!m_puerto.open(QIODevice::ReadOnly)) {
        QString motivo;
        if (!QFileInfo::exists(ruta))
            motivo = QStringLiteral("el dispositivo no existe.");
        else if (m_puerto.error() == QSerialPort::PermissionError)
            motivo = QStringLiteral("el puerto está en uso o no tiene permiso para abrirlo.");
        else
            motivo = m_puerto.errorString();
        mostrarMotivo(QStringLiteral("No se pudo abrir el puerto de la báscula (%1, %2): %3").arg(nombre, ruta, motivo));
        return false;
    }
    if (!m_puerto.setBaudRate(qint32(velocidad)) || !m_puerto.setDataBits(QSerialPort::Data8)
        || !m_puerto.setParity(QSerialPort::NoParity) || !m_puerto.setStopBits(QSerialPort::OneStop)
        || !m_puerto.setFlowControl(QSerialPort::HardwareControl)) {
        const QString motivo = m_puerto.errorString();
        m_puerto.close();
        mostrarMotivo(QStringLiteral("No se pudo abrir el puerto de la báscula (%1, %2): %3").arg(nombre, ruta, motivo));
        return false;
    }
    // Pseudo-terminals and some adapters have no modem lines: not a failure.
    m_puerto.setDataTerminalReady(true);
    m_puerto.clearError();
    m_ensamblador.Reiniciar();
    m_motivoMostrado = false;
    return true;
}

void ConexionBascula::Cerrar()
{
    m_puerto.close();
    m_ensamblador.Reiniciar();
    m_pendiente.reset();
}

void ConexionBascula::alLeer()
{
    Recibir(m_puerto.readAll());
}

void ConexionBascula::Recibir(const QByteArray& datos)
{
    for (const EnsambladorPeso::Lectura& l : m_ensamblador.Agregar(datos)) {
        switch (l.tipo) {
        case EnsambladorPeso::Lectura::Peso:
            if (m_retenida)
                m_pendiente = l;
            else
                emit peso(l.texto, l.valor);
            break;
        case EnsambladorPeso::Lectura::ConUnidad:
            emit aviso(AvisoConUnidad(l.texto));
            break;
        case EnsambladorPeso::Lectura::NoReconocida:
            emit aviso(AvisoNoReconocida());
            break;
        }
    }
}

void ConexionBascula::Retener()
{
    m_retenida = true;
}

void ConexionBascula::Soltar()
{
    m_retenida = false;
    if (!m_pendiente)
        return;
    const EnsambladorPeso::Lectura l = *m_pendiente;
    m_pendiente.reset();
    emit peso(l.texto, l.valor);
}

void ConexionBascula::alError(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    // An unplugged scale floods these: close at once and say it once.
    if (!m_puerto.isOpen())
        return;
    m_puerto.close();
    m_ensamblador.Reiniciar();
    m_pendiente.reset();
    emit aviso(AvisoDesconectada());
    emit desconectada();
}
