/*
 * Takes a monitor's code through to a window on screen. The work table is prepared and its data
 * read first, then an empty result is turned away, and only then is the window built, filled,
 * titled and handed to WindowManager. Code 75 gets the general chart window, and the other codes
 * get the point chart window. A database error on either side of the window's creation ends in a
 * message and a null return.
 */
#include "listings/reproduction/VentanasMonitor.h"

#include "core/DialogService.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "core/ui/ChartControl.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmGraficas.h"
#include "listings/reproduction/GraficosMonitor.h"

#include <QApplication>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace basListados::reproduccion::VentanasMonitor {

namespace {

// Replaces the chart's series and titles with those of g. The legend shows from two series up,
// since a lone series is already named by the chart's title.
void dibujar(ChartControl* chart, const basListados::reproduccion::GraficoMonitor& g)
{
    ContenidoGrafico& k = chart->Content();
    k.quitarSeries();
    k.titulos = {g.titulo};
    k.ejeX.titulo = g.ejeX;
    k.ejeY.titulo = g.ejeY;
    k.leyendaVisible = g.series.size() > 1;
    for (const basListados::reproduccion::SerieMonitor& s : g.series) {
        // The table is indexed by the numeric value of TrazoMonitor, so its entries must keep that
        // enum's order. A new stroke needs its entry here too, or the read runs past the array.
        static const EstiloSerie estilos[] = {EstiloSerie::Puntos, EstiloSerie::Linea, EstiloSerie::Barra};
        SerieGrafico& serie = k.agregarSerie(s.nombre, estilos[int(s.trazo)]);
        serie.lineaTendencia = s.tendencia;
        serie.etiquetasValor = s.trazo == basListados::reproduccion::TrazoMonitor::Barras;
        for (const basListados::reproduccion::PuntoMonitor& p : s.puntos)
            serie.agregarPunto(p.x, p.y, p.tag);
    }
    chart->Actualizar();
}

}  // namespace

EleccionDispositivoITH& ElegirDispositivoITH()
{
    // The holder is made on the first call, so the dialog can be installed from start-up code
    // whatever the initialisation order of other statics. Callers get a reference and assign to
    // it.
    static EleccionDispositivoITH e;
    return e;
}

QWidget* MostrarGrafico(int codigo)
{
    basListados::reproduccion::GraficoMonitor g;
    try {
        auto c = basFunciones::ConexionFinca();
        basListados::reproduccion::PrepararMonitor(c, codigo);
        int dispositivo = 0;
        // An empty std::function tests false, so with no dialog installed the device stays 0.
        if (codigo == 70 && ElegirDispositivoITH()) {
            // The loggers with readings in the listing's period.
            db::Statement st = c->prepare(u"SELECT Inicial, Final FROM FechasListados LIMIT 1"_s);
            // Without a period row both dates go to the dialog as invalid QDate values.
            const bool hay = st.next();
            const QDate desde = hay ? db::toDateTime(st.value(0)).date() : QDate();
            const QDate hasta = hay ? db::toDateTime(st.value(1)).date() : QDate();
            // An empty optional means cancelled and must be told apart from 0, which is a real
            // answer.
            const std::optional<int> elegido = ElegirDispositivoITH()(QApplication::activeWindow(), desde, hasta);
            if (!elegido)
                return nullptr;
            dispositivo = *elegido;
        }
        g = basListados::reproduccion::DatosMonitor(*c, codigo, dispositivo);
    } catch (const db::Error& e) {
        Dialogos::MsgBox(u"No se pudo preparar el gráfico: "_s + e.description, Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return nullptr;
    }
    if (g.vacio()) {
        Dialogos::MsgBox(basListados::reproduccion::kSinDatosGrafico, Dialogos::vbOKOnly | Dialogos::vbInformation);
        return nullptr;
    }
    const int tipo = basListados::reproduccion::TipoVentanaMonitor(codigo);
    // Declared outside the try so that the handler below can free a window whose filling failed.
    QWidget* ventana = nullptr;
    // The animals of the list are read as part of the chart: a failed read
    // is told as the chart's and no window is left half made.
    try {
        if (codigo == 75) {
            auto* w = new frmGraficas;
            ventana = w;
            w->m_Tipo = tipo;
            w->m_EstiloGrafico = 1;
            w->cmdList->show();
            w->LoadFullData();
            dibujar(w->MyChart, g);
        } else {
            auto* w = new frmGraficaXYPuntos;
            ventana = w;
            w->m_Tipo = tipo;
            // The temperature-humidity chart lists no animals.
            w->cmdList->setVisible(tipo != 0);
            if (tipo != 0)
                w->LoadFullData();
            dibujar(w->MyChart, g);
            w->Refrescar();
        }
    } catch (const db::Error& e) {
        // Still null if the constructor itself threw, and deleting null does nothing.
        delete ventana;
        Dialogos::MsgBox(u"No se pudo preparar el gráfico: "_s + e.description, Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return nullptr;
    }
    const QString titulo = basListados::reproduccion::TituloVentanaMonitor(codigo);
    // A code without a window title of its own takes the chart's title.
    ventana->setWindowTitle(titulo.isEmpty() ? g.titulo : titulo);
    WindowManager::instancia().mostrarNueva(ventana);
    return ventana;
}

}  // namespace basListados::reproduccion::VentanasMonitor
