/*
 * Takes an import window from picking a file to reporting the load's result. ElegirArchivo fills
 * the caller's path, headers and rows from the header dialog, and CorrerCarga then runs the load
 * function it is handed, repeating it as long as the error handler answers retry. A finished load
 * shows its message and, if rows were rejected, passes its log to the viewer held by VisorLog().
 * The caller decides what becomes of the window from the TrasCarga it gets back.
 */
#include "capture/import/VentanaCarga.h"

#include "capture/import/frmSeleccionarEncabezado.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/basFuncionesArchivos.h"
#include "core/db/Connection.h"
#include "core/ui/Espera.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QWidget>


namespace importacion {

std::shared_ptr<db::Connection> ConexionFinca()
{
    return FarmHandles::farmConnection();
}

void InstalarVisorLog()
{
    // A viewer set earlier is kept, so calling this before each log is harmless.
    if (!VisorLog())
        VisorLog() = [](const QString& ruta) { QDesktopServices::openUrl(QUrl::fromLocalFile(ruta)); };
}

TrasCarga CorrerCarga(QWidget* ventana, const std::function<ResultadoCarga(const Progreso&)>& carga)
{
    for (;;) {
        // Made anew on each pass, so a retry carries nothing over from the failed attempt.
        ResultadoCarga r;
        {
            // This block ends before any dialog opens, so the handler and the closing message find
            // the window enabled again.
            CursorEspera espera;
            ventana->setEnabled(false);
            r = carga([](qint64, qint64) {});
            ventana->setEnabled(true);
        }
        if (!r.completa) {
            const int respuesta = ControlErrores::ManejoErrores(r.numeroError, r.descripcionError,
                                                                QStringLiteral("cmdCargar_Click"), ventana->objectName(), 0, 0);
            switch (ControlErrores::Interpretar(respuesta)) {
            // Continues the outer loop, not the switch: the whole load runs again from its start.
            case ControlErrores::Accion::Reintentar:
                continue;
            case ControlErrores::Accion::Continuar:
                return TrasCarga::Cerrar;
            case ControlErrores::Accion::Salir:
                return TrasCarga::DejarAbierta;
            }
        }
        Dialogos::MsgBox(r.mensaje, Dialogos::vbOKOnly);
        if (r.conRechazos && !r.rutaLog.isEmpty()) {
            InstalarVisorLog();
            VisorLog()(r.rutaLog);
        }
        return TrasCarga::Terminada;
    }
}

RelojVentana::RelojVentana(QWidget* ventana) : m_ventana(ventana)
{
    if (!m_ventana)
        return;
    // Without its own cursor a widget reports the inherited one; saving that would pin it on the
    // window afterwards, so the destructor unsets the cursor instead.
    if (m_ventana->testAttribute(Qt::WA_SetCursor))
        m_anterior = m_ventana->cursor();
    m_ventana->setCursor(Qt::WaitCursor);
}

RelojVentana::~RelojVentana()
{
    if (!m_ventana)
        return;
    if (m_anterior)
        m_ventana->setCursor(*m_anterior);
    else
        m_ventana->unsetCursor();
}

// False means cancelled or unreadable; `ruta` may already be overwritten by then, while the other
// outputs change only on true.
bool ElegirArchivo(QWidget* padre, QString& ruta, QStringList& encabezados, int& filaEncabezado, bool& esLibro,
                   ArchivoLeido& archivo)
{
    // Any name is taken as typed: a file that is not there fails in the
    // preview's read, which goes to the handler. The dialog starts where the
    // farmer keeps his files, as the program's other file dialogs do.
    ruta = Dialogos::servicio().AbrirArchivoNuevo(
        QString(), basFunciones::CarpetaDeArchivos(),
        QStringLiteral("Archivos de Excel 2007|*.xlsx|Archivos separados por comas|*.csv"));
    if (ruta.isEmpty())
        return false;
    frmSeleccionarEncabezado dlg(padre);
    dlg.strFileName = ruta;
    {
        CursorEspera espera;
        if (!dlg.LeerArchivo())
            return false;
    }
    dlg.exec();
    if (dlg.bCancel)
        return false;
    encabezados = dlg.strHeaders;
    filaEncabezado = dlg.iHeaderRow;
    esLibro = dlg.bExcel;
    archivo = dlg.Archivo();
    return true;
}

// The window owns both buttons, but the layout is returned without a parent, so the caller must
// place it. Without `centrados` the single leading stretch pushes the buttons to the far end.
QHBoxLayout* BotonesCarga(QWidget* ventana, QPushButton*& cargar, QPushButton*& cancelar, bool centrados)
{
    cargar = new QPushButton(QStringLiteral("Cargar"), ventana);
    cargar->setObjectName(QStringLiteral("cmdCargar"));
    cargar->setDefault(true);
    cancelar = new QPushButton(QStringLiteral("Cancelar"), ventana);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cargar);
    botones->addWidget(cancelar);
    if (centrados)
        botones->addStretch();
    return botones;
}

}  // namespace importacion
