#pragma once

#include "climate/ProtocoloLoggerITH.h"

#include <QDialog>
#include <QFile>
#include <QSerialPort>
#include <QTimer>

class QComboBox;
class QProgressBar;
class QPushButton;
class QTreeWidget;

// "Cargar ITH": downloads the readings of a temperature-humidity logger over
// a serial port. Each accepted reading is stored at once (one per device and
// moment), every line received is copied to DatosRecibos.txt in the program
// folder, and a logger silent for 30 s ends the session.
class frmCargaITH : public QDialog {
    Q_OBJECT
public:
    static inline const QString kNombre = QStringLiteral("frmCargaITH");
    static inline const QString kTerminada = QStringLiteral("Carga electrónica terminada.");
    static constexpr int kSilencioMs = 30000;

    explicit frmCargaITH(QWidget* parent = nullptr);
    ~frmCargaITH() override;

    // The raw copy of the session's lines.
    static QString RutaCopia();

    QComboBox* cboPuertoSalida = nullptr;
    QPushButton* cmdIniciar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QProgressBar* barITH = nullptr;
    QTreeWidget* lvwRegistrosCargados = nullptr;
    // Ends a silent session (its interval is kSilencioMs).
    QTimer* tmrSilencio() { return &m_silencio; }
    bool Descargando() const { return m_puerto.isOpen(); }

protected:
    void done(int r) override;

private:
    void Iniciar();
    bool AbrirPuerto();
    void Recibir();
    void Terminar(const QString& mensaje);
    void Cerrar();
    bool Guardar(const ProtocoloLoggerITH::Lectura& l);

    QSerialPort m_puerto;
    QFile m_copia;
    QTimer m_silencio;
    ProtocoloLoggerITH m_protocolo;
};
