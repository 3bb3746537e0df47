/*
 * Connects the farm file updater to the program's windows and messages. instalar hands
 * basActualizador one callback that runs an update and one that opens the report window. A run
 * passes through the optional question to ejecutar, which calls ActualizadorFinca and turns its
 * result into a message box or, after a failed run, an HTML page. RenovarPlantilla works apart
 * from this, on the same template path and farm key that the runs use.
 */
#include "InstalacionActualizador.h"

#include "AperturaFinca.h"
#include "basActualizador.h"

#include "core/AppPaths.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/DbError.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmInforme.h"
#include "farmfile/ActualizadorFinca.h"
#include "farmfile/PlantillaPrograma.h"
#include "farmfile/ReporteActualizacion.h"
#include "farmfile/frmReporteActualizador.h"

#include <QDir>
#include <QFile>

namespace InstalacionActualizador {

namespace {

const QString kPagina = QStringLiteral("ActualizacionGranja.htm");

ActualizadorFinca::Opciones opciones()
{
    // Filled anew for each run, so the paths and the key are those in force at that moment.
    ActualizadorFinca::Opciones o;
    o.plantilla = AppPaths::templateFarmFile();
    o.clave = FarmHandles::farmKey();
    o.carpetaCopias = AppPaths::backupFolder();
    o.cifrar = [](const QString& ruta) { AperturaFinca::CifrarArchivo(ruta); };
    return o;
}

void mostrarPagina(const QString& ruta, const ActualizadorFinca::Resultado& r)
{
    QFile f(QDir(AppPaths::programFolder()).filePath(kPagina));
    // Truncate drops the page of an earlier run, since the name is fixed. The owner-only
    // permissions are set while the file is still empty, before any farm data goes in.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return;
    f.write(ReporteActualizacion::Pagina(QDir::toNativeSeparators(ruta), r).toUtf8());
    // Closing writes out the buffered text, so the window opened next finds the whole page on
    // disk.
    f.close();
    frmInforme* ventana = nullptr;
    basFunciones::MostrarFrmInforme(ventana, kPagina);
}

// Runs the update and says how it went; false when the file was not
// updated (the user was told).
bool ejecutar(const QString& ruta)
{
    const auto r = ActualizadorFinca(opciones()).Actualizar(ruta);
    if (r.plantillaInvalida) {
        Dialogos::MsgBox(QString::fromUtf8(ActualizadorFinca::kTextoPlantilla), Dialogos::vbOKOnly | Dialogos::vbCritical,
                         QString::fromUtf8(ActualizadorFinca::kTituloPlantilla));
        return false;
    }
    if (r.rechazado) {
        // kTextoNueva is shown exactly as it came; any other refusal is worded by MensajeError
        // from the path, the number and the error text.
        const QString texto = r.error == QString::fromUtf8(ActualizadorFinca::kTextoNueva)
                                  ? r.error
                                  : AperturaFinca::MensajeError(QDir::toNativeSeparators(ruta), r.numero, r.error);
        Dialogos::MsgBox(texto, Dialogos::vbOKOnly | Dialogos::vbCritical,
                         QStringLiteral("Actualización de una Granja Veskarol"));
        return false;
    }
    // A finished run says so and nothing more (its report is command 406's);
    // a run that failed and was undone shows why instead of the success.
    if (!r.ok)
        mostrarPagina(ruta, r);
    else
        Dialogos::MsgBox(QStringLiteral("La comparación ha terminado con éxito"),
                         Dialogos::vbOKOnly | Dialogos::vbInformation, QStringLiteral("Ejecución finalizada"));
    return r.ok;
}

}  // namespace

void instalar()
{
    // The name must match the one the second callback passes to mostrar.
    WindowManager::instancia().registrar(QStringLiteral("frmReporteActualizador"),
                                         [] { return new frmReporteActualizador; });
    basActualizador::instalar(
        [](const QString& ruta, bool confirmar) {
            // With the flag the farmer says first whether the outdated farm is updated.
            if (confirmar
                && Dialogos::MsgBox(QStringLiteral("La granja fue creada con una versión anterior del programa. "
                                                   "¿Desea actualizarla ahora?"),
                                    Dialogos::vbYesNo | Dialogos::vbQuestion,
                                    QStringLiteral("Archivo de Finca Desactualizado"))
                       != Dialogos::vbYes)
                return;
            // Reached after a yes, or directly when confirmar is false.
            ejecutar(ruta);
        },
        [] { WindowManager::instancia().mostrar(QStringLiteral("frmReporteActualizador")); });
}

void RenovarPlantilla()
{
    QString error;
    // Only Fallo brings up a message; any other outcome passes silently.
    if (PlantillaPrograma::Renovar(QDir(AppPaths::shareDir()).filePath(QStringLiteral("pFinca.bkp")),
                                   AppPaths::templateFarmFile(), FarmHandles::farmKey(), &error)
        == PlantillaPrograma::Renovacion::Fallo)
        Dialogos::MsgBox(error, Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Plantilla de granjas"));
}

}  // namespace InstalacionActualizador
