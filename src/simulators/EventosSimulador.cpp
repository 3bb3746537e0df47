/*
 * Binds simulator pages to one shared handler of clicks and key presses, and remembers which pages
 * are bound. Seguir enters a page in the list and attaches the handler; the receiver set by
 * Instalar attaches it again when it is handed a page from that list. A click goes through the
 * general page dispatcher with the simulator's own actions filled in, while Enter or Tab in an
 * input recomputes. Instalar also connects the analysis selector and the sensitivity analysis to
 * this module's openings and recomputations.
 */
#include "simulators/EventosSimulador.h"

#include "animals/AnalisisSensibilidad.h"
#include "animals/frmFactsIndicArbol.h"
#include "core/BarraEstado.h"
#include "reports/pagina/DespachoPagina.h"
#include "reports/pagina/EventosPaginas.h"
#include "core/ui/PaginaSeguida.h"
#include "simulators/GuardarAnalisis.h"
#include "simulators/RecalculoSimulador.h"
#include "drones/SelectorAnalisis.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace EventosSimulador {

namespace {

// Weak pointers, so that being listed does not keep a closed page alive.
std::vector<std::weak_ptr<IHTMLDocument>>& Paginas()
{
    static std::vector<std::weak_ptr<IHTMLDocument>> v;
    return v;
}

bool EsSeguida(const HTMLDocumentPtr& pagina)
{
    auto& v = Paginas();
    // Each lookup first drops the pages already destroyed, which keeps the list from growing as
    // windows open and close.
    std::erase_if(v, [](const std::weak_ptr<IHTMLDocument>& w) { return w.expired(); });
    for (const auto& w : v)
        if (w.lock() == pagina)
            return true;
    return false;
}

class EventosPagina final : public IHTMLDocumentEvents {
public:
    // The page events' dispatcher, with the simulator's own indicator,
    // save and recomputation: a label, a chart button or a row of the page
    // answers as on any other page, and no click's default action runs.
    bool onclick(const HTMLEvent& ev) override
    {
        // The handler is shared and holds no page, so the page is asked for at each click; the
        // actions below capture it by value and keep it alive while they run.
        const HTMLDocumentPtr pagina = PaginaSeguida::actual();
        if (!pagina)
            return false;
        pagina::AccionesPagina a = pagina::Acciones();
        a.cerrarFactores = [] { frmFactsIndicArbol::CerrarAbierta(); };
        a.factores = [pagina](const QString& id, const QString& nombre) { frmFactsIndicArbol::Abrir(pagina, id, nombre); };
        a.guardar = [pagina](const QString& id) { return GuardarAnalisis::MostrarVentanaPotreroAnalisis(pagina, id); };
        a.recalcular = [pagina] {
            RecalculoSimulador::RecalcularArbol(pagina, QString(), QString());
        };
        return pagina::DespacharClic(*pagina, ev.srcElement, a);
    }

    void onkeyup(const HTMLEvent& ev) override
    {
        const HTMLElementPtr e = ev.srcElement;
        // Key codes 13 and 9 are Enter and Tab; other keys leave the figures as they are while the
        // user types.
        if (!e || e->tagName() != u"INPUT"_s || (ev.keyCode != 13 && ev.keyCode != 9))
            return;
        basDatos::stBarPanel(basDatos::kPanelValor, e->value());
        RecalculoSimulador::RecalcularArbol(QString(), QString());
    }
};

}  // namespace

bool Sigue(const HTMLDocumentPtr& pagina) { return pagina && EsSeguida(pagina); }

IHTMLDocumentEvents& Eventos()
{
    static EventosPagina e;
    return e;
}

void Seguir(const HTMLDocumentPtr& pagina)
{
    if (!pagina)
        return;
    // Following a page twice adds no second entry, but the handler is attached again either way.
    if (!EsSeguida(pagina))
        Paginas().push_back(pagina);
    pagina->setEventos(&Eventos());
}

void Instalar()
{
    // Only simulator pages are bound; a page of another kind is left to
    // whatever its own window binds.
    PaginaSeguida::setReceptor([](const HTMLDocumentPtr& pagina) {
        if (pagina && EsSeguida(pagina))
            pagina->setEventos(&Eventos());
    });
    SelectorAnalisis::AbrirAnalisis() = [](SelectorAnalisis::Tipo tipo, qint32 id) {
        using F = AnalisisSimulador::Familia;
        // Aforo takes whatever the three tests do not match, so a new Tipo would open as Aforo
        // until it gets its own case.
        const F f = tipo == SelectorAnalisis::Mineral       ? F::Mineral
                    : tipo == SelectorAnalisis::HuellaCO2   ? F::CO2
                    : tipo == SelectorAnalisis::Nutricional ? F::Nutricional
                                                            : F::Aforo;
        GuardarAnalisis::AbrirAnalisis(f, id);
    };
    AnalisisSensibilidad::Recalculador() = [](const QString& indicador, const QString& cifra) {
        return RecalculoSimulador::RecalcularArbol(indicador, cifra);
    };
}

}  // namespace EventosSimulador
