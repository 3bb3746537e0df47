/*
 * Turns synchronous document calls into small scripts run against window.__vesk in the page, and
 * turns the page's messages back into calls on the bound event object. Elements hold no page data
 * beyond a cached tag: each is a token and a handle, sent again with every read or write through
 * evaluar. Messages enter through the channel object, are queued, and reach the recibir methods,
 * which set the current event and call the handler. m_listo, cleared by paginaNueva and set by
 * recibirListo, decides when the click setting may be sent.
 */
#include "core/ui/WebHTMLDocument.h"
#include "core/ui/EsperaNavegador.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace {

// The channel and the scripts must share this world: window.__vesk is looked up in it, and page
// scripts run in a separate one.
constexpr quint32 kMundo = QWebEngineScript::ApplicationWorld;

// The object the page's bridge talks to. Messages arrive inside the
// browser's own task, where a script's answer cannot come back; they are
// passed on from the event loop, so that the bound object may read the page.
class PuenteDocumento : public QObject {
    Q_OBJECT
public:
    explicit PuenteDocumento(WebHTMLDocument* doc) : QObject(doc), m_doc(doc) {}

public slots:
    void listo(const QString& token, const QString& url)
    {
        luego([=](WebHTMLDocument* d) { d->recibirListo(token, url); });
    }
    void onclick(const QString& token, int handle, const QString& tag)
    {
        luego([=](WebHTMLDocument* d) { d->recibirClic(token, handle, tag); });
    }
    void onkeyup(const QString& token, int handle, int keyCode, const QString& tag)
    {
        luego([=](WebHTMLDocument* d) { d->recibirTecla(token, handle, keyCode, tag); });
    }
    void ondataset(const QString& token, const QString& tipo, int handle, const QString& tag)
    {
        luego([=](WebHTMLDocument* d) { d->recibirDataset(token, tipo, handle, tag); });
    }

private:
    template <class F>
    void luego(F f)
    {
        // The document may be destroyed between posting and delivery, so the queued call holds a
        // guarded pointer and does nothing once it is null. The lambdas passed in capture their
        // texts by value for the same reason: the slot has returned by then.
        QPointer<WebHTMLDocument> doc(m_doc);
        QMetaObject::invokeMethod(
            this, [doc, f] { if (doc) f(doc.data()); }, Qt::QueuedConnection);
    }

private:
    WebHTMLDocument* m_doc;
};

// A handle to one page element. Its shared pointer keeps the document object alive, though not the
// page, so an element may outlast the page it came from; isAlive asks the bridge about that.
class ElementoWeb final : public IHTMLElement {
public:
    ElementoWeb(std::shared_ptr<const WebHTMLDocument> doc, QString token, int handle, QString tag = {})
        : m_doc(std::move(doc)), m_token(std::move(token)), m_h(handle), m_tag(std::move(tag))
    {
    }

    QString tagName() const override
    {
        // Events bring the tag with them, which saves a round trip; otherwise the first call asks
        // the page. An empty answer is not kept as final, so the next call asks again.
        if (m_tag.isEmpty())
            m_tag = get(QStringLiteral("tagName")).toString();
        return m_tag;
    }
    QString id() const override { return get(QStringLiteral("id")).toString(); }
    QString getAttribute(const QString& name) const override
    {
        const QVariant v = get(QStringLiteral("attr"), name);
        return v.isNull() ? QString() : v.toString();
    }
    void setAttribute(const QString& name, const QString& value) override
    {
        set(QStringLiteral("attr"), value, name);
    }
    QString value() const override { return get(QStringLiteral("value")).toString(); }
    void setValue(const QString& value) override { set(QStringLiteral("value"), value); }
    QString innerText() const override { return get(QStringLiteral("innerText")).toString(); }
    void setInnerText(const QString& text) override { set(QStringLiteral("innerText"), text); }
    QString innerHTML() const override { return get(QStringLiteral("innerHTML")).toString(); }
    void setInnerHTML(const QString& html) override { set(QStringLiteral("innerHTML"), html); }

    HTMLElementPtr parentElement() const override
    {
        // No answer converts to 0, so a missing parent and a timed-out read both give null.
        const int h = get(QStringLiteral("parent")).toInt();
        return h > 0 ? std::make_shared<ElementoWeb>(m_doc, m_token, h) : nullptr;
    }
    QList<HTMLElementPtr> children() const override
    {
        QList<HTMLElementPtr> out;
        const QVariantList hs = get(QStringLiteral("children")).toList();
        for (const QVariant& h : hs)
            if (h.toInt() > 0)
                out.append(std::make_shared<ElementoWeb>(m_doc, m_token, h.toInt()));
        return out;
    }
    bool isAlive() const override
    {
        return m_doc->evaluar(QStringLiteral("__vesk.alive(%1,%2)")
                                  .arg(WebHTMLDocument::literal(m_token))
                                  .arg(m_h))
            .toBool();
    }

    int handle() const { return m_h; }
    const QString& token() const { return m_token; }

private:
    QVariant get(const QString& prop, const QString& arg = QString()) const
    {
        return m_doc->evaluar(QStringLiteral("__vesk.get(%1,%2,%3,%4)")
                                  .arg(WebHTMLDocument::literal(m_token))
                                  .arg(m_h)
                                  .arg(WebHTMLDocument::literal(prop), WebHTMLDocument::literal(arg)));
    }
    void set(const QString& prop, const QString& value, const QString& arg = QString())
    {
        // The three texts go into one arg call, which replaces their markers together. Chained
        // calls would rescan text already inserted, and a value containing "%5" would be altered.
        m_doc->evaluar(QStringLiteral("__vesk.set(%1,%2,%3,%4,%5)")
                           .arg(WebHTMLDocument::literal(m_token))
                           .arg(m_h)
                           .arg(WebHTMLDocument::literal(prop), WebHTMLDocument::literal(value),
                                WebHTMLDocument::literal(arg)));
    }

    std::shared_ptr<const WebHTMLDocument> m_doc;
    QString m_token;
    int m_h;
    mutable QString m_tag;  // a tag name never changes
};

}  // namespace

std::shared_ptr<WebHTMLDocument> WebHTMLDocument::crear(QWebEnginePage* page)
{
    // The constructor is private, so make_shared cannot reach it. Shared ownership is required:
    // elemento and the event methods call shared_from_this.
    return std::shared_ptr<WebHTMLDocument>(new WebHTMLDocument(page));
}

WebHTMLDocument::WebHTMLDocument(QWebEnginePage* page) : m_page(page)
{
    m_canal = new QWebChannel(this);
    m_puente = new PuenteDocumento(this);
    m_canal->registerObject(QStringLiteral("vesk"), m_puente);
    if (m_page)
        m_page->setWebChannel(m_canal, kMundo);
}

WebHTMLDocument::~WebHTMLDocument()
{
    // Detached here because the channel is a child of this object and is deleted just after, in
    // the QObject destructor.
    if (m_page)
        m_page->setWebChannel(nullptr, kMundo);
}

QString WebHTMLDocument::literal(const QString& texto)
{
    // QJsonDocument holds only an array or an object, so the text is wrapped in an array and the
    // brackets are cut off: a"b becomes ["a\"b"] and then "a\"b", quotes included.
    const QByteArray j = QJsonDocument(QJsonArray{texto}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(j.mid(1, j.size() - 2));
}

QVariant WebHTMLDocument::evaluar(const QString& script) const
{
    if (!m_page)
        return {};
    // Shared with the callback because an answer may come after the wait has run out. It then
    // writes to a result that still exists, and the loop pointer is already null.
    struct Resultado {
        QVariant valor;
        bool hecho = false;
        QPointer<QEventLoop> bucle;
    };
    auto r = std::make_shared<Resultado>();
    // The script follows "return", so it must be an expression, not statements. Without the bridge
    // the result is null.
    const QString envuelto = QStringLiteral("(function(){if(!window.__vesk)return null;return %1;})()").arg(script);
    m_page->runJavaScript(envuelto, kMundo, [r](const QVariant& v) {
        r->valor = v;
        r->hecho = true;
        if (r->bucle)
            r->bucle->quit();
    });
    // The loop runs only if the answer has not already come. The timer is tied to the loop, so it
    // cannot fire after the loop is gone.
    if (!r->hecho) {
        QEventLoop bucle;
        r->bucle = &bucle;
        QTimer::singleShot(m_esperaMs, &bucle, &QEventLoop::quit);
        EjecutarEsperandoNavegador(bucle, QEventLoop::ExcludeUserInputEvents);
    }
    // After a timeout this is an invalid variant, which callers' conversions turn into 0, false,
    // or an empty text or list.
    return r->valor;
}

HTMLElementPtr WebHTMLDocument::elemento(const QString& token, int handle, const QString& tag) const
{
    if (handle <= 0 || token.isEmpty())
        return nullptr;
    return std::make_shared<ElementoWeb>(shared_from_this(), token, handle, tag);
}

HTMLElementPtr WebHTMLDocument::elemento(const QVariant& tokenYHandle) const
{
    // Token and handle are read by a single script, so they belong to the same page. An unanswered
    // script gives an empty list and therefore null.
    const QVariantList l = tokenYHandle.toList();
    if (l.size() != 2)
        return nullptr;
    return elemento(l[0].toString(), l[1].toInt());
}

QString WebHTMLDocument::URL() const
{
    if (!m_page)
        return QString();
    const QString u = evaluar(QStringLiteral("__vesk.url()")).toString();
    return u.isEmpty() ? m_page->url().toString() : u;
}

HTMLElementPtr WebHTMLDocument::getElementById(const QString& id) const
{
    if (id.isEmpty())
        return nullptr;
    return elemento(evaluar(QStringLiteral("[__vesk.token(), __vesk.byId(%1)]").arg(literal(id))));
}

QList<QStringList> WebHTMLDocument::filasTablas(const QString& prefijo, const QList<int>& celdas, int desde) const
{
    // One script reads all the tables, instead of one wait per cell. With prefix "T", cells {0,2}
    // and desde 1, it reads T1, T2 and so on up to the first missing number, skips row 0 of each
    // table, and returns two texts per row. A cell that does not exist gives an empty text, so
    // columns stay aligned. Only direct children count, which leaves nested tables out.
    QStringList ks;
    for (int k : celdas)
        ks.append(QString::number(k));
    // The same walk as the general one, run in the page.
    const QString script = QStringLiteral(
        "(function(p,ks,d){var out=[];"
        "function hijos(e,tags){var r=[];for(var i=0;i<e.children.length;i++)"
        "if(tags.indexOf(e.children[i].tagName)>=0)r.push(e.children[i]);return r;}"
        "for(var t=1;;t++){var tb=document.getElementById(p+t);if(!tb)break;"
        "var sec=hijos(tb,['TBODY'])[0]||tb;var filas=hijos(sec,['TR']);"
        "for(var r=Math.max(d,0);r<filas.length;r++){var cs=hijos(filas[r],['TD','TH']);var f=[];"
        "for(var j=0;j<ks.length;j++){var c=cs[ks[j]];f.push(c?c.innerText:'');}out.push(f);}}"
        "return out;})(%1,[%2],%3)")
                               .arg(literal(prefijo), ks.join(u','), QString::number(desde));
    QList<QStringList> out;
    for (const QVariant& fila : evaluar(script).toList())
        out.append(fila.toStringList());
    return out;
}

int WebHTMLDocument::allLength() const { return evaluar(QStringLiteral("__vesk.allLength()")).toInt(); }

HTMLElementPtr WebHTMLDocument::allItem(int index) const
{
    if (index < 0)
        return nullptr;
    return elemento(evaluar(QStringLiteral("[__vesk.token(), __vesk.allIndex(%1)]").arg(index)));
}

HTMLElementPtr WebHTMLDocument::allItem(const QString& idOrName) const
{
    if (idOrName.isEmpty())
        return nullptr;
    return elemento(evaluar(QStringLiteral("[__vesk.token(), __vesk.allNamed(%1)]").arg(literal(idOrName))));
}

HTMLElementPtr WebHTMLDocument::body() const
{
    return elemento(evaluar(QStringLiteral("[__vesk.token(), __vesk.body()]")));
}

void WebHTMLDocument::setEventos(IHTMLDocumentEvents* eventos)
{
    m_eventos = eventos;
    m_cancelarClics = true;
    aplicarCancelacion();
}

void WebHTMLDocument::ejecutar(const QString& script) const
{
    // The script sits in a block here, so statements such as assignments are allowed, unlike in
    // evaluar.
    if (m_page)
        m_page->runJavaScript(QStringLiteral("if(window.__vesk){%1;}").arg(script), kMundo);
}

void WebHTMLDocument::aplicarCancelacion()
{
    // Before the bridge is ready nothing is sent; recibirListo calls this again with the values
    // current by then. With no object bound, clicks are left to the page whatever the prediction
    // says.
    if (m_listo)
        ejecutar(QStringLiteral("__vesk.cancelarClics = %1")
                     .arg(m_eventos && m_cancelarClics ? QStringLiteral("true") : QStringLiteral("false")));
}

// Leaves the click prediction as it was, so the last answer carries over to the next page.
void WebHTMLDocument::paginaNueva() { m_listo = false; }

void WebHTMLDocument::recibirListo(const QString&, const QString& url)
{
    // Must be set before aplicarCancelacion, which does nothing while it is false.
    m_listo = true;
    aplicarCancelacion();
    emit Listo(url);
}

namespace {
// Puts an event in the slot for the length of a handler and restores the previous one afterwards.
// Handlers can nest: one that reads the page waits in an event loop, where another queued message
// may be delivered.
struct EventoEnCurso {
    EventoEnCurso(HTMLEvent& slot, HTMLEvent ev) : m_slot(slot), m_antes(slot) { m_slot = std::move(ev); }
    ~EventoEnCurso() { m_slot = m_antes; }
    HTMLEvent& m_slot;
    HTMLEvent m_antes;
};
}  // namespace

void WebHTMLDocument::recibirClic(const QString& token, int handle, const QString& tag)
{
    if (!m_eventos)
        return;
    // Keep the document alive while the bound object runs.
    auto yo = shared_from_this();
    HTMLEvent ev{QStringLiteral("click"), elemento(token, handle, tag), 0};
    bool permitir = true;
    {
        EventoEnCurso en(m_evento, ev);
        permitir = m_eventos->onclick(ev);
    }
    // Example: with the prediction true, an allowed click gives cancelado true, the prediction
    // turns false and the link is followed from here. At the next allowed click cancelado is
    // false, so the link is not followed a second time.
    const bool cancelado = m_cancelarClics;
    m_cancelarClics = !permitir;
    aplicarCancelacion();
    if (permitir && cancelado && ev.srcElement) {
        // Follow the link the page was kept from following.
        ejecutar(QStringLiteral("__vesk.seguirEnlace(%1,%2)").arg(literal(token)).arg(handle));
    }
}

void WebHTMLDocument::recibirTecla(const QString& token, int handle, int keyCode, const QString& tag)
{
    if (!m_eventos)
        return;
    // Declared before the event guard so that it is released after it: the guard's destructor
    // still writes to m_evento.
    auto yo = shared_from_this();
    HTMLEvent ev{QStringLiteral("keyup"), elemento(token, handle, tag), keyCode};
    EventoEnCurso en(m_evento, ev);
    m_eventos->onkeyup(ev);
}

void WebHTMLDocument::recibirDataset(const QString& token, const QString& tipo, int handle, const QString& tag)
{
    if (!m_eventos)
        return;
    auto yo = shared_from_this();
    HTMLEvent ev{tipo, elemento(token, handle, tag), 0};
    EventoEnCurso en(m_evento, ev);
    // Any type other than "datasetcomplete" is handled as a change; the handler can still read the
    // original type in the event.
    if (tipo == QLatin1String("datasetcomplete"))
        m_eventos->ondatasetcomplete(ev);
    else
        m_eventos->ondatasetchanged(ev);
}

#include "WebHTMLDocument.moc"
