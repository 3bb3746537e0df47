#pragma once

#include <QObject>
#include <QString>

class QWidget;
class frmNavegador;
class QWebEngineLoadingInfo;

// Command 514, "Autodiagnóstico": the analysis interval, the report filter
// when "Ver Filtro" is ticked (else Filtro recreated empty), the indicator
// page written and loaded in a new browser window of the main window,
// maximised and captioned with the expert system's address, which the page
// posts itself to. A cancelled dialog writes no page and opens no window; a
// missing or unsafe address, or a calculator that fails, is reported and
// nothing is posted.
namespace ComandosSistemaExperto {

void MostrarSistemaExperto(QWidget* principal);

// The browser window the last run opened (null when none).
frmNavegador* UltimaVentana();

}  // namespace ComandosSistemaExperto

// Watches the post of one page: a capture page that cannot be reached, that
// answers an error status or whose answer breaks off is reported to the
// farmer, so a failed send never passes for a sent one.
class EnvioSistemaExperto : public QObject {
    Q_OBJECT
public:
    EnvioSistemaExperto(frmNavegador* ventana, const QString& captura);

    enum Estado { Esperando, Enviado, Fallido };
    Estado estado() const { return m_estado; }
    QString error() const { return m_error; }

signals:
    void Terminado(bool enviado);

private:
    void cargando(const QWebEngineLoadingInfo& info);
    frmNavegador* m_ventana;
    QString m_captura;
    Estado m_estado = Esperando;
    QString m_error;
};
