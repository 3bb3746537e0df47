/*
 * Reads, checks and stores the farm's number of rows per printed page. A typed text passes through
 * filas before anything is written, and the shared settings are refreshed only once the farm's
 * database holds the new value.
 */
#include "listings/pipeline/OpcionesListado.h"

#include "core/AtraparErrores.h"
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
    // " 54 " gives 54; "", "5.5", "0" and "32768" give nothing.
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

GuardadoFilas GuardarFilasPorListado(const QString& texto, const QString& procedimiento)
{
    const auto n = filas(texto);
    if (!n) {
        Dialogos::MsgBox(kMensajeFilas, Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return GuardadoFilas::Rechazado;
    }
    // The parsed number is stored, not the typed text, so " 054 " is kept as "54".
    const QString valor = QString::number(*n);
    // A failed write returns here, before the refresh, so the shared settings don't run ahead of
    // the database.
    if (!AtraparErrores(procedimiento, u"frmOpciones"_s,
                        [&] { CParametrosVarios::Escribir(*basFunciones::ConexionFinca(), kNombre, valor); }))
        return GuardadoFilas::Fallido;
    // The user listings' printer reads the shared settings: it pages by the new count too.
    CParametrosVarios::Instancia().Refrescar(kNombre, valor);
    return GuardadoFilas::Guardado;
}

}  // namespace basListados::camino
