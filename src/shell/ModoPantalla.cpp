#include "shell/ModoPantalla.h"

#include "core/DialogService.h"
#include "core/RegTool.h"

namespace ModoPantalla {

namespace {

const QString kValor = QStringLiteral("TipoDispositivo");

bool cambiar(const QString& valor, const char* procedimiento)
{
    if (Dialogos::MsgBox(kPreguntaCambio, Dialogos::vbOKCancel) != Dialogos::vbOK)
        return false;
    const QString clave = QString::fromLatin1(RegTool::kClaveProducto);
    // Registry failures go to the central handler inside RegTool; the program
    // closes anyway and the next start keeps the old mode.
    if (!RegTool::CreateNewKey(RegTool::HKEY_CURRENT_USER, clave)
        || !RegTool::SetKeyValue(RegTool::HKEY_CURRENT_USER, clave, kValor, valor, RegTool::REG_SZ)) {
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
    const QVariant v = RegTool::QueryKeyValue(RegTool::HKEY_CURRENT_USER,
                                              QString::fromLatin1(RegTool::kClaveProducto), kValor);
    return tipoDesdeTexto(v.toString());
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
