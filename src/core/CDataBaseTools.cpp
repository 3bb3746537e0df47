#include "CDataBaseTools.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/ProgramSettings.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <cstdio>

namespace {

const QString kModulo = QStringLiteral("CDataBaseTools");

void borrarConCompanions(const QString& ruta)
{
    for (const QString& sufijo : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(ruta + sufijo);
}

// Row count of every table of the file, by name.
QMap<QString, qint64> conteos(const std::shared_ptr<db::Connection>& c)
{
    QStringList tablas;
    db::Statement st = c->prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    while (st.next())
        tablas << st.value(0).toString();
    QMap<QString, qint64> n;
    for (const QString& t : tablas)
        n.insert(t.toLower(), c->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + db::quoteIdentifier(t)).toLongLong());
    return n;
}

db::Error fallo(const QString& texto)
{
    return db::Error(db::err::kCorrupt, texto);
}

}  // namespace

CDataBaseTools& CDataBaseTools::Compartido()
{
    static CDataBaseTools t;
    return t;
}

QString CDataBaseTools::rutaCopia(const QString& ruta)
{
    return QFileInfo(ruta).absoluteDir().filePath(QStringLiteral("BaseDeDatos_Compactada.fin"));
}

void CDataBaseTools::Compactar(const QString& ruta)
{
    const QString archivo = QFileInfo(ruta).absoluteFilePath();
    const QString copia = rutaCopia(archivo);
    const QString clave = ProgramSettings::farmDatabasePassword();
    if (QFileInfo(archivo) == QFileInfo(copia))
        throw db::Error(db::err::kFileExists,
                        QStringLiteral("El archivo a compactar no puede llamarse BaseDeDatos_Compactada.fin."));

    // The open farm must not change under the copy: close it for the run.
    QString abierta;
    if (auto d = FarmHandles::database(); d && d->isOpen())
        abierta = QFileInfo(d->Name()).absoluteFilePath();
    const bool reabrir = !abierta.isEmpty() && QFileInfo(abierta) == QFileInfo(archivo);
    if (reabrir)
        FarmHandles::closeFarm();

    try {
        borrarConCompanions(copia);  // a copy left by an interrupted run
        QMap<QString, qint64> antes;
        int version = 0;
        {
            paso(Paso::Abrir);
            db::OpenOptions exclusivo;
            exclusivo.mode = db::OpenMode::Exclusive;
            auto fuente = db::Connection::open(archivo, clave, exclusivo);
            fuente->checkpoint();  // every committed row in the main file
            antes = conteos(fuente);
            version = fuente->scalar(QStringLiteral("PRAGMA user_version")).toInt();

            paso(Paso::Exportar);
            {
                // ATTACH cannot create a file on a connection opened without
                // the right to create one: make the empty keyed copy first.
                db::OpenOptions vacia;
                vacia.journal = db::Journal::Rollback;
                db::Connection::create(copia, clave, vacia)->close();
            }
            fuente->execute(QStringLiteral("ATTACH DATABASE ? AS compactada KEY ?"), {copia, clave});
            try {
                fuente->scalar(QStringLiteral("SELECT sqlcipher_export('compactada')"));
                fuente->executeScript(QStringLiteral("PRAGMA compactada.user_version = %1").arg(version));
            } catch (...) {
                try {
                    fuente->execute(QStringLiteral("DETACH DATABASE compactada"));
                } catch (...) {
                }
                throw;
            }
            fuente->execute(QStringLiteral("DETACH DATABASE compactada"));
            fuente->close();
        }
        {
            paso(Paso::AbrirCopia);
            db::OpenOptions opciones;
            opciones.journal = db::Journal::Rollback;
            auto nueva = db::Connection::open(copia, clave, opciones);

            paso(Paso::Integridad);
            const QString integridad = nueva->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
            if (integridad != QLatin1String("ok"))
                throw fallo(QStringLiteral("La copia compactada no pasó la verificación de integridad: %1").arg(integridad));

            paso(Paso::Conteos);
            if (conteos(nueva) != antes)
                throw fallo(QStringLiteral("La copia compactada no tiene los mismos registros que el original."));
            nueva->close();
        }

        paso(Paso::Reemplazar);
        // Same folder, so the rename is atomic: the farm file is whole until
        // the copy takes its name. Its log was emptied above.
        QFile::remove(archivo + QStringLiteral("-wal"));
        QFile::remove(archivo + QStringLiteral("-shm"));
        if (std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(archivo).constData()) != 0)
            throw db::Error(db::err::kDiskError,
                            QStringLiteral("No se pudo reemplazar el archivo original por la copia compactada."));
    } catch (...) {
        borrarConCompanions(copia);
        if (reabrir) {
            try {
                FarmHandles::openFarm(archivo);
            } catch (...) {
            }
        }
        throw;
    }
    if (reabrir)
        FarmHandles::openFarm(archivo);
}

void CDataBaseTools::CompactAndRepairDataBase()
{
    AtraparErrores(
        QStringLiteral("CompactAndRepairDataBase"), kModulo,
        [&] {
            const QString ruta = Dialogos::servicio().AbrirArchivo(QStringLiteral("Compactar base de datos"),
                                                                   AppPaths::programFolder(),
                                                                   QStringLiteral("Archivos de finca (*.fin)"));
            if (ruta.isEmpty())
                return;
            Compactar(ruta);
            Dialogos::MsgBox(QStringLiteral("La base de datos se ha compactado y reparado correctamente."),
                             Dialogos::vbOKOnly | Dialogos::vbInformation);
        },
        1);
}
