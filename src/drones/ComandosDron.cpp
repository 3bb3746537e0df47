/*
 * Picks a JPG through the common dialog and opens a frmGraficaDron over it. The photo is analysed
 * before the window is shown, so when that fails the window is deleted here and its message is
 * shown instead. A cancelled dialog does nothing.
 */
#include "drones/ComandosDron.h"

#include "core/DialogService.h"
#include "core/ui/CommonDialog.h"
#include "core/ui/WindowManager.h"
#include "drones/frmGraficaDron.h"

namespace ComandosDron {

void ImagenDron(int tipo, const QString& carpeta)
{
    CommonDialog dialogo;
    dialogo.Filter = QStringLiteral("Archivos de Imagen JPG|*.JPG");
    dialogo.FileName.clear();
    dialogo.InitDir = carpeta;
    dialogo.Flags = CommonDialog::cdlOFNHideReadOnly;
    if (!dialogo.ShowOpen() || dialogo.FileName.isEmpty())
        return;
    auto* ventana = new frmGraficaDron(tipo);
    ventana->m_RutaArchivo = dialogo.FileName;
    QString error;
    if (!ventana->ProcesarImagen(&error)) {
        delete ventana;
        Dialogos::MsgBox(error, Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return;
    }
    ventana->PintarProteina();
    WindowManager::instancia().mostrarNueva(ventana);
}

}  // namespace ComandosDron
