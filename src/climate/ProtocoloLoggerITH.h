#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The line protocol of the temperature-humidity logger, without the port:
// the window feeds it each line received and sends back the answer it
// gives. The program prompts "ready"; the logger tells how many minutes ago
// it took its newest reading, then sends its readings newest first, one an
// hour apart ("device,index/total,raw T,raw H"), each answered "ok" or "x",
// and ends with "clear".
class ProtocoloLoggerITH {
public:
    enum class Estado { Edad = 1, Registros = 2, Fin = 3, Terminado = 4 };

    static inline const QString kListo = QStringLiteral("ready");
    static inline const QString kAceptado = QStringLiteral("ok");
    static inline const QString kRechazado = QStringLiteral("x");
    static inline const QString kFin = QStringLiteral("clear");

    struct Lectura {
        int dispositivo = 0;
        int indice = 0;
        QDateTime momento;
        double temperatura = 0;  // °C, unrounded
        double humedad = 0;      // %, unrounded
        double ith = 0;          // of the unrounded values
    };
    // Stores one accepted record; false when it could not (no answer).
    using Guardar = std::function<bool(const Lectura&)>;

    explicit ProtocoloLoggerITH(Guardar guardar) : m_guardar(std::move(guardar)) {}

    // A new session: state 1, nothing received. The prompt to send.
    QString Iniciar();
    // Bytes from the port: the complete lines (CR LF cut off), in order;
    // an incomplete tail waits for the next bytes.
    QStringList Recibir(const QByteArray& bytes);
    // The answer to one line ("" when none is due: after the end, a record
    // field that is no number, a record not stored). `ahora` places the
    // newest reading.
    QString Linea(const QString& linea, const QDateTime& ahora);

    Estado estado() const { return m_estado; }
    bool Terminada() const { return m_estado == Estado::Terminado; }
    int Total() const { return m_total; }
    int Restantes() const { return m_restantes; }
    int Guardadas() const { return m_guardadas; }

private:
    QString Registro(const QString& linea);

    Guardar m_guardar;
    Estado m_estado = Estado::Terminado;
    QByteArray m_buffer;
    int m_dispositivo = 0, m_total = 0, m_restantes = 0, m_guardadas = 0;
    QDateTime m_momento;
};
