#include "multifarm/frmMultifinca.h"

#include "core/AppPaths.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/ParametrosInforme.h"
#include "core/ProgramSettings.h"
#include "core/Reloj.h"
#include "core/basDatos.h"
#include "core/ui/EsperaNavegador.h"
#include "core/ui/WebBrowser.h"
#include "multifarm/FlujoPortal.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>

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
    e.contexto.codigoPortal = ProgramSettings::value(u"Multifinca/CodigoPortal"_s).toString();
    e.carpeta = AppPaths::programFolder();
    e.navegar = [this](const QString& d) { webInforme->Navigate(d); };
    e.liberarDocumento = [this] { webInforme->Document()->setEventos(nullptr); };
    e.cursorNormal = [] {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    e.avisar = [](const QString& m) { Dialogos::MsgBox(m, Dialogos::vbOKOnly | Dialogos::vbExclamation); };
    flujo = new FlujoPortal(std::move(e), this);

    // A page the server refused (an HTTP error, a bad certificate, a cut
    // answer) is shown but answered in nothing.
    connect(webInforme->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            m_cargaFallida = false;
        else if (info.status() != QWebEngineLoadingInfo::LoadSucceededStatus || info.isErrorPage() ||
                 (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain && info.errorCode() >= 400) ||
                 (info.errorDomain() != QWebEngineLoadingInfo::NoErrorDomain &&
                  info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain))
            m_cargaFallida = true;
    });
    connect(webInforme, &WebBrowser::DocumentComplete, this, [this](const QString& direccion) {
        // After the load's own notices, so its outcome is known.
        QTimer::singleShot(0, this, [this, direccion] { paginaCompleta(direccion); });
    });
}

void frmMultifinca::setPausaMs(int ms) { flujo->setPausaMs(ms); }

void frmMultifinca::paginaCompleta(const QString& direccion)
{
    if (m_cargaFallida)
        return;
    // Pages stay in their order while the browser answers a read.
    if (m_leyendo) {
        m_esperando << direccion;
        return;
    }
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
