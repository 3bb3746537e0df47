#pragma once

#include <QStringList>
#include <QWidget>

class WebBrowser;
class QWebEngineLoadingInfo;
class FlujoPortal;

// "Proceso Multifinca": the browser window the upload's result page opens
// in; from its "Continuar" the farmer goes on into the portal, and each
// portal page that concerns the farm is answered by the flow.
class frmMultifinca : public QWidget {
    Q_OBJECT
public:
    explicit frmMultifinca(QWidget* parent = nullptr);

    WebBrowser* webInforme = nullptr;
    FlujoPortal* flujo = nullptr;

    // The pause the portal is given before an answer (tests shorten it).
    void setPausaMs(int ms);

private:
    void paginaCompleta(const QString& direccion);
    void cargaTerminada(const QWebEngineLoadingInfo& info);

    bool m_cargaFallida = false;
    bool m_leyendo = false;  // a read of the page waits for the browser
    QStringList m_esperando;
};
