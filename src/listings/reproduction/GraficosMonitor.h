#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace db {
class Connection;
}

// The herd monitors (listings 49, 50, 51, 53, 75) and the temperature-
// humidity chart (70): what each chart draws, worked out from the work
// table the road left (or from RegistroITH), without a screen.
namespace basListados::reproduccion {

struct PuntoMonitor {
    QVariant x;   // a number, or a category text for bars
    double y = 0;
    QString tag;  // the animal (number and name) or the logger
};

enum class TrazoMonitor { Puntos, Lineas, Barras };

struct SerieMonitor {
    QString nombre;
    TrazoMonitor trazo = TrazoMonitor::Puntos;
    bool tendencia = false;  // a least-squares line through the points too
    std::vector<PuntoMonitor> puntos = {};
};

struct GraficoMonitor {
    QString titulo;  // window caption and chart title
    QString ejeX, ejeY;
    std::vector<SerieMonitor> series;
    bool vacio() const;
};

inline const QString kSinDatosGrafico = QStringLiteral("No se encontraron datos para generar el gráfico");

// The chart window that draws a code: frmGraficaXYPuntos's m_Tipo 1 to 4
// for 49, 50, 51, 53; frmGraficas's 1 for 75; 0 for 70 (no animal list).
int TipoVentanaMonitor(int codigo);
// The caption of a herd monitor's window (codes 49, 50, 51 and 53); empty
// for the other charts, which take their chart's title.
QString TituloVentanaMonitor(int codigo);

// Leaves Personalizado as the chart windows read it: for the reproduction
// monitor the rows without open days ("-") go and a "-" calving number
// becomes 0. One transaction. Throws db::Error.
void PrepararMonitor(const std::shared_ptr<db::Connection>& c, int codigo);

// The chart of a code (see above); empty series when there is nothing to
// draw. `dispositivoITH`: the logger the index chart (70) is about, 0 for
// every logger. Throws db::Error.
GraficoMonitor DatosMonitor(db::Connection& c, int codigo, int dispositivoITH = 0);

}  // namespace basListados::reproduccion
