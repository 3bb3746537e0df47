/*
 * Runs the stochastic projection from the user interface: it opens the farm's connection, reads
 * the settings and hands the run a Pantalla, which supplies the period dialog, the progress bar
 * and the report window. While a service call waits, the run calls back into repintar to keep the
 * windows painted. The last report window is remembered in a guarded pointer that UltimaVentana
 * returns.
 */
#include "webanalysis/stochastic/frmEstocastico.h"

#include "core/AtraparErrores.h"
#include "core/ParametrosInforme.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmBarra.h"
#include "listings/frmPeriodoProyeccion.h"
#include "listings/pipeline/EstadoListado.h"
#include "multifarm/frmMultifinca.h"
#include "webanalysis/stochastic/ProyeccionesEstocastico.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>

using namespace Qt::StringLiterals;

namespace ComandosEstocastico {

namespace {

// Turns null by itself when the window is destroyed, so UltimaVentana returns null and not a
// dangling pointer.
QPointer<frmMultifinca> g_ultima;

// User input is held back, so a click or key cannot start another command in the middle of the
// run.
void repintar() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

class Pantalla : public basEstocastico::VentanasEstocastico {
public:
    explicit Pantalla(QWidget* principal) : m_principal(principal) {}
    // Closes the bar and restores the cursor even when the run leaves by an exception.
    ~Pantalla() override { CerrarProgreso(); }

    bool PedirPeriodo() override
    {
        basListados::EstadoListado& e = basListados::estadoListado();
        e.iCodigoListado = 76;
        // The listing state is shared, so a cancel left by an earlier listing is cleared before
        // the dialog opens.
        e.bListadoCancelado = false;
        {
            basListados::frmPeriodoProyeccion dialogo(e, m_principal);
            dialogo.exec();
        }
        if (e.bListadoCancelado) {
            e.bListadoCancelado = false;
            return false;
        }
        return true;
    }
    void MostrarProgreso(const QString& mensaje) override
    {
        // The wait cursor is pushed only along with a new bar, since Qt stacks override cursors
        // and CerrarProgreso restores just one.
        if (!m_barra) {
            m_barra = new frmBarra(m_principal);
            m_barra->setAttribute(Qt::WA_DeleteOnClose);
            m_barra->setMaximo(100);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        m_barra->setMensaje(mensaje);
        m_barra->show();
        repintar();
    }
    void Avanzar(int valor) override
    {
        if (m_barra)
            m_barra->setValor(valor);
        repintar();
    }
    void CerrarProgreso() override
    {
        if (!m_barra)
            return;
        m_barra->close();
        // Deletion on close is deferred, so the pointer is cleared at once and a later
        // MostrarProgreso makes a new bar.
        m_barra = nullptr;
        QApplication::restoreOverrideCursor();
        repintar();
    }
    void AbrirInforme(const QString& titulo, const QString& direccion) override
    {
        auto* ventana = new frmMultifinca();
        g_ultima = ventana;
        ventana->setWindowTitle(titulo);
        WebBrowser* web = ventana->webInforme;
        // The address carries the farm's credentials: out of the history and
        // the visited links once it has loaded.
        QObject::connect(web, &QWebEngineView::loadFinished, web, [web](bool) {
            web->history()->clear();
            web->page()->profile()->clearAllVisitedLinks();
        });
        WindowManager::instancia().mostrarNueva(ventana);
        // Navigation starts only after loadFinished is connected, so the first load cannot be
        // missed.
        web->Navigate(direccion);
        repintar();
    }

private:
    QWidget* m_principal;
    QPointer<frmBarra> m_barra;
};

}  // namespace

frmMultifinca* UltimaVentana() { return g_ultima; }

void GenerarIndicadoresEstocasticoService(QWidget* principal)
{
    std::shared_ptr<db::Connection> c;
    // Without a connection the run cannot start; a failure here goes to the handler as step 1.
    if (!AtraparErrores(u"GenerarIndicadoresEstocasticoService"_s, u"basEstocastico"_s,
                        [&] { c = basFunciones::ConexionFinca(); }, 1))
        return;
    basEstocastico::Configuracion cfg = basEstocastico::Configuracion::DeAjustes();
    // A call may wait many minutes, and this keeps the windows repainting meanwhile.
    cfg.alProgresar = repintar;
    Pantalla pantalla(principal);
    basEstocastico::GenerarIndicadoresEstocasticoService(c, ParametrosInforme::actual(), cfg, pantalla);
}

}  // namespace ComandosEstocastico
