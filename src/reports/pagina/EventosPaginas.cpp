/*
 * Joins the events of the followed page to what the program does. Clicks and finished entries
 * arrive at one EventosGenerales object, which passes them to the callbacks in Acciones(); the
 * chart callbacks fetch the current page again, have a chart built from its rows and open it in a
 * new window. The callbacks live in one shared, changeable table, so an entry set later is used
 * from the next event on.
 */
#include "reports/pagina/EventosPaginas.h"

#include "core/BarraEstado.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/CatalogoAjustes.h"
#include "core/basFunciones.h"
#include "core/ui/ChartControl.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmGraficas.h"
#include "reports/pagina/GraficosInforme.h"
#include "reports/pagina/GraficosListado.h"

using namespace Qt::StringLiterals;

namespace pagina {

namespace {

void graficoListado(bool ocurrencias, int columna, const QString& texto, const QString& tipoDato)
{
    const HTMLDocumentPtr p = PaginaSeguida::actual();
    if (!p)
        return;
    ContenidoGrafico g;
    if (ocurrencias)
        GraficoOcurrencias(*p, columna, texto, tipoDato, g);
    else
        GraficoValores(*p, columna, texto, tipoDato, g);
    MostrarGraficoBarras(g, texto);
}

// The report charts: a page lacking what they read draws nothing and says
// so in the error log.
void graficoPagina(const QString& procedimiento,
                   const std::function<std::optional<GraficoPagina>(const IHTMLDocument&, QString*)>& dibujar)
{
    const HTMLDocumentPtr p = PaginaSeguida::actual();
    if (!p)
        return;
    QString falta;
    // A builder may return nothing and leave falta empty, as GraficoHorizontal does for a kind it
    // does not know; then nothing is drawn and nothing is logged.
    if (const std::optional<GraficoPagina> g = dibujar(*p, &falta))
        MostrarGrafico(*g);
    else if (!falta.isEmpty() && Acciones().registrarError)
        Acciones().registrarError(procedimiento, 0, falta);
}

class EventosGenerales final : public IHTMLDocumentEvents {
public:
    bool onclick(const HTMLEvent& ev) override
    {
        const HTMLDocumentPtr p = PaginaSeguida::actual();
        // With no page followed the browser goes on with its default action, unlike after a
        // dispatched click.
        if (!p)
            return true;
        return DespacharClic(*p, ev.srcElement, Acciones());
    }

    void onkeyup(const HTMLEvent& ev) override
    {
        const HTMLElementPtr e = ev.srcElement;
        // Only Enter (13) and Tab (9) count as the end of an entry; other keys change nothing
        // here.
        if (!e || e->tagName() != u"INPUT"_s || (ev.keyCode != 13 && ev.keyCode != 9))
            return;
        basDatos::stBarPanel(basDatos::kPanelValor, e->value());
        if (Acciones().recalcular)
            Acciones().recalcular();
    }

    void ondatasetcomplete(const HTMLEvent&) override
    {
        const HTMLDocumentPtr p = PaginaSeguida::actual();
        const QString medianas = DireccionMedianas();
        // Without the isEmpty test a page with an empty URL would match an unset portal.
        if (p && !medianas.isEmpty() && p->URL() == medianas)
            Dialogos::MsgBox(u"Recibido Análisis Multifinca"_s);
    }
};

}  // namespace

IHTMLDocumentEvents& Eventos()
{
    static EventosGenerales e;
    return e;
}

AccionesPagina& Acciones()
{
    // Filled once, on the first call. The lambdas of AccionesPrograma call Acciones() only when
    // they run, so this initialisation does not re-enter itself.
    static AccionesPagina a = AccionesPrograma();
    return a;
}

AccionesPagina AccionesPrograma()
{
    AccionesPagina a;
    a.fichaAnimal = [](const QString& numero) { basFunciones::CargarFichaAnimal(numero); };
    a.ocurrencias = [](int c, const QString& t, const QString& tipo) { graficoListado(true, c, t, tipo); };
    a.valores = [](int c, const QString& t, const QString& tipo) { graficoListado(false, c, t, tipo); };
    a.graficoInforme = [](const QString& fila) {
        // The inner lambda can hold fila by reference because graficoPagina calls it before
        // returning.
        graficoPagina(u"GenerarGraficoInforme"_s,
                      [&](const IHTMLDocument& p, QString* falta) { return GraficoInforme(p, fila, falta); });
    };
    a.graficoEconomia = [](const QString& fila) {
        graficoPagina(u"GenerarGraficoInformeEconomia"_s,
                      [&](const IHTMLDocument& p, QString* falta) { return GraficoInformeEconomia(p, fila, falta); });
    };
    a.graficoVertical = [](const QString& tipo, const QString& columna) {
        // GraficoVertical has no failure result, so it is wrapped in an optional and falta goes
        // unused: rows the page lacks are skipped without a log line.
        graficoPagina(u"GenerarGraficoVertical"_s, [&](const IHTMLDocument& p, QString*) {
            return std::optional<GraficoPagina>(GraficoVertical(p, tipo, columna));
        });
    };
    a.graficoHorizontal = [](const QString& tipo) {
        graficoPagina(u"GenerarGraficoHorizontal"_s,
                      [&](const IHTMLDocument& p, QString* falta) { return GraficoHorizontal(p, tipo, falta); });
    };
    // The drill-downs, the factors window, the save buttons and the
    // recomputation are the main window's (frmPrincipal installs them).
    a.registrarError = [](const QString& procedimiento, int paso, const QString& texto) {
        ControlErrores::ManejoErrores(ControlErrores::Err::Registro, texto, procedimiento, u"frmPrincipal"_s, paso);
    };
    return a;
}

frmGraficas* MostrarGrafico(const GraficoPagina& grafico)
{
    auto* w = new frmGraficas;
    w->MyChart->Content() = grafico.contenido;
    w->setWindowTitle(grafico.titulo);
    w->m_Tipo = grafico.tipo;
    WindowManager::instancia().mostrarNueva(w);
    return w;
}

// Takes bare content, as the listing charts have no GraficoPagina to carry a type; type and style
// are fixed here instead.
frmGraficas* MostrarGraficoBarras(const ContenidoGrafico& contenido, const QString& titulo)
{
    auto* w = new frmGraficas;
    w->MyChart->Content() = contenido;
    w->setWindowTitle(titulo);
    w->m_Tipo = 4;
    w->m_EstiloGrafico = 1;
    WindowManager::instancia().mostrarNueva(w);
    return w;
}

QString DireccionMedianas()
{
    // The setting is joined as it stands, with nothing added or removed between host and path, and
    // ondatasetcomplete reacts only if the result equals the page's URL to the letter.
    const QString host = ajustes::Texto(ajustes::programa::MultifincaDireccionPortal);
    if (host.isEmpty())
        return {};
    return host + u"/multifinca/calculo_medianas.php"_s;
}

}  // namespace pagina
