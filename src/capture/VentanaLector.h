#pragma once

#include "capture/ConexionLector.h"

#include <QDialog>

class QKeyEvent;
class QLabel;

// What every reader window carries: the reader connection, opened at load,
// and, in the windows with a scale, a status line for what the scale sent.
// A read runs the window's chip operation; "Cancelar" at the reconnection or No at the idle question
// closes the window, and closing it releases the port.
class VentanaLector : public QDialog {
    Q_OBJECT
public:
    explicit VentanaLector(QWidget* parent = nullptr);
    ~VentanaLector() override;

    ConexionLector& conexion() { return m_conexion; }
    QLabel* lblEstado() const { return m_lblEstado; }

protected:
    // Opens the port (the end of the window's load): reads go to `operacion`.
    void iniciarLector(ConexionLector::Operacion operacion);
    void closeEvent(QCloseEvent* e) override;
    // Esc closes only a window with a cancel button (the chip capture);
    // the others have none and stay open with their reader.
    void keyPressEvent(QKeyEvent* e) override;
    void setEscCancela(bool cancela) { m_escCancela = cancela; }
    // The status line, placed by the layout of a window with a scale.
    QLabel* crearEstado();

private:
    ConexionLector m_conexion;
    QLabel* m_lblEstado = nullptr;
    bool m_escCancela = false;
};
