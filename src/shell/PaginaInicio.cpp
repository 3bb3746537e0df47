#include "PaginaInicio.h"

#include "core/AppPaths.h"
#include "core/CDatosFinca.h"
#include "core/FarmHandles.h"

#include <QDir>
#include <QUrl>
#include <QFile>
#include <QRegularExpression>

static void cargarRecursosShell()
{
    Q_INIT_RESOURCE(shell);
}

namespace PaginaInicio {

QString carpetaDashBoards()
{
    return AppPaths::programFolder() + QStringLiteral("/DashBoards");
}

QString paginaIndicadores()
{
    const QString ruta = AppPaths::programFolder() + QStringLiteral("/VeskarolGauges.html");
    if (!QFileInfo::exists(ruta)) {
        cargarRecursosShell();
        QDir().mkpath(AppPaths::programFolder());
        if (QFile::copy(QStringLiteral(":/shell/VeskarolGauges.html"), ruta))
            QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return ruta;
}

QString REGEXP_ARCHIVOS_DASHBOARD(bool fincaAbierta, const QString& nombreFinca)
{
    if (!fincaAbierta)
        return QString();
    return QStringLiteral("^") + QRegularExpression::escape(nombreFinca.trimmed())
           + QStringLiteral("_\\d{8}_\\d{6}\\.htm$");
}

QString REGEXP_ARCHIVOS_DASHBOARD()
{
    if (!FarmHandles::isFarmOpen())
        return QString();
    return REGEXP_ARCHIVOS_DASHBOARD(true, CDatosFinca::Instancia().NombreFinca());
}

QFileInfo ObtenerArchivoMasRecienteEnFolder(const QString& carpeta, const QString& filtro)
{
    const QRegularExpression patron(filtro);
    QFileInfo elegido;
    if (!patron.isValid())
        return elegido;
    const QFileInfoList archivos = QDir(carpeta).entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo& f : archivos) {
        if (!patron.match(f.fileName()).hasMatch())
            continue;
        if (!elegido.exists() || f.lastModified() > elegido.lastModified())
            elegido = f;
    }
    return elegido;
}

QString ObtenerArchivoInicio(const QString& patron)
{
    // A folder name with '#' or '%' must still give a working address.
    QString direccion = QUrl::fromLocalFile(paginaIndicadores()).toString();
    QDir().mkpath(carpetaDashBoards());
    const QFileInfo f = ObtenerArchivoMasRecienteEnFolder(carpetaDashBoards(), patron);
    if (f.exists())
        direccion = QUrl::fromLocalFile(f.absoluteFilePath()).toString();
    return direccion;
}

QString ObtenerArchivoInicio()
{
    return ObtenerArchivoInicio(REGEXP_ARCHIVOS_DASHBOARD());
}

}  // namespace PaginaInicio
