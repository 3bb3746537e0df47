/*
 * Writes the indicator page, opens it in a browser window and follows the page's post to its end.
 * MostrarSistemaExperto goes on to the next step only when the one before succeeded, so the window
 * is made last. An EnvioSistemaExperto then listens to that window's load signals and settles
 * once, on Enviado or Fallido.
 */
#include "webanalysis/frmSistemaExperto.h"

#include "core/AppPaths.h"
#include "core/DialogService.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmNavegador.h"
#include "reports/ComandosArboles.h"
#include "reports/EsperaInforme.h"
#include "webanalysis/PaginaSistemaExperto.h"

#include <QMdiSubWindow>
#include <QCoreApplication>
#include <QPointer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>

using namespace Qt::StringLiterals;

namespace {
// A QPointer turns null by itself when the window is destroyed, so UltimaVentana does not hand out
// a dangling pointer.
QPointer<frmNavegador> g_ultima;
}

// The window is also the QObject parent, so the watcher is deleted with it and needs no other
// owner.
EnvioSistemaExperto::EnvioSistemaExperto(frmNavegador* ventana, const QString& captura)
    : QObject(ventana), m_ventana(ventana), m_captura(captura)
{
    connect(ventana->webInforme->page(), &QWebEnginePage::loadingChanged, this, &EnvioSistemaExperto::cargando);
}

void EnvioSistemaExperto::cargando(const QWebEngineLoadingInfo& info)
{
    // The first outcome is final: once the state has left Esperando, later signals are dropped,
    // including those caused by the setHtml further down.
    if (m_estado != Esperando || info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    // The local page itself loading is not the send; its post is.
    if (info.url().isLocalFile() && info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
        return;
    // The engine tells the answer's status code in its own domain, 200 too.
    const bool estadoHttp = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
    // With a status code, anything below 400 is a success: 200 passes, 404 and 500 fail. Without
    // one, the load must have ended with no error domain at all.
    const bool bien = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && !info.isErrorPage() &&
                      (estadoHttp ? info.errorCode() < 400 : info.errorDomain() == QWebEngineLoadingInfo::NoErrorDomain);
    if (bien) {
        m_estado = Enviado;
        emit Terminado(true);
        return;
    }
    m_estado = Fallido;
    // The reason is picked in order: a status of 400 or more, then the engine's own text, then an
    // interrupted load or the bare error number. A 503 is therefore told by its code even when the
    // engine has a text for it.
    QString motivo = info.errorString();
    if (estadoHttp && info.errorCode() >= 400)
        motivo = u"el servidor respondió con el código "_s + QString::number(info.errorCode());
    else if (motivo.isEmpty())
        motivo = info.status() == QWebEngineLoadingInfo::LoadStoppedStatus ? u"el envío se interrumpió"_s
                                                                         : u"error "_s + QString::number(info.errorCode());
    m_error = u"No se pudo enviar el autodiagnóstico al sistema experto ("_s + m_captura + u"): "_s + motivo + u'.';
    m_ventana->setWindowTitle(m_ventana->windowTitle() + u" (no enviado)"_s);
    // Our own page in place of the engine's: the farmer reads why in Spanish.
    if (info.isErrorPage() || info.status() != QWebEngineLoadingInfo::LoadSucceededStatus)
        m_ventana->webInforme->setHtml(u"<html><head><meta charset='utf-8'></head><body><p>"_s +
                                       m_error.toHtmlEscaped() + u"</p></body></html>"_s);
    emit Terminado(false);
    Dialogos::MsgBox(m_error, Dialogos::vbOKOnly | Dialogos::vbCritical, u"Autodiagnóstico"_s);
}

namespace ComandosSistemaExperto {

frmNavegador* UltimaVentana() { return g_ultima; }

void MostrarSistemaExperto(QWidget* principal)
{
    const QString procedimiento = u"MostrarSistemaExperto"_s;
    QString error;
    // Settled before any dialog, so nobody chooses an interval and filter for a page that has
    // nowhere to post.
    const QString captura = basAnalisisAutomatico::DireccionCaptura(&error);
    if (captura.isEmpty()) {
        Dialogos::MsgBox(error, Dialogos::vbOKOnly | Dialogos::vbExclamation, u"Autodiagnóstico"_s);
        return;
    }
    ParametrosInforme& e = ParametrosInforme::actual();
    const std::shared_ptr<db::Connection> c = ComandosArboles::IntervaloYFiltro(principal, procedimiento, e);
    if (!c)
        return;
    const QString ruta = AppPaths::programFolder() + u'/' + QString::fromUtf16(basAnalisisAutomatico::kPagina);
    // Declared outside the block to carry the result out; the block's end destroys the wait object
    // before a message or the window appears.
    bool hecho = false;
    {
        EsperaInforme espera(principal);
        hecho = basAnalisisAutomatico::GenerarIndicadoresSistemaExpertoHTML(c, e, captura, ruta, &error);
    }
    // Reset on success and failure alike: the parameters are shared, and a later report would
    // otherwise find this run's flag.
    e.SeleccionDinamica = false;
    if (!hecho) {
        // An empty reason: the central handler has already said it.
        if (!error.isEmpty())
            Dialogos::MsgBox(u"No se pudo preparar el autodiagnóstico: "_s + error,
                             Dialogos::vbOKOnly | Dialogos::vbCritical, u"Autodiagnóstico"_s);
        return;
    }
    auto* ventana = new frmNavegador();
    g_ultima = ventana;
    ventana->setWindowTitle(basAnalisisAutomatico::DireccionServicio());
    // With the engine's error page off, a failed load is explained by the page that cargando
    // writes.
    ventana->webInforme->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // Has to be connected before Navigate, or the first load signals could pass unseen.
    new EnvioSistemaExperto(ventana, captura);
    WindowManager::instancia().mostrarNueva(ventana);
    ventana->webInforme->Navigate(u"file://"_s + ruta);
    // When the window manager has put the window in a frame, the frame is what gets maximised.
    if (QWidget* marco = WindowManager::marco(ventana))
        marco->showMaximized();
    else
        ventana->showMaximized();
    QCoreApplication::processEvents();
}

}  // namespace ComandosSistemaExperto
