#include "multifarm/ComandoDashboard.h"

#include "core/AtraparErrores.h"
#include "core/CDatosFinca.h"
#include "core/DialogService.h"
#include "core/ui/WebBrowser.h"
#include "listings/VentanasListado.h"
#include "multifarm/DashboardGranja.h"

#include <QCoreApplication>
#include <QNetworkCookie>
#include <QPointer>
#include <QUrl>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

using namespace Qt::StringLiterals;

namespace ComandoDashboard {

basListados::frmListado* mnuDashBoard_Click(QWidget* principal, const Dependencias& d)
{
    Q_UNUSED(principal);
    if (Dialogos::MsgBox(DashboardGranja::Pregunta(), Dialogos::vbYesNo) != Dialogos::vbYes)
        return nullptr;
    bool subido = false;
    Trampa trampa(1);
    // The upload has sent what it sent: a retry would send it again.
    trampa.unaVez = true;
    if (!AtraparErrores(u"mnuDashBoard_Click"_s, u"frmPrincipal"_s, [&] { subido = d.subir && d.subir(); }, trampa) ||
        !subido)
        return nullptr;

    const DashboardGranja::Configuracion configuracion = DashboardGranja::DeAjustes();
    if (const QString error = DashboardGranja::ErrorDireccion(configuracion); !error.isEmpty()) {
        Dialogos::MsgBox(error, Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return nullptr;
    }
    const CDatosFinca& datos = CDatosFinca::Instancia();
    const QString login = DashboardGranja::DireccionLogin(configuracion.direccion, datos.AliasFinca(), datos.Password());

    QPointer<basListados::frmListado> ventana =
        basListados::MostrarFrmListado(true, DashboardGranja::Titulo(), u"about:blank"_s, d.guardar);
    const DashboardGranja::Pagina pagina = DashboardGranja::Cargar(
        configuracion, login, [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    if (!pagina.ok || !ventana) {
        // An unreadable answer is never shown as the dashboard.
        if (ventana)
            ventana->close();
        Dialogos::MsgBox(DashboardGranja::MensajeFallo(), Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return nullptr;
    }
    // The page's own later requests are the browser's, in the session the
    // login opened. It is shown under the service's origin: the login
    // address stays out of the browser's history and of a saved page.
    const QUrl origen(DashboardGranja::Origen(login));
    QWebEngineCookieStore* galletas = ventana->webListado->page()->profile()->cookieStore();
    for (const QByteArray& valor : pagina.cookies)
        for (const QNetworkCookie& galleta : QNetworkCookie::parseCookies(valor))
            galletas->setCookie(galleta, origen);
    ventana->webListado->setHtml(QString::fromUtf8(pagina.cuerpo), origen);
    return ventana;
}

}  // namespace ComandoDashboard
