#pragma once

#include <QWidget>

class WebBrowser;

// A plain browser window: a child window of the main window, captioned
// "Informe" until its caller changes it, whose browser `webInforme` fills it.
class frmNavegador : public QWidget {
    Q_OBJECT
public:
    explicit frmNavegador(QWidget* parent = nullptr);

    WebBrowser* webInforme = nullptr;
};
