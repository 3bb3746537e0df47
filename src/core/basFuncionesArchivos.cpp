#include "basFuncionesArchivos.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/CatalogoAjustes.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SchemaObjects.h"

#include <QFile>
#include <QFileInfo>

namespace basFunciones {

std::shared_ptr<db::Connection> AbrirBaseDatosAccess(const QString& ruta)
{
    std::shared_ptr<db::Connection> base;
    AtraparErrores(QStringLiteral("AbrirBaseDatos"), QStringLiteral("basFunciones"), [&] {
        try {
            base = db::Connection::open(ruta, FarmHandles::farmKey());
            // Tables made outside the data layer get their creation date, as
            // on every farm file opened writable.
            db::stampSchemaObjects(*base);
        } catch (const db::Error& e) {
            // The caller tells the user; these three are expected answers.
            if (e.number == db::err::kFileNotFound || e.number == db::err::kOpenedExclusively
                || e.number == db::err::kBadPassword)
                return;
            throw;
        }
    });
    return base;
}

QString CarpetaDeArchivos()
{
    const QString ultimo = ajustes::Texto(ajustes::sesion::UltimoArchivo);
    if (!ultimo.isEmpty()) {
        const QString carpeta = QFileInfo(ultimo).absolutePath();
        if (QFileInfo(carpeta).isDir())
            return carpeta;
    }
    return AppPaths::documentsFolder();
}

QString& RutaLibroExcelDestino()
{
    static QString ruta;
    return ruta;
}

namespace {

// The name as typed, no extension added, and no question of the dialog's
// own: a workbook that exists is replaced by the template.
QString pedirLibroDestino()
{
    return Dialogos::servicio().GuardarArchivo(QStringLiteral("Nombre de la hoja de cálculo destino"),
                                               CarpetaDeArchivos(),
                                               QStringLiteral("Archivos de excel 2007|*.xlsx"), QString(),
                                               Dialogos::kNombreComoSeEscribe);
}

}  // namespace

QString CrearLibroExcelDesdePlantilla()
{
    const QString destino = pedirLibroDestino();
    if (destino.isEmpty())
        throw db::Error(ControlErrores::Err::ErrorAccesoRuta,
                        QStringLiteral("No se eligió el libro de destino."));
    return CopiarPlantillaExcel(destino);
}

QString CopiarPlantillaExcel(const QString& destino)
{
    const QString plantilla = AppPaths::programFolder() + QStringLiteral("/Plantilla.excel");
    if (!QFileInfo::exists(plantilla))
        throw db::Error(ControlErrores::Err::ArchivoNoEncontrado,
                        QStringLiteral("No se encontró el libro plantilla %1.").arg(plantilla));
    if (QFileInfo::exists(destino) && !QFile::remove(destino))
        throw db::Error(ControlErrores::Err::ErrorAccesoRuta,
                        QStringLiteral("No se pudo reemplazar el libro %1.").arg(destino));
    if (!QFile::copy(plantilla, destino))
        throw db::Error(ControlErrores::Err::ErrorAccesoRuta,
                        QStringLiteral("No se pudo escribir el libro %1.").arg(destino));
    QFile::setPermissions(destino, QFile::permissions(destino) | QFile::WriteOwner);
    RutaLibroExcelDestino() = destino;
    return destino;
}

QString ElegirLibroDesdePlantilla(const QString& procedimiento)
{
    // An open dialog: an existing workbook or a new name, taken as typed; an
    // existing one is replaced by the template without a question.
    const QString destino =
        Dialogos::servicio().AbrirArchivoNuevo(QStringLiteral("Nombre de la hoja de cálculo destino"),
                                               CarpetaDeArchivos(), QStringLiteral("Archivos de excel 2007|*.xlsx"));
    if (destino.isEmpty())
        return {};
    // A copy that fails goes to the command's trap: retry copies again,
    // going on takes the chosen name all the same (the listing writes the
    // workbook itself), leaving ends the command with no wizard.
    const ResultadoPaso r =
        AtraparErrores(procedimiento, QStringLiteral("frmPrincipal"), [&] { CopiarPlantillaExcel(destino); });
    if (!r.siguio())
        return {};
    RutaLibroExcelDestino() = destino;
    return destino;
}

}  // namespace basFunciones
