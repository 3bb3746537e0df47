/*
 * Shows pages in a web view and ties their loading, printing and saving to the program. Each page
 * gets two injected scripts, and m_doc is told whenever a new page begins. Loading, printing and
 * saving all finish later through the event loop: the calls only start them, and the signals carry
 * the outcome. esperarCarga is the exception, as it runs a local loop until the page and its
 * document are ready or time runs out.
 */
#include "core/ui/WebBrowser.h"
#include "core/ui/EsperaNavegador.h"

#include "core/ui/ConsolaNavegador.h"
#include "core/ui/ServicioImpresion.h"
#include "core/DialogService.h"

#include <QDir>
#include <algorithm>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

// Q_INIT_RESOURCE declares a function at global scope, so it cannot be used inside a namespace.
static void iniciarRecursosUi() { Q_INIT_RESOURCE(ui); }

namespace {

QString scriptPuente()
{
    // Read once and kept for all later views. The channel library goes first, so its definitions
    // stand before the bridge's code runs.
    static const QString codigo = [] {
        iniciarRecursosUi();
        QString s;
        QFile canal(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        if (canal.open(QIODevice::ReadOnly))
            s += QString::fromUtf8(canal.readAll());
        QFile puente(QStringLiteral(":/veskarol/ui/PuenteDocumento.js"));
        if (puente.open(QIODevice::ReadOnly))
            s += QLatin1Char('\n') + QString::fromUtf8(puente.readAll());
        return s;
    }();
    return codigo;
}

QString scriptRotulos()
{
    static const QString codigo = [] {
        iniciarRecursosUi();
        QFile f(QStringLiteral(":/veskarol/ui/AjusteRotulos.js"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    return codigo;
}

// The page's console goes to the program's log without the query strings
// of its addresses: a login a web service's page carries in one stays out.
class PaginaConsolaSegura : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel nivel, const QString& mensaje, int linea,
                                  const QString& origen) override
    {
        // Kept in a named variable because QMessageLogger stores only the pointer, which must last
        // until the message is written.
        const QByteArray archivo = ConsolaNavegador::SinConsultas(origen).toUtf8();
        const QMessageLogger registro(archivo.constData(), linea, nullptr, "js");
        const QString texto = ConsolaNavegador::SinConsultas(mensaje);
        switch (nivel) {
        case InfoMessageLevel:
            registro.info().noquote() << texto;
            break;
        case WarningMessageLevel:
            registro.warning().noquote() << texto;
            break;
        case ErrorMessageLevel:
            registro.critical().noquote() << texto;
            break;
        }
    }
};

}  // namespace

WebBrowser::WebBrowser(QWidget* parent) : QWebEngineView(parent)
{
    // The page comes first: the settings, scripts and document below all belong to it, and a page
    // set later would have none of them.
    setPage(new PaginaConsolaSegura(this));
    QWebEnginePage* p = page();
    QWebEngineSettings* s = p->settings();
    // Generated pages pull their styles, scripts and pictures from the
    // program folder, and some of them from the web services.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);

    QWebEngineScript script;
    script.setName(QStringLiteral("veskarol-puente"));
    script.setSourceCode(scriptPuente());
    // Runs before the page's own scripts, in a world apart: it shares the page's DOM but not its
    // JavaScript variables.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    p->scripts().insert(script);

    QWebEngineScript rotulos;
    rotulos.setName(QStringLiteral("veskarol-rotulos"));
    rotulos.setSourceCode(scriptRotulos());
    // Waits until the DOM has been built, unlike the bridge.
    rotulos.setInjectionPoint(QWebEngineScript::DocumentReady);
    rotulos.setWorldId(QWebEngineScript::ApplicationWorld);
    rotulos.setRunsOnSubFrames(false);
    p->scripts().insert(rotulos);

    m_doc = WebHTMLDocument::crear(p);

    connect(this, &QWebEngineView::loadStarted, this, [this] {
        m_cargando = true;
        m_cargaOk = false;
        m_doc->paginaNueva();
    });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_cargando = false;
        m_cargaOk = ok;
        // Sent for a failed load as well; DocumentComplete follows only a good one.
        emit DownloadComplete();
        if (ok)
            emit DocumentComplete(url().toString());
    });
    connect(this, &QWebEngineView::printFinished, this, [this](bool ok) {
        // The printer has to live until this signal. It is released before PrintFinished, so a
        // slot of that signal can print again at once.
        m_impresora.reset();
        emit PrintFinished(ok);
    });
    connect(p->profile(), &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest* req) {
                // The signal comes from the profile, which other pages may share; each view
                // answers for its own page only.
                if (req->page() != page())
                    return;
                const QString archivo = QDir(req->downloadDirectory()).filePath(req->downloadFileName());
                connect(req, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, req, archivo] {
                    // The state tells a completed save from a cancelled or interrupted one, and
                    // both are reported.
                    if (req->isFinished())
                        emit SaveFinished(req->state() == QWebEngineDownloadRequest::DownloadCompleted,
                                          archivo);
                });
            });
}

WebBrowser::~WebBrowser() = default;

QUrl WebBrowser::aUrl(const QString& direccion)
{
    const QString d = direccion.trimmed();
    if (d.isEmpty() || d.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0)
        return QUrl(QStringLiteral("about:blank"));
    if (d.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        QString ruta = d.mid(5);
        ruta.replace('\\', '/');
        while (ruta.startsWith(QLatin1String("//")))
            ruta.remove(0, 1);
        return QUrl::fromLocalFile(QDir::cleanPath(ruta));
    }
    if (d.startsWith('/'))
        return QUrl::fromLocalFile(d);
    return QUrl::fromUserInput(d);
}

void WebBrowser::Navigate(const QString& direccion)
{
    // Set here because loadStarted may come later: an esperarCarga called right after would
    // otherwise take the previous page for the new one.
    m_cargando = true;
    m_doc->paginaNueva();
    load(aUrl(direccion));
}

QString WebBrowser::LocationURL() const { return url().toString(); }

bool WebBrowser::esperarCarga(int ms)
{
    QEventLoop bucle;
    QTimer limite;
    limite.setSingleShot(true);
    connect(&limite, &QTimer::timeout, &bucle, &QEventLoop::quit);
    // Both signals lead here, as the load and the document's readiness can come in either order;
    // the loop ends once both hold.
    auto comprobar = [this, &bucle] {
        if (!m_cargando && m_doc->listo())
            bucle.quit();
    };
    // The loop is the context object, so these connections end with it and the captured reference
    // never outlives it.
    connect(this, &QWebEngineView::loadFinished, &bucle, comprobar);
    connect(m_doc.get(), &WebHTMLDocument::Listo, &bucle, comprobar);
    if (m_cargando) {
        limite.start(ms);
        EjecutarEsperandoNavegador(bucle);
    }
    // A non-null answer shows that scripts can be evaluated, so readiness is worth a second wait.
    // It has its own limit: with ms = 10000 the load may take 10 s and this step 3 s more.
    if (!m_cargando && !m_doc->listo() && !m_doc->evaluar(QStringLiteral("true")).isNull()) {
        // Loaded; the bridge is about to answer.
        limite.start(std::min(ms, 3000));
        EjecutarEsperandoNavegador(bucle);
    }
    if (m_cargando)
        return false;
    // Pages without the bridge (about:blank) are ready once loaded.
    return m_doc->listo() || m_doc->evaluar(QStringLiteral("true")).isNull();
}

bool WebBrowser::Imprimir(bool preguntar)
{
    // A held printer marks a print in progress; it is cleared by printFinished or by a cancelled
    // dialog.
    if (m_impresora)
        return false;  // one print at a time
    m_impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (preguntar && !Impresion::servicio().ElegirImpresora(*m_impresora, QStringLiteral("Imprimir"))) {
        m_impresora.reset();
        return false;
    }
    // Returns before the printing is done, so true means only that it was started.
    print(m_impresora.get());
    return true;
}

bool WebBrowser::GuardarEn(const QString& archivo, bool completa)
{
    if (archivo.isEmpty())
        return false;
    // Only asks for the save; the result arrives with SaveFinished through the download handler.
    // The complete format also stores the page's pictures and styles.
    page()->save(archivo, completa ? QWebEngineDownloadRequest::CompleteHtmlSaveFormat
                                   : QWebEngineDownloadRequest::SingleHtmlSaveFormat);
    return true;
}

bool WebBrowser::GuardarComo(const QString& carpetaInicial)
{
    QString nombre = QFileInfo(url().toLocalFile()).fileName();
    if (nombre.isEmpty())
        nombre = QStringLiteral("Pagina.htm");
    const QString archivo = Dialogos::servicio().GuardarArchivo(
        QStringLiteral("Guardar como"), carpetaInicial,
        QStringLiteral("Página web, completa (*.htm;*.html)|*.htm;*.html"), nombre);
    if (archivo.isEmpty())
        return false;
    return GuardarEn(archivo, true);
}

bool WebBrowser::ExecWB(int comando, int opcion)
{
    // Any option but this one asks the user.
    const bool preguntar = opcion != OLECMDEXECOPT_DONTPROMPTUSER;
    switch (comando) {
    case OLECMDID_PRINT:
        return Imprimir(preguntar);
    case OLECMDID_SAVEAS:
        if (!preguntar) {
            // Saving without asking writes over the local file being shown; a page from the web
            // has none, so the command returns false.
            const QString local = url().toLocalFile();
            return !local.isEmpty() && GuardarEn(local, true);
        }
        return GuardarComo();
    default:
        return false;
    }
}
