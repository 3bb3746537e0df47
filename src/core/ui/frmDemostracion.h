#pragma once

#include <QWidget>

class ChartControl;
class QTableView;
class WebBrowser;

// A small window that shows the three surfaces the windows stand on: a grid
// area, a page and a chart. Kept for tests and for checking the drawing of
// Spanish texts on a new machine.
class frmDemostracion : public QWidget {
    Q_OBJECT
public:
    explicit frmDemostracion(QWidget* parent = nullptr);

    // Loads the page; true once it is shown.
    bool cargarPagina(int ms = 15000);

    QTableView* grdDatos = nullptr;
    WebBrowser* webInforme = nullptr;
    ChartControl* MyChart = nullptr;
};
