/*
 * Replaces the installed template when the shipped one has a higher schema version. The new file
 * is copied beside the old one, checked there and renamed into place, so the installed name is not
 * written to directly. Failures after the copy remove the temporary file, and a failed last rename
 * also tries to put the old template back.
 */
#include "PlantillaPrograma.h"

#include "ActualizadorFinca.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/FileMode.h"

#include <QFile>
#include <QFileInfo>

namespace PlantillaPrograma {

int VersionDe(const QString& ruta, const QString& clave)
{
    try {
        // A look before the farm is opened: nothing is left beside the file.
        db::OpenOptions lectura;
        lectura.lookOnly = true;
        auto c = db::Connection::open(ruta, clave, lectura);
        return ActualizadorFinca::VersionArchivo(*c);
    } catch (const db::Error&) {
        return -1;
    }
}

Renovacion Renovar(const QString& enviada, const QString& instalada, const QString& clave, QString* error)
{
    const auto fallo = [error](const QString& texto) {
        if (error)
            *error = texto;
        return Renovacion::Fallo;
    };
    if (!QFileInfo::exists(instalada) || !QFileInfo::exists(enviada)
        || QFileInfo(enviada).canonicalFilePath() == QFileInfo(instalada).canonicalFilePath())
        return Renovacion::SinCambio;
    const int nueva = VersionDe(enviada, clave);
    const int vieja = VersionDe(instalada, clave);
    if (nueva < 0)
        return fallo(QStringLiteral("La plantilla del programa no se puede leer: %1").arg(enviada));
    // An installed file that cannot be read counts as -1, below a readable shipped one, and is
    // replaced.
    if (vieja >= nueva)
        return Renovacion::SinCambio;
    const QString temporal = instalada + QStringLiteral(".nueva");
    QFile::remove(temporal);
    if (!QFile::copy(enviada, temporal))
        return fallo(QStringLiteral("No se pudo copiar la plantilla nueva junto a %1.").arg(instalada));
    // QFile::copy carries the permissions over, and a read-only shipped file would give a
    // read-only template.
    QFile::setPermissions(temporal, QFile::ReadOwner | QFile::WriteOwner);
    if (VersionDe(temporal, clave) != nueva) {
        QFile::remove(temporal);
        return fallo(QStringLiteral("La copia de la plantilla nueva no es válida."));
    }
    // Version 7 is kept as .v7, then as .v7-2 and .v7-3 when those names are taken; an unreadable
    // one as .v0.
    QString guardada = instalada + QStringLiteral(".v%1").arg(qMax(vieja, 0));
    for (int n = 2; QFileInfo::exists(guardada); ++n)
        guardada = instalada + QStringLiteral(".v%1-%2").arg(qMax(vieja, 0)).arg(n);
    if (!QFile::rename(instalada, guardada)) {
        QFile::remove(temporal);
        return fallo(QStringLiteral("No se pudo apartar la plantilla anterior %1.").arg(instalada));
    }
    if (!db::renameDurably(temporal, instalada)) {
        QFile::rename(guardada, instalada);
        QFile::remove(temporal);
        return fallo(QStringLiteral("No se pudo poner la plantilla nueva en %1.").arg(instalada));
    }
    return Renovacion::Renovada;
}

}  // namespace PlantillaPrograma
