#include "simulators/EventosSimulador.h"

#include "animals/AnalisisSensibilidad.h"
#include "animals/frmFactsIndicArbol.h"
#include "core/BarraEstado.h"
#include "core/DialogService.h"
#include "core/ui/PaginaSeguida.h"
#include "simulators/GuardarAnalisis.h"
#include "simulators/RecalculoSimulador.h"
#include "drones/SelectorAnalisis.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace EventosSimulador {

namespace {

std::vector<std::weak_ptr<IHTMLDocument>>& Paginas()
{
    static std::vector<std::weak_ptr<IHTMLDocument>> v;
    return v;
}

bool EsSeguida(const HTMLDocumentPtr& pagina)
{
    auto& v = Paginas();
    std::erase_if(v, [](const std::weak_ptr<IHTMLDocument>& w) { return w.expired(); });
    for (const auto& w : v)
        if (w.lock() == pagina)
            return true;
    return false;
}

class EventosPagina final : public IHTMLDocumentEvents {
public:
    bool onclick(const HTMLEvent& ev) override
    {
        const HTMLDocumentPtr pagina = PaginaSeguida::actual();
        const HTMLElementPtr e = ev.srcElement;
        if (!pagina || !e)
            return true;
        const QString tag = e->tagName();
        const QString id = e->id();
        if (tag == u"SPAN"_s) {
            if (!id.isEmpty())
                frmFactsIndicArbol::Abrir(pagina, id, e->name());
            return true;
        }
        if (tag == u"INPUT"_s) {
            if (id.startsWith(u"btnGuardar"_s)) {
                // A button of no analysis kind keeps nothing.
                if (!GuardarAnalisis::MostrarVentanaPotreroAnalisis(pagina, id))
                    Dialogos::MsgBox(u"Esta función aún no está disponible en esta versión."_s);
                return true;
            }
            if (id.isEmpty() || e->getAttribute(u"type"_s).compare(u"checkbox"_s, Qt::CaseInsensitive) == 0)
                return true;
        }
        if (pagina->allItem(u"TipoArbol"_s))
            RecalculoSimulador::RecalcularArbol(pagina, QString(), QString());
        return true;
    }

    void onkeyup(const HTMLEvent& ev) override
    {
        const HTMLElementPtr e = ev.srcElement;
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
