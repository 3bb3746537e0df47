#include "multifarm/frmMultifinca.h"

#include "core/AppPaths.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/ParametrosInforme.h"
#include "core/CatalogoAjustes.h"
#include "core/Reloj.h"
#include "core/basDatos.h"
#include "core/ui/EsperaNavegador.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/WebBrowser.h"
#include "multifarm/FlujoPortal.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// Every named element's value of the page in one read of the browser,
// once the page's bridge answers (a moment after the load).
std::map<QString, QString> elementosConNombre(WebBrowser* w)
{
    std::map<QString, QString> r;
    auto doc = w->documentoWeb();
    const QString script =
        u"(function(){var r={};var a=document.getElementsByTagName('*');"
        "for(var i=0;i<a.length;i++){var e=a[i];var n=e.getAttribute('name')||e.id;"
        "if(n&&!(n in r))r[n]=(e.value===undefined||e.value===null)?'':String(e.value);}return r;})()"_s;
    QVariant v = doc->listo() ? doc->evaluar(script) : QVariant();
    if (v.isNull()) {
        QEventLoop bucle;
        QObject::connect(doc.get(), &WebHTMLDocument::Listo, &bucle, &QEventLoop::quit);
        QTimer::singleShot(10000, &bucle, &QEventLoop::quit);
        if (!doc->listo())
            EjecutarEsperandoNavegador(bucle, QEventLoop::ExcludeUserInputEvents);
        v = doc->evaluar(script);
    }
    const QVariantMap m = v.toMap();
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        r[it.key()] = it.value().toString();
    return r;
}

}  // namespace

frmMultifinca::frmMultifinca(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMultifinca"));
    setWindowTitle(QStringLiteral("Proceso Multifinca"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 680);
    webInforme = new WebBrowser(this);
    webInforme->setObjectName(QStringLiteral("webInforme"));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(webInforme);

    FlujoPortal::Entorno e;
    e.conexion = [] { return FarmHandles::farmConnection(); };
    e.contexto.sitio = basDatos::URLMultifinca();
    e.contexto.corte = ParametrosInforme::actual().FechaFinalInforme;
    e.contexto.hoy = Reloj::Hoy();
    e.contexto.listados = PaginasPortal::ListadosMultifinca();
    e.contexto.codigoPortal = ajustes::Texto(ajustes::programa::MultifincaCodigoPortal);
    e.carpeta = AppPaths::programFolder();
    e.navegar = [this](const QString& d) { webInforme->Navigate(d); };
    e.liberarDocumento = [this] { webInforme->Document()->setEventos(nullptr); };
    e.cursorNormal = [] {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    flujo = new FlujoPortal(std::move(e), this);

    // A page the browser could not open gets the program's page instead of
    // the browser's own; a certificate the system does not trust is
    // refused, never accepted.
    webInforme->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    connect(webInforme->page(), &QWebEnginePage::certificateError, this,
            [](const QWebEngineCertificateError& error) { QWebEngineCertificateError(error).rejectCertificate(); });
    connect(webInforme->page(), &QWebEnginePage::loadingChanged, this, &frmMultifinca::cargaTerminada);
    connect(webInforme, &WebBrowser::DocumentComplete, this, [this](const QString& direccion) {
        // After the load's own notices, so its outcome is known.
        QTimer::singleShot(0, this, [this, direccion] { paginaCompleta(direccion); });
    });
}

void frmMultifinca::setPausaMs(int ms) { flujo->setPausaMs(ms); }

// A page the server refused (an HTTP error, a bad certificate, a cut
// answer) is shown but answered in nothing.
void frmMultifinca::cargaTerminada(const QWebEngineLoadingInfo& info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        m_cargaFallida = false;
        return;
    }
    const bool deRed = info.errorDomain() != QWebEngineLoadingInfo::NoErrorDomain &&
                       info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain;
    if (info.status() != QWebEngineLoadingInfo::LoadSucceededStatus || info.isErrorPage() || deRed ||
        (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain && info.errorCode() >= 400))
        m_cargaFallida = true;
    // A load stopped for another one (-3, aborted) is no failure to show.
    constexpr int kAbortada = -3;
    if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || !deRed || info.errorCode() == kAbortada)
        return;
    const auto falla = info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain
                           ? PaginasPortal::Falla::Certificado
                           : PaginasPortal::Falla::Conexion;
    const QString direccion = info.url().toString();
    // After the failed load's own notices.
    QTimer::singleShot(0, this, [this, direccion, falla] {
        webInforme->setHtml(PaginasPortal::PaginaNoAbierta(direccion, falla));
    });
}

void frmMultifinca::paginaCompleta(const QString& direccion)
{
    // The program's own page (a data address) is no page of the portal's.
    if (m_cargaFallida || QUrl(direccion).scheme() == u"data"_s)
        return;
    // Pages stay in their order while the browser answers a read.
    if (m_leyendo) {
        m_esperando << direccion;
        return;
    }
    // The main window follows each page of the portal (its medians page
    // says when the analysis has arrived) until the flow lets it go.
    PaginaSeguida::asignar(webInforme->Document());
    std::map<QString, QString> elementos;
    if (FlujoPortal::Reconocer(flujo->Portal(), direccion) != FlujoPortal::Estado::Ninguno) {
        m_leyendo = true;
        elementos = elementosConNombre(webInforme);
        m_leyendo = false;
    }
    flujo->PaginaCompleta(direccion, [elementos](const QString& n) -> std::optional<QString> {
        const auto it = elementos.find(n);
        return it == elementos.end() ? std::nullopt : std::optional<QString>(it->second);
    });
    if (!m_esperando.isEmpty())
        paginaCompleta(m_esperando.takeFirst());
}
