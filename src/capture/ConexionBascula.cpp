/*
 * Turns the bytes of a serial scale into signals for a weighing window. Bytes from the port go
 * through Recibir to the assembler, and each completed reading leaves as a weight or as a status
 * line with the raw text. While the window holds readings back, only the latest weight is kept,
 * and it is given on release.
 */
#include "capture/ConexionBascula.h"

#include "capture/AperturaPuerto.h"
#include "core/DialogService.h"
#include "core/basDatos.h"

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
    // Raised before the box opens, so a second failure met while the box is up adds no other. A
    // successful opening lowers it again.
    m_motivoMostrado = true;
    Dialogos::MsgBox(motivo, Dialogos::vbOKOnly | Dialogos::vbExclamation);
}

bool ConexionBascula::InicializarCommBascula()
{
    if (m_puerto.isOpen())
        return true;
    // A stored speed other than empty or 0 goes to the port as it is.
    const auto velocidad = [] { return basDatos::LeerVelocidadBascula(basDatos::VelocidadFaltante::VaciaOCero); };
    const auto r = AperturaPuerto::Abrir(m_puerto, ajustes::finca::PuertoBascula, velocidad, QStringLiteral("de la báscula"));
    if (!r.abierto) {
        // An empty reason means the opening has nothing left to tell, as with a port number that
        // is not set.
        if (!r.motivo.isEmpty() && !m_fallosCallados)
            mostrarMotivo(r.motivo);
        return false;
    }
    // Drops any half line left from the previous connection, which would otherwise join the first
    // digits of the new one.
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
            // Each held weight overwrites the one before: if 410 and then 412 arrive, only 412 is
            // given at Soltar. Status lines below are not held.
            if (m_retenida)
                m_pendiente = l;
            else
                emit peso(l.texto, l.valor);
            break;
        case EnsambladorPeso::Lectura::ConUnidad:
            emit aviso(AvisoConUnidad(l.texto));
            emit otraLectura(l.texto);
            break;
        case EnsambladorPeso::Lectura::NoReconocida:
            emit aviso(AvisoNoReconocida());
            emit otraLectura(l.texto);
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
    // Copied and cleared before the signal, because a slot may hold readings again and store a new
    // one.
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
    // Closing first makes the repeated errors stop at the isOpen test above. The kept weight goes
    // too, so none is placed after the loss.
    m_puerto.close();
    m_ensamblador.Reiniciar();
    m_pendiente.reset();
    emit aviso(AvisoDesconectada());
    emit desconectada();
}
