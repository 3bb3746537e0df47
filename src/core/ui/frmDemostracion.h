#pragma once

#include "core/grid/XArrayDB.h"

#include <QWidget>

class ChartControl;
class DataGrid;
class WebBrowser;

// A small window that shows the three surfaces the windows stand on: the
// data grid (over an array, with a translated list and a date format), a
// page and a chart. Kept for tests and for checking the drawing of
// Spanish texts on a new machine.
class frmDemostracion : public QWidget {
    Q_OBJECT
public:
    explicit frmDemostracion(QWidget* parent = nullptr);

    // Loads the page; true once it is shown.
    bool cargarPagina(int ms = 15000);

    DataGrid* grdDatos = nullptr;
    WebBrowser* webInforme = nullptr;
    ChartControl* MyChart = nullptr;

private:
    XArrayDB m_animales;  // the grid's rows
};
