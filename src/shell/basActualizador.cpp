#include "basActualizador.h"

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
    return QCoreApplication::applicationVersion().section(u'.', -1);
}

bool RegistrarNumeroVersion()
{
    if (!FarmHandles::isFarmOpen())
        return false;
    return CParametrosVarios::Instancia().GuardarParametro(ajustes::finca::ConstruccionBase, NumeroConstruccion());
}

void instalar(FuncionActualizar actualizar, FuncionReporte reporte)
{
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
