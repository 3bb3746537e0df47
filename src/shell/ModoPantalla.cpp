#include "shell/ModoPantalla.h"

#include "core/CatalogoAjustes.h"
#include "core/DialogService.h"
#include "core/RegTool.h"

namespace ModoPantalla {

namespace {

bool cambiar(const QString& valor, const char* procedimiento)
{
    if (Dialogos::MsgBox(kPreguntaCambio, Dialogos::vbOKCancel) != Dialogos::vbOK)
        return false;
    const ajustes::Ajuste& modo = ajustes::registro::TipoDispositivo;
    // Registry failures go to the central handler inside RegTool; the program
    // closes anyway and the next start keeps the old mode.
    if (!RegTool::CreateNewKey(RegTool::HKEY_CURRENT_USER, modo.seccion()) || !ajustes::Guardar(modo, valor)) {
        qWarning("%s: no se guardó el modo de pantalla", procedimiento);
    }
    return true;
}

}  // namespace

int tipoDesdeTexto(const QString& valor)
{
    return valor == QLatin1String("Tablet") ? kTablet : kComputador;
}

int LeerTipoDispositivo()
{
    return tipoDesdeTexto(ajustes::Texto(ajustes::registro::TipoDispositivo));
}

bool SeleccionarPantallaTablet()
{
    return cambiar(QStringLiteral("Tablet"), "SeleccionarPantallaTablet");
}

bool SeleccionarPantallaComputador()
{
    return cambiar(QStringLiteral("Computador"), "SeleccionarPantallaComputador");
}

}  // namespace ModoPantalla
