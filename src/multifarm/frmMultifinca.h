#pragma once

#include <QWidget>

class WebBrowser;

// "Proceso Multifinca": the browser window the upload's result page opens
// in; from its "Continuar" the farmer goes on into the portal.
class frmMultifinca : public QWidget {
    Q_OBJECT
public:
    explicit frmMultifinca(QWidget* parent = nullptr);

    WebBrowser* webInforme = nullptr;
};
