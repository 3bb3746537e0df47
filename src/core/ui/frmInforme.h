#pragma once

#include <QWidget>

class WebBrowser;

// The page window: a child window of the main window, captioned "Informe",
// whose one browser `webInforme` fills it. Listings, reports, analysis trees,
// simulator pages and pictures are shown in it. Each time it becomes the
// active window it hands its page's document to the main window
// (PaginaSeguida).
class frmInforme : public QWidget {
    Q_OBJECT
public:
    explicit frmInforme(QWidget* parent = nullptr);

    WebBrowser* webInforme = nullptr;
};
