/*
 * Opens the shared data window on a single drone history tab. The three openers differ only in the
 * tab key and caption they give IniciarCargaGrid, which returns the window, or nullptr when there
 * is none.
 */
#include "drones/mapas/basFrmDatosDron.h"

#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesVentanas.h"
#include "entry/frmDatos.h"

#include <QMdiSubWindow>

namespace basFrmDatosDron {

frmDatos* IniciarCargaGrid(const QString& clave, const QString& caption)
{
    frmDatos::registrarVentana();
    auto& wm = WindowManager::instancia();
    auto* ventana = wm.ventana<frmDatos>(frmDatos::kNombreVentana);
    if (!ventana)
        return nullptr;
    // The window may be reused, so tabs from an earlier opening are removed before the new one is
    // added.
    ventana->LimpiarTabs();
    ventana->AgregarTab(clave, caption);
    wm.mostrar(frmDatos::kNombreVentana);
    ventana->SeleccionarPrimerTab();
    ventana->raise();
    // 15000 twips; a maximised or minimised window keeps its size.
    QWidget* marco = WindowManager::marco(ventana);
    // Without an MDI frame around it, the window itself is measured and resized.
    QWidget* exterior = marco ? static_cast<QWidget*>(marco) : ventana;
    if (!(exterior->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        // 1000 pixels at 96 dpi, with the height kept. Centring follows because it depends on the
        // new width.
        exterior->resize(basFunciones::twipsAPixeles(15000), exterior->height());
        basFunciones::CentrarFormulario(ventana);
    }
    return ventana;
}

frmDatos* AbrirDatosDronAforo()
{
    return IniciarCargaGrid(QStringLiteral("DatosDronAforo"), QStringLiteral("Histórico Dron"));
}

frmDatos* AbrirDatosDronMinerales()
{
    // The caption equals the forage history's; only the key tells the two tabs apart.
    return IniciarCargaGrid(QStringLiteral("DatosDronMinerales"), QStringLiteral("Histórico Dron"));
}

frmDatos* AbrirDatosDronCarbono()
{
    return IniciarCargaGrid(QStringLiteral("DatosDronCarbono"), QStringLiteral("Carbono"));
}

}  // namespace basFrmDatosDron
