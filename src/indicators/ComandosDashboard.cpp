/*
 * Lists a farm's saved dashboard pages, opens the chosen ones in listing windows, and saves a
 * browser page as a new dashboard file. The menu command gets a behaviour object from the factory,
 * lets it fill the dialog, and hands it the accepted elements. Saving runs separately: it waits in
 * a local event loop for the browser's signal before the file is renamed.
 */
#include "indicators/ComandosDashboard.h"

#include "indicators/TableroGuardado.h"

#include "core/CDatosFinca.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/ui/EsperaNavegador.h"
#include "core/ui/WebBrowser.h"
#include "listings/VentanasListado.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

void CSeleccionGenericaDashBoard::ConfigurarForm(frmSeleccionGenerica& dialogo)
{
    dialogo.setWindowTitle(u"Seleccione el Dashboard a visualizar"_s);
    const QRegularExpression patron(m_patron);
    // An empty pattern would match every file name, so it lists nothing, as an invalid one does.
    // The match is unanchored: a pattern "Norte" also accepts "Norte2.htm".
    if (!m_patron.isEmpty() && patron.isValid())
        for (const QString& nombre : QDir(m_carpeta).entryList(QDir::Files, QDir::Name))
            if (patron.match(nombre).hasMatch())
                dialogo.agregar(nombre, nombre, false);
    dialogo.OcultarChkTodos();
}

void CSeleccionGenericaDashBoard::Aceptar(const std::vector<ElementoSeleccion>& elementos)
{
    for (const ElementoSeleccion& e : elementos)
        basListados::MostrarFrmListado(false, u"Dashboard "_s + e.texto,
                                        QUrl::fromLocalFile(QDir(m_carpeta).filePath(e.texto)).toString());
}

QString CWebBrowserBehaviour::Guardar(WebBrowser* navegador)
{
    QString nombreFinca = m_nombreFinca;
    if (m_finca) {
        const CDatosFinca datos(m_finca, {u"IFileBehaviour_Guardar"_s, u"CWebBrowserBehaviour"_s, 1, {}});
        if (datos.LecturaAbandonada())
            return QString();
        nombreFinca = datos.NombreFinca();  // its end blanks go with the new name
    }
    const QDateTime inicio = Reloj::Ahora();
    // Created before the dialog opens, since the dialog starts in this folder.
    QDir().mkpath(m_carpeta);
    const QString elegido = Dialogos::servicio().GuardarArchivo(
        u"Guardar como"_s, m_carpeta, u"Página web, completa (*.htm; *.html)|*.htm;*.html"_s,
        TableroGuardado::NombreNuevo(nombreFinca, inicio) + u".htm"_s);
    QString hecho;
    bool alManejador = false;
    if (navegador && !elegido.isEmpty()) {
        // The browser writes asynchronously: the chosen file is followed to
        // the end of its save.
        bool terminado = false, ok = false;
        QEventLoop espera;
        // Connected before the save starts, so an early signal is not lost. The lambda refers to
        // locals, and having the loop as context ends the connection with them.
        const auto c = QObject::connect(navegador, &WebBrowser::SaveFinished, &espera,
                                        [&](bool bien, const QString& archivo) {
                                            // A signal for another file must not end this wait;
                                            // absolute paths make a relative and a full spelling
                                            // compare equal.
                                            if (QFileInfo(archivo).absoluteFilePath() != QFileInfo(elegido).absoluteFilePath())
                                                return;
                                            terminado = true;
                                            ok = bien;
                                            espera.quit();
                                        });
        // Ends the wait after 120000 ms, two minutes; `terminado` then stays false and the chosen
        // file is removed as a failed save.
        QTimer::singleShot(120000, &espera, &QEventLoop::quit);
        // If the signal came during the call itself, `terminado` is already true and entering the
        // loop would wait for a quit that has passed.
        if (navegador->GuardarEn(elegido, true) && !terminado)
            EjecutarEsperandoNavegador(espera);
        QObject::disconnect(c);
        if (terminado && ok)
            hecho = TableroGuardado::Renombrar(m_carpeta, elegido, nombreFinca, Reloj::Ahora(), m_script, &alManejador);
        else
            QFile::remove(elegido);
    }
    // The central handler already spoke for a refused step.
    if (hecho.isEmpty() && !alManejador)
        Dialogos::MsgBox(TableroGuardado::MensajeFallo(), Dialogos::vbOKOnly | Dialogos::vbCritical);
    return hecho;
}

namespace basFactories {

std::unique_ptr<ISeleccionGenericaBhvr> CrearSeleccionGenerica(int tipo, const QString& carpeta, const QString& patron)
{
    // Type 1 ignores the folder and pattern; every other value gives the dashboard choice.
    if (tipo == 1)
        return std::make_unique<CSeleccionGenIndicadores>();
    return std::make_unique<CSeleccionGenericaDashBoard>(carpeta, patron);
}

}  // namespace basFactories

namespace ComandosDashboard {

frmSeleccionGenerica* mnuDashBoardView_Click(QWidget* principal, const QString& carpeta, const QString& patron)
{
    // Shared because the lambda below keeps a copy: the behaviour must outlive this function while
    // the dialog stays open.
    std::shared_ptr<ISeleccionGenericaBhvr> comportamiento = basFactories::CrearSeleccionGenerica(0, carpeta, patron);
    auto* d = new frmSeleccionGenerica(principal);
    comportamiento->ConfigurarForm(*d);
    QObject::connect(d, &frmSeleccionGenerica::aceptar, d,
                     [comportamiento](const std::vector<ElementoSeleccion>& e) { comportamiento->Aceptar(e); });
    // Shown without blocking: the farmer may leave it open and go on elsewhere.
    d->show();
    d->raise();
    d->activateWindow();
    return d;
}

}  // namespace ComandosDashboard
