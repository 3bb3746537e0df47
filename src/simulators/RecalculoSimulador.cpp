/*
 * Runs one recalculation of a simulator page: reads the texts of the kind's ids into a model, has
 * basSimuladores compute on it and writes back what changed. Reading and writing each have two
 * paths, a single script for a WebHTMLDocument and element by element for other documents. The
 * public RecalcularArbol() guards this with two program-wide flags, so that a request arriving
 * during a run is noted and served afterwards.
 */
#include "simulators/RecalculoSimulador.h"

#include "core/DialogService.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/WebHTMLDocument.h"
#include "simulators/basSimuladores.h"

#include <QJsonArray>
#include <QJsonDocument>


using namespace Qt::StringLiterals;

namespace RecalculoSimulador {

namespace {

HTMLElementPtr Elemento(const HTMLDocumentPtr& pagina, const QString& id) { return pagina->allItem(id); }

// Decides which text counts: `value` for an input, the inner text for the rest.
bool EsEntrada(const HTMLElementPtr& e) { return e->tagName() == u"INPUT"_s; }

PaginaModelo Leer(const HTMLDocumentPtr& pagina, const QStringList& ids)
{
    PaginaModelo m;
    if (auto* web = dynamic_cast<WebHTMLDocument*>(pagina.get())) {
        // One bridge round trip for the whole kind.
        const QString lista = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
        // The ids travel as a JSON array, which is also a valid script literal, so quoting is
        // taken care of. Each one is sought by id, then as the first element of that name; one
        // found by neither is left out of the answer and so out of the model.
        const QVariantMap r =
            web->evaluar(u"(function(ids){var r={};for(var i=0;i<ids.length;i++){var e=document.getElementById(ids[i]);"
                         u"if(!e){var n=document.getElementsByName(ids[i]);e=n.length?n[0]:null;}"
                         u"if(e){var x=e.tagName==='INPUT';r[ids[i]]=[x,x?e.value:e.innerText];}}return r;})(%1)"_s
                             .arg(lista))
                .toMap();
        for (auto it = r.cbegin(); it != r.cend(); ++it) {
            const QVariantList par = it.value().toList();
            if (par.size() == 2)
                m.poner(it.key(), par[0].toBool(), par[1].toString());
        }
        return m;
    }
    for (const QString& id : ids)
        if (const HTMLElementPtr e = Elemento(pagina, id))
            m.poner(id, EsEntrada(e), EsEntrada(e) ? e->value() : e->innerText());
    return m;
}

void Escribir(const HTMLDocumentPtr& pagina, const PaginaModelo& m)
{
    const auto cambios = m.cambios();
    // Nothing changed, so the trip to the browser is spared.
    if (cambios.empty())
        return;
    if (auto* web = dynamic_cast<WebHTMLDocument*>(pagina.get())) {
        QJsonArray lista;
        for (const auto& [id, texto] : cambios)
            lista.append(QJsonArray{id, texto});
        // Elements are looked up afresh, and one that has gone since the reading is skipped.
        web->evaluar(u"(function(c){for(var i=0;i<c.length;i++){var e=document.getElementById(c[i][0]);"
                     u"if(!e){var n=document.getElementsByName(c[i][0]);e=n.length?n[0]:null;}if(!e)continue;"
                     u"if(e.tagName==='INPUT')e.value=c[i][1];else e.innerText=c[i][1];}return c.length;})(%1)"_s.arg(
                         QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact))));
        return;
    }
    for (const auto& [id, texto] : cambios) {
        const HTMLElementPtr e = Elemento(pagina, id);
        if (!e)
            continue;
        if (m.esEntrada(id))
            e->setValue(texto);
        else
            e->setInnerText(texto);
    }
}

// One flag for the whole program, not one per page: a request for another page also waits.
bool& Corriendo()
{
    static bool b = false;
    return b;
}

// A request made during a run: it runs once after it.
bool& Pendiente()
{
    static bool p = false;
    return p;
}

// Counts completed runs, even one that found no text to change; a run stopped by a check is not
// counted.
int& Contador()
{
    static int n = 0;
    return n;
}

HTMLElementPtr UnaVez(const HTMLDocumentPtr& pagina, const QString& factor, const QString& variable)
{
    const QString tipo = TipoDe(pagina);
    const QStringList ids = basSimuladores::IdsDelTipo(tipo);
    if (ids.isEmpty())
        return nullptr;
    PaginaModelo m = Leer(pagina, ids);
    const basSimuladores::Desenlace d = basSimuladores::Recalcular(tipo, m, variable);
    // A stopped run leaves the page untouched: the model is dropped, and the user sees the message
    // if there is one.
    if (!d.corrido) {
        if (!d.mensaje.isEmpty())
            Dialogos::MsgBox(d.mensaje, Dialogos::vbOKOnly | Dialogos::vbInformation, d.titulo);
        return nullptr;
    }
    Escribir(pagina, m);
    ++Contador();
    // An element is returned only if the computation asks for it and the caller named one.
    if (!d.devuelve || factor.isEmpty())
        return nullptr;
    return Elemento(pagina, factor);
}

}  // namespace

int Corridas() { return Contador(); }

PaginaModelo LeerPagina(const HTMLDocumentPtr& pagina, const QStringList& ids)
{
    return pagina ? Leer(pagina, ids) : PaginaModelo();
}

void EscribirPagina(const HTMLDocumentPtr& pagina, const PaginaModelo& modelo)
{
    if (pagina)
        Escribir(pagina, modelo);
}

QString TipoDe(const HTMLDocumentPtr& pagina)
{
    if (!pagina)
        return {};
    const HTMLElementPtr e = pagina->allItem(u"TipoArbol"_s);
    return e ? e->value() : QString();
}

HTMLElementPtr RecalcularArbol(const HTMLDocumentPtr& pagina, const QString& factor, const QString& variable)
{
    if (!pagina)
        return nullptr;
    if (Corriendo()) {
        // A flag and not a queue: several requests during one run are served by a single further
        // run. Their callers get a null element at once.
        Pendiente() = true;
        return nullptr;
    }
    Corriendo() = true;
    HTMLElementPtr r;
    try {
        r = UnaVez(pagina, factor, variable);
        while (Pendiente()) {
            // Lowered before the run, so that a request arriving during it raises the flag again
            // and gets another round.
            Pendiente() = false;
            // The followed page may have changed meanwhile, so it is asked for again, with the
            // original page as fallback. These runs carry no factor, and the element returned is
            // still that of the first one.
            UnaVez(PaginaSeguida::actual() ? PaginaSeguida::actual() : pagina, QString(), QString());
        }
    } catch (...) {
        // Both flags are lowered before the exception goes on; a raised Corriendo() would turn
        // later requests into pending ones that nobody runs.
        Corriendo() = false;
        Pendiente() = false;
        throw;
    }
    Corriendo() = false;
    return r;
}

HTMLElementPtr RecalcularArbol(const QString& factor, const QString& variable)
{
    return RecalcularArbol(PaginaSeguida::actual(), factor, variable);
}

}  // namespace RecalculoSimulador
