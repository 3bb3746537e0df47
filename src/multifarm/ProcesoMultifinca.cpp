#include "multifarm/ProcesoMultifinca.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/ParametrosInforme.h"
#include "core/Reloj.h"
#include "core/basDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmBarra.h"
#include "multifarm/EnviarMultifinca.h"
#include "multifarm/MultifincaUltimo.h"
#include "multifarm/PaginasPortal.h"
#include "multifarm/PreparacionMultifinca.h"
#include "multifarm/TransporteMultifinca.h"
#include "multifarm/frmMultifinca.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace basMultifinca {

namespace {

// The progress window of the indicator run and then of the uploads, each
// its own window, closed however the run ends.
class Barra {
public:
    explicit Barra(QWidget* principal) : m_principal(principal) {}
    ~Barra()
    {
        if (m_barra)
            m_barra->close();
    }
    Barra(const Barra&) = delete;
    Barra& operator=(const Barra&) = delete;

    void abrir(const QString& mensaje = u"Buscando la conexión a Internet..."_s, int valor = 0)
    {
        if (m_barra)
            m_barra->close();
        m_barra = new frmBarra(m_principal);
        m_barra->setAttribute(Qt::WA_DeleteOnClose);
        m_barra->setMaximo(100);
        m_barra->setMensaje(mensaje);
        m_barra->setValor(valor);
        m_barra->show();
        repintar();
    }
    // The indicator run's steps: its window is up from its first step and
    // gone at 100.
    bool corrida(const QString& mensaje, int porcentaje)
    {
        if (porcentaje >= 100) {
            if (m_barra)
                m_barra->close();
        } else if (!m_barra) {
            abrir(mensaje, porcentaje);
            return true;
        } else {
            m_barra->setMensaje(mensaje);
            m_barra->setValor(porcentaje);
        }
        repintar();
        return true;
    }
    void avanzar(int n)
    {
        if (m_barra)
            m_barra->setValor(m_barra->valor() + n);
        repintar();
    }
    static void repintar() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

private:
    QWidget* m_principal;
    QPointer<frmBarra> m_barra;
};

}  // namespace

bool EnviarConProgreso(QWidget* principal, FuenteIndicadoresFinca* indicadores, QString* codigo, bool rechazoDicho)
{
    TransporteMultifinca transporte(TransporteMultifinca::DeAjustes());
    const QString direccion = transporte.ErrorDireccion();
    if (!direccion.isEmpty()) {
        Dialogos::MsgBox(direccion, Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return false;
    }
    // The window repaints while a request waits for its answer.
    transporte.setAlProgresar(&Barra::repintar);
    ResultadoEnvio r;
    {
        // The progress window is gone before any message is shown.
        Barra barra(principal);
        AvanceEnvio avance;
        avance.corrida = [&barra](const QString& mensaje, int porcentaje) { return barra.corrida(mensaje, porcentaje); };
        avance.alEmpezarEnvios = [&barra] { barra.abrir(); };
        avance.alAvanzar = [&barra](int n) { barra.avanzar(n); };
        QApplication::setOverrideCursor(Qt::WaitCursor);
        r = EnviarMultifinca(transporte, FarmHandles::farmConnection(), Reloj::Hoy(), avance, indicadores);
        QApplication::restoreOverrideCursor();
    }
    if (r.estadoComprobacion == 409)
        Dialogos::MsgBox(MensajesMultifinca::AliasUsado(), Dialogos::vbOKOnly);
    if (!r.completo()) {
        if (const QString mensaje = r.Mensaje(rechazoDicho); !mensaje.isEmpty())
            Dialogos::MsgBox(mensaje, Dialogos::vbOKOnly | (r.aceptada() ? Dialogos::vbExclamation : 0));
        return false;
    }
    if (codigo)
        *codigo = transporte.Codigo();
    return true;
}

bool ProcesarMultifinca(QWidget* principal, frmMultifinca** ventana, FuenteIndicadoresFinca* indicadores)
{
    QString codigo;
    if (!EnviarConProgreso(principal, indicadores, &codigo))
        return false;
    const QString ruta = QDir(AppPaths::programFolder()).filePath(u"MultifincaRest.htm"_s);
    const QString pagina = PaginaMultifincaRest(basDatos::URLMultifinca(), codigo,
                                                ParametrosInforme::actual().FechaFinalInforme);
    // The data went up: a page that cannot be written ends this step silently.
    if (!EscribirArchivoPrivado(ruta, PaginasPortal::Latin1(pagina)))
        return true;
    // A child window of the main window's area, as every page window.
    auto* w = new frmMultifinca();
    w->setProperty(kEnviarListadosWeb, true);
    WindowManager::instancia().mostrarNueva(w);
    w->webInforme->Navigate(QUrl::fromLocalFile(ruta).toString());
    if (ventana)
        *ventana = w;
    return true;
}

bool ComparacionMultifinca(QWidget* principal, frmMultifinca** ventana, FuenteIndicadoresFinca* indicadores)
{
    PaginasPortal::ListadosMultifinca() = true;
    PreparacionMultifinca::Revision revision;
    try {
        const auto c = FarmHandles::farmConnection();
        if (!c)
            return false;
        // A farm without the comparison's table gets the template's: a
        // failure while it is built goes to the central handler under the
        // command's step 2; a retry builds it again, leaving ends the run and
        // going on goes on with the preparation, which meets the missing
        // table again and ends there.
        if (!c->hasTable(u"MultifincaUltimo"_s)
            && !AtraparErrores(u"mnuHeMultifinca_Click"_s, u"frmPrincipal"_s, [&] { MultifincaUltimo::Completar(c); },
                               2)
                    .siguio())
            return false;
        revision = PreparacionMultifinca::Preparar(c);
    } catch (const db::Error&) {
        // Any other failure of the preparation ends the run without a word,
        // nothing sent from a farm half made ready.
        return false;
    }
    if (!revision.mensaje.isEmpty()) {
        Dialogos::MsgBox(revision.mensaje, Dialogos::vbOKOnly | Dialogos::vbInformation, revision.titulo);
        if (revision.abrirGranja)
            WindowManager::instancia().mostrar(u"frmGranja"_s);
        return false;
    }
    // The indicator summary selects on no criteria left by an earlier listing.
    PreparacionMultifinca::VaciarCriterios(FarmHandles::farmConnection());
    // A server that does not answer, an address not set among them, asks
    // whether to go on.
    const TransporteMultifinca::Configuracion configuracion = TransporteMultifinca::DeAjustes();
    if (!PreparacionMultifinca::Alcanzable(configuracion.direccion) &&
        Dialogos::MsgBox(PreparacionMultifinca::PreguntaSinConexion(),
                         Dialogos::vbYesNo | Dialogos::vbExclamation | Dialogos::vbDefaultButton2,
                         PreparacionMultifinca::TituloSinConexion()) != Dialogos::vbYes)
        return false;
    return ProcesarMultifinca(principal, ventana, indicadores);
}

}  // namespace basMultifinca
