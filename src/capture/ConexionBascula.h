#pragma once

#include "capture/EnsambladorPeso.h"

#include <QObject>
#include <QSerialPort>
#include <QString>

#include <optional>

// The scale's connection a weighing window holds beside its reader: the port
// of the stored number (PuertoBascula, this machine's device path for it) at
// VelocidadBascula, 8N1, RTS/CTS, DTR raised. Each reading line gives a
// weight; a reading with a unit or no number gives a status line; a lost
// scale closes the port and says so once, and weights are typed meanwhile.
//
// While the window waits on a box (Retener), readings are not placed: the
// last one is kept and given when the window is free again (Soltar), since a
// scale repeats its weight and only the latest counts.
class ConexionBascula : public QObject {
    Q_OBJECT
public:
    explicit ConexionBascula(QObject* parent = nullptr);
    ~ConexionBascula() override;

    // Opens the port; true when it is open afterwards. No number stored
    // shows the setting's own message; any other failure says why, once,
    // unless the window keeps opening failures quiet (its weight is typed).
    bool InicializarCommBascula();
    void setFallosCallados(bool callados) { m_fallosCallados = callados; }
    // Closes the port (the window closing).
    void Cerrar();
    bool abierta() const { return m_puerto.isOpen(); }

    // Takes bytes as if the port had received them.
    void Recibir(const QByteArray& datos);

    void Retener();
    void Soltar();
    bool retenida() const { return m_retenida; }

    static QString AvisoDesconectada();
    static QString AvisoConUnidad(const QString& lectura);
    static QString AvisoNoReconocida();

signals:
    // A weight read: the text as the cell shows it and its value.
    void peso(const QString& texto, double valor);
    // A line on the status bar.
    void aviso(const QString& texto);
    // A reading that is no plain number, as the scale sent it (commas dropped).
    void otraLectura(const QString& texto);
    // The scale was lost (unplugged or switched off).
    void desconectada();

private:
    void alLeer();
    void alError(QSerialPort::SerialPortError error);
    void mostrarMotivo(const QString& motivo);

    QSerialPort m_puerto;
    EnsambladorPeso m_ensamblador;
    std::optional<EnsambladorPeso::Lectura> m_pendiente;
    bool m_retenida = false;
    bool m_motivoMostrado = false;
    bool m_fallosCallados = false;
};
