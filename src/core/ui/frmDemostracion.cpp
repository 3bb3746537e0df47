/*
 * Shows a grid, a web page and a chart together in one window, filled with fixed sample data. The
 * constructor fills the grid and the chart and lays out the three panes, but leaves the browser
 * without a page. cargarPagina then writes the sample page to disk and navigates to it, so it
 * needs the browser the constructor made. Its result tells whether the page was written and loaded
 * within the wait.
 */
#include "core/ui/frmDemostracion.h"

#include "core/grid/DataGrid.h"
#include "core/ui/ChartControl.h"
#include "core/ui/WebBrowser.h"
#include "core/AppPaths.h"

#include <QDir>
#include <QDate>
#include <QFile>

#include <QSplitter>
#include <QVBoxLayout>

#include <iterator>

namespace {

// Written to disk byte for byte up to the terminating null, so the charset in the head must match
// the encoding of this literal.
const char* const kPaginaDemostracion = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Demostración</title>
<style>
body { font-family: "DejaVu Sans", sans-serif; font-size: 11pt; margin: 10px; }
h1 { font-size: 15pt; color: #2e5a1c; }
table { border-collapse: collapse; }
th { background: #3f6f2a; color: #fff; padding: 4px 8px; }
td { border: 1px solid #a9bf9a; padding: 3px 8px; }
tr:nth-child(even) td { background: #eef4e8; }
</style></head>
<body><h1>Producción de leche — año 2024</h1>
<table>
<tr><th>Animal</th><th>Señal</th><th>Días en ordeño</th><th>Litros</th></tr>
<tr><td>Ñandú</td><td>Oreja izquierda</td><td>128</td><td>312,5</td></tr>
<tr><td>Áurea</td><td>Crotal electrónico</td><td>96</td><td>254,0</td></tr>
<tr><td>Begoña</td><td>Muesca</td><td>201</td><td>405,8</td></tr>
</table>
<p>Acentos: á é í ó ú ü ñ Á É Í Ó Ú Ü Ñ ¿? ¡!</p>
</body></html>
)HTML";

}  // namespace

frmDemostracion::frmDemostracion(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDemostracion"));
    setWindowTitle(QStringLiteral("Demostración de ventanas"));

    // Number, name, breed (stored as its number, shown by name) and calving date.
    struct Animal {
        int numero;
        const char* nombre;
        int raza;
        QDate parto;
    };
    const Animal animales[] = {
        {101, "Ñandú", 1, QDate(2024, 1, 12)},
        {102, "Áurea", 2, QDate(2024, 2, 3)},
        {103, "Begoña", 3, QDate(2024, 3, 27)},
        {104, "Pingüina", 4, QDate(2024, 4, 15)},
    };
    // Bounds are inclusive: four animals give rows 0 to 3, and the four fields give columns 0 to
    // 3.
    m_animales.ReDim(0, int(std::size(animales)) - 1, 0, 3);
    for (int i = 0; i < int(std::size(animales)); ++i) {
        m_animales.setValue(i, 0, animales[i].numero);
        // The accented names are decoded as UTF-8: "Ñandú" has five letters but seven bytes.
        m_animales.setValue(i, 1, QString::fromUtf8(animales[i].nombre));
        m_animales.setValue(i, 2, animales[i].raza);
        m_animales.setValue(i, 3, animales[i].parto);
    }
    grdDatos = new DataGrid(this);
    grdDatos->setObjectName(QStringLiteral("grdDatos"));
    // The grid gets the address of the member, not of the local table, which is gone once the
    // constructor returns.
    grdDatos->setArray(&m_animales);
    const QStringList titulos = {QStringLiteral("Número"), QStringLiteral("Nombre"), QStringLiteral("Raza"),
                                 QStringLiteral("Fecha de parto")};
    for (int c = 0; c < titulos.size(); ++c)
        grdDatos->Columns()[c].setCaption(titulos[c]);
    grdDatos->Columns()[0].setAlignment(dbgRight);
    grdDatos->Columns()[0].setWidth(900);
    grdDatos->Columns()[1].setWidth(1500);
    // Each breed number used in the rows needs an entry here to have a name: animal 101 holds 1
    // and reads "Lacaune", 104 holds 4 and reads "Churra".
    GridValueItems& razas = grdDatos->Columns()[2].ValueItems();
    razas.setTranslate(true);
    razas.setPresentation(dbgComboBox);
    razas.Add(1, QStringLiteral("Lacaune"));
    razas.Add(2, QStringLiteral("Manchega"));
    razas.Add(3, QStringLiteral("Assaf"));
    razas.Add(4, QStringLiteral("Churra"));
    grdDatos->Columns()[2].setAlignment(dbgLeft);
    grdDatos->Columns()[2].setWidth(1400);
    grdDatos->Columns()[3].setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
    grdDatos->Columns()[3].setWidth(1500);

    webInforme = new WebBrowser(this);
    webInforme->setObjectName(QStringLiteral("webInforme"));

    MyChart = new ChartControl(this);
    MyChart->setObjectName(QStringLiteral("MyChart"));
    ContenidoGrafico& c = MyChart->Content();
    c.titulos << QStringLiteral("Producción por mes");
    c.ejeX.titulo = QStringLiteral("Mes");
    c.ejeY.titulo = QStringLiteral("Litros por día");
    SerieGrafico& barras = c.agregarSerie(QStringLiteral("Año 2024"), EstiloSerie::Barra);
    barras.color = ChartControl::colorOle(0x2A6F3F);
    SerieGrafico& linea = c.agregarSerie(QStringLiteral("Media del rebaño"), EstiloSerie::Linea);
    linea.color = ChartControl::colorOle(255);
    const QStringList meses = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio"};
    const double litros[] = {1.8, 2.1, 2.6, 2.4, 2.2, 1.9};
    // One index reads both lists, so litros needs a value for every month. The line stays flat at
    // 2.2, the rounded mean of the six bars (13.0 / 6).
    for (int i = 0; i < meses.size(); ++i) {
        barras.agregarPunto(meses[i], litros[i]);
        linea.agregarPunto(meses[i], 2.2);
    }
    MyChart->Actualizar();

    auto* derecha = new QSplitter(Qt::Vertical, this);
    // addWidget reparents each pane to its splitter, and derecha in turn to partes, so only partes
    // goes into the layout.
    derecha->addWidget(webInforme);
    derecha->addWidget(MyChart);
    auto* partes = new QSplitter(Qt::Horizontal, this);
    partes->addWidget(grdDatos);
    partes->addWidget(derecha);
    derecha->setSizes({380, 320});
    partes->setSizes({380, 800});
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(partes);
    resize(1200, 760);
}

bool frmDemostracion::cargarPagina(int ms)
{
    // Shown as the program shows its pages: a file of the program folder.
    const QString carpeta = AppPaths::programFolder();
    // Creates the folder when it is missing; if that fails, the open below fails too and the
    // method returns false.
    QDir().mkpath(carpeta);
    QFile f(carpeta + QStringLiteral("/Demostracion.htm"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(kPaginaDemostracion) < 0)
        return false;
    // Closing flushes the buffered text, so the browser finds the whole page on disk. The file
    // name remains available afterwards.
    f.close();
    webInforme->Navigate(QStringLiteral("file://") + f.fileName());
    return webInforme->esperarCarga(ms);
}
