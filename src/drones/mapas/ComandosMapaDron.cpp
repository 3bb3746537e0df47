/*
 * Opens the map window of a photo kind over a chosen picture. The kind gives a window name, and
 * that name is both the key its factory is registered under and the key the window manager finds
 * it by. ImagenDron asks for the file and passes it to AbrirSobreFoto, which analyses and paints
 * the photo before the window is shown.
 */
#include "drones/mapas/ComandosMapaDron.h"

#include "core/DialogService.h"
#include "core/ui/CommonDialog.h"
#include "core/ui/WindowManager.h"
#include "drones/mapas/frmMapaDron.h"

namespace ComandosMapaDron {

namespace {

// An empty name marks an unknown kind, and AbrirSobreFoto stops on it before touching the window
// manager.
QString Nombre(int tipo)
{
    switch (tipo) {
    case 2: return QStringLiteral("frmGraficaDronAforo");
    case 3: return QStringLiteral("frmGraficaDronCO2");
    case 4: return QStringLiteral("frmGraficaDronMineralQuimico");
    case 5: return QStringLiteral("frmGraficaDronMineral");
    default: return {};
    }
}

void Registrar()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    auto& wm = WindowManager::instancia();
    wm.registrar(Nombre(2), [] { return new frmGraficaDronAforo; });
    wm.registrar(Nombre(3), [] { return new frmGraficaDronCO2; });
    wm.registrar(Nombre(4), [] { return new frmGraficaDronMineralQuimico; });
    wm.registrar(Nombre(5), [] { return new frmGraficaDronMineral; });
}

}  // namespace

frmMapaDron* AbrirSobreFoto(int tipo, const QString& ruta)
{
    const QString nombre = Nombre(tipo);
    if (nombre.isEmpty())
        return nullptr;
    Registrar();
    auto& wm = WindowManager::instancia();
    // Asked before the window is fetched, because fetching may load it; the failure path below
    // needs to know whether this call brought it in.
    const bool nueva = !wm.estaCargada(nombre);
    auto* ventana = wm.ventana<frmMapaDron>(nombre);
    if (!ventana)
        return nullptr;
    const QString anterior = ventana->m_RutaArchivo;
    ventana->m_RutaArchivo = ruta;
    QString error;
    // ProcesarImagen reads m_RutaArchivo, so the new path is set first and put back on failure. A
    // window loaded just for this photo is unloaded; `ventana` must not be used after that.
    if (!ventana->ProcesarImagen(&error)) {
        ventana->m_RutaArchivo = anterior;
        if (nueva)
            wm.descargar(ventana);
        Dialogos::MsgBox(error, Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return nullptr;
    }
    ventana->PintarProteina();
    wm.mostrar(nombre);
    return ventana;
}

void ImagenDron(int tipo, const QString& carpeta)
{
    CommonDialog dialogo;
    dialogo.Filter = QStringLiteral("Archivos de Imagen JPG|*.JPG");
    dialogo.FileName.clear();
    dialogo.InitDir = carpeta;
    dialogo.Flags = CommonDialog::cdlOFNHideReadOnly;
    if (!dialogo.ShowOpen() || dialogo.FileName.isEmpty())
        return;
    AbrirSobreFoto(tipo, dialogo.FileName);
}

}  // namespace ComandosMapaDron
