/*
 * Stamps the open farm's data with the program's build number and forwards update requests to two
 * functions supplied at run time. Each forwarding call returns false until instalar has supplied
 * its function; only the stamp needs an open farm.
 */
#include "basActualizador.h"

#include "core/AtraparErrores.h"
#include "core/CatalogoAjustes.h"
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"

#include <QCoreApplication>

namespace basActualizador {

namespace {
struct Instalado {
    FuncionActualizar actualizar;
    FuncionReporte reporte;
};
Instalado& instalado()
{
    static Instalado i;
    return i;
}
}  // namespace

QString VersionPrograma()
{
    return QStringLiteral(VESKAROL_VERSION);
}

QString NumeroConstruccion()
{
    // Takes the text after the last dot: "2.5.117" gives "117", and a version without dots comes
    // back whole.
    return QCoreApplication::applicationVersion().section(u'.', -1);
}

bool RegistrarNumeroVersion()
{
    if (!FarmHandles::isFarmOpen())
        return false;
    // Its own trap, by step: 1 looking for the row, 2 changing it, 3 adding it.
    const QString procedimiento = QStringLiteral("RegistrarNumeroVersion");
    const QString modulo = QStringLiteral("basActualizador");
    const ajustes::Ajuste& sello = ajustes::finca::ConstruccionBase;
    const QString numero = NumeroConstruccion();
    auto c = FarmHandles::farmConnection();
    bool existe = false;
    if (!AtraparErrores(procedimiento, modulo, [&] { existe = CParametrosVarios::Existe(*c, sello); }, 1))
        return false;
    // The write is the same either way; existe only picks the step number, 2 or 3.
    if (!AtraparErrores(procedimiento, modulo, [&] { CParametrosVarios::Escribir(*c, sello, numero); }, existe ? 2 : 3))
        return false;
    // Reached only once the write has succeeded, so a failed one leaves the shared instance
    // untouched.
    CParametrosVarios::Instancia().Refrescar(sello, numero);
    return true;
}

void instalar(FuncionActualizar actualizar, FuncionReporte reporte)
{
    // A later call replaces both functions.
    instalado().actualizar = std::move(actualizar);
    instalado().reporte = std::move(reporte);
}

bool Disponible()
{
    return bool(instalado().actualizar);
}

bool ActualizarVersionArchivo(const QString& ruta, bool confirmar)
{
    if (!instalado().actualizar)
        return false;
    // True means the function was called, not that the update succeeded.
    instalado().actualizar(ruta, confirmar);
    return true;
}

bool MostrarReporteActualizador()
{
    if (!instalado().reporte)
        return false;
    instalado().reporte();
    return true;
}

}  // namespace basActualizador
