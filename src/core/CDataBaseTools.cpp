#include "CDataBaseTools.h"

#include "core/AtraparErrores.h"
#include "core/basFuncionesArchivos.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/FileMode.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStorageInfo>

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

db::Error cancelado()
{
    return db::Error(db::err::kCancelled, QStringLiteral("Se canceló la compactación; la granja quedó como estaba."));
}

// The export reports how far the copy has grown against the farm file.
struct AvanceExportacion {
    const Progreso* progreso;
    QString copia;
    qint64 total;
    QElapsedTimer reloj;
    bool cancelado = false;
};

// Asked every few thousand engine steps; the window needs a few a second.
// False cancels the export.
bool avanceExportacion(AvanceExportacion& a)
{
    if (a.reloj.isValid() && a.reloj.elapsed() < 100)
        return true;
    a.reloj.start();
    const qint64 hecho = QFileInfo(a.copia).size();
    const int porcentaje = 5 + int(75 * std::min<qint64>(hecho, a.total) / std::max<qint64>(a.total, 1));
    if (!(*a.progreso)(QStringLiteral("Copiando la granja"), porcentaje))
        a.cancelado = true;
    return !a.cancelado;
}

}  // namespace

CDataBaseTools& CDataBaseTools::Compartido()
{
    static CDataBaseTools t;
    return t;
}

QString CDataBaseTools::ImpedimentoReescritura(const QString& ruta)
{
    const QFileInfo info(ruta);
    const QStorageInfo medio(info.absolutePath());
    if (medio.isValid() && medio.isReadOnly())
        return QStringLiteral("El archivo está en un medio de solo lectura.");
    if (!QFileInfo(info.absolutePath()).isWritable() || !info.isWritable())
        return QStringLiteral("No tiene permiso para escribir en la carpeta del archivo.");
    // The copy is about the size of the farm file, with room for its log.
    const qint64 necesario = info.size() + info.size() / 10 + (1 << 20);
    if (medio.isValid() && medio.bytesAvailable() < necesario)
        return QStringLiteral("No hay espacio libre para la copia: se necesitan %1 MB.").arg(necesario >> 20);
    return {};
}

void CDataBaseTools::avisar(const QString& texto, int porcentaje) const
{
    if (m_progreso && !m_progreso(texto, porcentaje))
        throw cancelado();
}

QString CDataBaseTools::rutaCopia(const QString& ruta)
{
    return QFileInfo(ruta).absoluteDir().filePath(QStringLiteral("BaseDeDatos_Compactada.fin"));
}

void CDataBaseTools::Compactar(const QString& ruta)
{
    const QString archivo = QFileInfo(ruta).absoluteFilePath();
    const QString copia = rutaCopia(archivo);
    const QString clave = FarmHandles::farmKey();
    if (QFileInfo(archivo) == QFileInfo(copia))
        throw db::Error(db::err::kFileExists,
                        QStringLiteral("El archivo a compactar no puede llamarse BaseDeDatos_Compactada.fin."));

    // The open farm must not change under the copy: close it for the run.
    QString abierta;
    if (auto c = FarmHandles::openFarmConnection())
        abierta = QFileInfo(c->path()).absoluteFilePath();
    const bool reabrir = !abierta.isEmpty() && QFileInfo(abierta) == QFileInfo(archivo);
    // A farm open for reading only is opened again the same way.
    const bool soloLectura = reabrir && FarmHandles::isReadOnly();
    const auto abrirOtraVez = [&] {
        if (soloLectura)
            FarmHandles::openFarmReadOnly(archivo);
        else
            FarmHandles::openFarm(archivo);
    };
    if (reabrir)
        FarmHandles::closeFarm();

    try {
        borrarConCompanions(copia);  // a copy left by an interrupted run
        QMap<QString, qint64> antes;
        int version = 0;
        {
            paso(Paso::Abrir);
            avisar(QStringLiteral("Abriendo la granja"), 0);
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
            AvanceExportacion avance{&m_progreso, copia, QFileInfo(archivo).size(), {}};
            try {
                // The engine keeps no page size in the file: state it.
                fuente->executeScript(QStringLiteral("PRAGMA compactada.cipher_page_size = %1").arg(db::kFarmPageSize));
                {
                    db::ProgressScope seguimiento;
                    if (m_progreso)
                        seguimiento = fuente->onProgress(5000, [&avance] { return avanceExportacion(avance); });
                    fuente->scalar(QStringLiteral("SELECT sqlcipher_export('compactada')"));
                }
                fuente->executeScript(QStringLiteral("PRAGMA compactada.user_version = %1").arg(version));
            } catch (...) {
                try {
                    fuente->execute(QStringLiteral("DETACH DATABASE compactada"));
                } catch (...) {
                }
                if (avance.cancelado)
                    throw cancelado();
                throw;
            }
            fuente->execute(QStringLiteral("DETACH DATABASE compactada"));
            fuente->close();
        }
        {
            paso(Paso::AbrirCopia);
            avisar(QStringLiteral("Verificando la copia"), 80);
            db::OpenOptions opciones;
            opciones.journal = db::Journal::Rollback;
            opciones.pageSize = db::kFarmPageSize;
            auto nueva = db::Connection::open(copia, clave, opciones);

            paso(Paso::Integridad);
            const QString integridad = nueva->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
            if (integridad != QLatin1String("ok"))
                throw fallo(QStringLiteral("La copia compactada no pasó la verificación de integridad: %1").arg(integridad));

            paso(Paso::Conteos);
            avisar(QStringLiteral("Contando los registros"), 95);
            if (conteos(nueva) != antes)
                throw fallo(QStringLiteral("La copia compactada no tiene los mismos registros que el original."));
            nueva->close();
        }

        paso(Paso::Reemplazar);
        avisar(QStringLiteral("Reemplazando el archivo"), 98);
        if (!db::makePrivate(copia, archivo))
            throw db::Error(db::err::kDiskError, QStringLiteral("No se pudieron fijar los permisos de la copia compactada."));
        // Same folder, so the rename is atomic: the farm file is whole until
        // the copy takes its name. Its log was emptied above.
        QFile::remove(archivo + QStringLiteral("-wal"));
        QFile::remove(archivo + QStringLiteral("-shm"));
        if (!db::renameDurably(copia, archivo))
            throw db::Error(db::err::kDiskError,
                            QStringLiteral("No se pudo reemplazar el archivo original por la copia compactada."));
    } catch (...) {
        borrarConCompanions(copia);
        if (reabrir) {
            try {
                abrirOtraVez();
            } catch (...) {
            }
        }
        throw;
    }
    if (m_progreso)
        m_progreso(QStringLiteral("Listo"), 100);
    if (reabrir)
        abrirOtraVez();
}

void CDataBaseTools::CompactAndRepairDataBase()
{
    AtraparErrores(
        QStringLiteral("CompactAndRepairDataBase"), kModulo,
        [&] {
            // Any name is taken as typed: a farm that is not there fails in
            // the compaction, which says so.
            const QString ruta = Dialogos::servicio().AbrirArchivoNuevo(QStringLiteral("Compactar base de datos"),
                                                                   basFunciones::CarpetaDeArchivos(),
                                                                   QStringLiteral("Archivos de finca (*.fin)"));
            if (ruta.isEmpty())
                return;
            Compactar(ruta);
            Dialogos::MsgBox(QStringLiteral("La base de datos se ha compactado y reparado correctamente."),
                             Dialogos::vbOKOnly | Dialogos::vbInformation);
        },
        1);
}
