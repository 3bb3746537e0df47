#pragma once

#include "climate/ProtocoloLoggerITH.h"

#include <QDialog>
#include <QFile>
#include <QSerialPort>

class QComboBox;
class QKeyEvent;
class QProgressBar;
class QPushButton;
class QTreeWidget;

// "Cargar ITH": downloads the readings of a temperature-humidity logger over
// a serial port. Each accepted reading is stored at once (one per device and
// moment), every line received is copied to DatosRecibos.txt in the program
// folder. A logger that stops sending leaves the window waiting until the
// logger goes on or the window is closed.
class frmCargaITH : public QDialog {
    Q_OBJECT
public:
    static inline const QString kNombre = QStringLiteral("frmCargaITH");
    static inline const QString kTerminada = QStringLiteral("Carga electrónica terminada.");

    explicit frmCargaITH(QWidget* parent = nullptr);
    ~frmCargaITH() override;

    // The raw copy of the session's lines.
    static QString RutaCopia();

    QComboBox* cboPuertoSalida = nullptr;
    QPushButton* cmdIniciar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QProgressBar* barITH = nullptr;
    QTreeWidget* lvwRegistrosCargados = nullptr;
    bool Descargando() const { return m_puerto.isOpen(); }

protected:
    // No cancel button: Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    void Iniciar();
    bool AbrirPuerto();
    void Recibir();
    void Terminar();
    void Cerrar();
    bool Guardar(const ProtocoloLoggerITH::Lectura& l);

    QSerialPort m_puerto;
    QFile m_copia;
    ProtocoloLoggerITH m_protocolo;
};
