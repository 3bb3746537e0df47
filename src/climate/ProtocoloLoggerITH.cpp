/*
 * Answers the logger's lines as a state machine: the age of the newest reading, then the records,
 * then the closing word. Recibir cuts bytes into lines and Linea answers each by the current
 * state, passing records to Registro, which checks and converts them and hands them to the store
 * callback. Iniciar must come first, since a new object starts in the ended state and answers
 * nothing.
 */
#include "climate/ProtocoloLoggerITH.h"

#include "climate/CRegistroITH.h"

#include <limits>
#include <optional>

namespace {

// Only 16-bit values pass: "40000" parses as an int but yields no value, just like text or an
// empty field.
std::optional<int> Entero(const QString& s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    if (!ok || v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return v;
}

// The logger writes C-locale decimals.
std::optional<double> Decimal(const QString& s)
{
    bool ok = false;
    const double v = s.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

}  // namespace

QString ProtocoloLoggerITH::Iniciar()
{
    m_estado = Estado::Edad;
    m_buffer.clear();
    m_dispositivo = m_total = m_restantes = m_guardadas = 0;
    m_momento = {};
    return kListo;
}

QStringList ProtocoloLoggerITH::Recibir(const QByteArray& bytes)
{
    m_buffer += bytes;
    QStringList lineas;
    for (qsizetype fin = m_buffer.indexOf("\r\n"); fin >= 0; fin = m_buffer.indexOf("\r\n")) {
        lineas << QString::fromLatin1(m_buffer.left(fin));
        m_buffer.remove(0, fin + 2);
    }
    return lineas;
}

QString ProtocoloLoggerITH::Linea(const QString& linea, const QDateTime& ahora)
{
    switch (m_estado) {
    case Estado::Edad: {
        const QStringList campos = linea.split(u',');
        const std::optional<int> edad = campos.size() == 1 ? Entero(campos[0]) : std::nullopt;
        // An age of 60 still passes. A refusal leaves the state as it is, so another age can
        // follow.
        if (!edad || *edad >= 61)
            return kRechazado;
        // A negative age is a reading ahead of this clock: kept as the logger says.
        m_momento = ahora.addSecs(-60LL * *edad);
        m_estado = Estado::Registros;
        return kAceptado;
    }
    case Estado::Registros:
        // A logger without readings ends here; after the first record the word falls through to
        // Registro, which refuses it for its field count.
        if (linea == kFin && m_total == 0) {
            m_estado = Estado::Terminado;
            return kAceptado;
        }
        return Registro(linea);
    case Estado::Fin:
        if (linea == kFin) {
            m_estado = Estado::Terminado;
            return {};
        }
        return kRechazado;
    case Estado::Terminado:
        return {};
    }
    return {};
}

QString ProtocoloLoggerITH::Registro(const QString& linea)
{
    // As the logger's protocol has it: a field that is no number where one
    // is needed, and a reading that could not be stored, get no answer at
    // all; every other misfit is answered "x".
    const QStringList campos = linea.split(u',');
    if (campos.size() != 4)
        return kRechazado;
    const std::optional<int> dispositivo = Entero(campos[0]);
    if (!dispositivo)
        return {};
    if (m_total != 0 && *dispositivo != m_dispositivo)
        return kRechazado;
    const QStringList partes = campos[1].split(u'/');
    if (partes.size() != 2)
        return kRechazado;
    int restantes = m_restantes;
    std::optional<int> total;
    if (m_total == 0) {
        // The first record carries the highest index: the total.
        if (partes[0] != partes[1])
            return kRechazado;
        total = Entero(partes[1]);
        if (!total)
            return {};
        restantes = *total;
    }
    const std::optional<int> indice = Entero(partes[0]);
    if (!indice)
        return {};
    // With a total of 5 the indices must run 5, 4, 3, 2, 1; a repeated or skipped one is refused.
    if (*indice != restantes)
        return kRechazado;
    const std::optional<double> rawT = Decimal(campos[2]), rawH = Decimal(campos[3]);
    if (!rawT || !rawH)
        return {};

    Lectura l;
    l.dispositivo = *dispositivo;
    l.indice = *indice;
    l.momento = m_momento;
    l.temperatura = *rawT - 20;
    // The divisor uses the converted temperature, so that comes first: raw 45 and 50 give 25 °C, a
    // divisor of 1.0006 and about 49.97 %.
    l.humedad = *rawH / (1.0546 - 0.00216 * l.temperatura);
    l.ith = CRegistroITH::CalcularITH(l.temperatura, l.humedad);
    if (!m_guardar || !m_guardar(l))
        return {};

    // Set only after the store succeeded, so a first record that failed can be sent again as the
    // first; during the callback Total() is therefore still 0.
    if (m_total == 0) {
        m_dispositivo = *dispositivo;
        m_total = *total;
    }
    ++m_guardadas;
    m_restantes = restantes - 1;
    m_momento = m_momento.addSecs(-3600);
    if (m_restantes == 0)
        m_estado = Estado::Fin;
    return kAceptado;
}
