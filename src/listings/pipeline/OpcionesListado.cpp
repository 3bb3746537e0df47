#include "listings/pipeline/OpcionesListado.h"

#include "core/CatalogoAjustes.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/basFuncionesDatos.h"
#include "listings/pages/MarcoListado.h"

using namespace Qt::StringLiterals;

namespace basListados::inline camino {

namespace {

const ajustes::Ajuste& kNombre = ajustes::finca::FilasPorListado;

std::optional<int> filas(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > 32767)
        return std::nullopt;
    return n;
}

}  // namespace

QString TextoFilasPorListado()
{
    auto c = basFunciones::ConexionFinca();
    return CParametrosVarios::Existe(*c, kNombre) ? CParametrosVarios::Texto(*c, kNombre) : QString();
}

int FilasPorListado()
{
    return LongitudPagina(*basFunciones::ConexionFinca());
}

bool GuardarFilasPorListado(const QString& texto)
{
    const auto n = filas(texto);
    if (!n) {
        Dialogos::MsgBox(kMensajeFilas, Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return false;
    }
    return CParametrosVarios::Instancia().GuardarParametro(kNombre, QString::number(*n));
}

}  // namespace basListados::camino
