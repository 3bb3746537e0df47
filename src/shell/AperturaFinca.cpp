#include "AperturaFinca.h"

#include "core/FincaActual.h"
#include "core/AppPaths.h"
#include "core/CDatosFinca.h"
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace AperturaFinca {

namespace {

// Tables every farm file has; a database without them is not a farm.
bool esFinca(const db::Connection& c)
{
    return c.hasTable(QStringLiteral("ParametrosVarios")) && c.hasTable(QStringLiteral("Animales"));
}

db::Error noEsFinca(const QString& ruta)
{
    return db::Error(db::err::kUnrecognizedFormat,
                     QStringLiteral("El archivo '%1' no es una granja de Veskarol.").arg(ruta));
}

void quitarArchivosLaterales(const QString& ruta)
{
    QFile::remove(ruta + QStringLiteral("-wal"));
    QFile::remove(ruta + QStringLiteral("-shm"));
    QFile::remove(ruta + QStringLiteral("-journal"));
}

}  // namespace

QString NivelAnterior(const QString& ruta)
{
    const int i = std::max(ruta.lastIndexOf(u'\\'), ruta.lastIndexOf(u'/'));
    return i < 0 ? QString() : ruta.left(i + 1);
}

QString nombreArchivo(const QString& RutaCompleta)
{
    for (int i = RutaCompleta.size() - 1; i >= 0; --i) {
        const QChar ch = RutaCompleta.at(i);
        if (ch == u'\\' || ch == u'/' || ch == u':') {
            const QString resto = RutaCompleta.mid(i + 1);
            return resto.isEmpty() ? RutaCompleta : resto;
        }
    }
    return RutaCompleta;
}

QString NombreFinca(const QString& tituloArchivo, const QString& rutaBase)
{
    const int fin = tituloArchivo.indexOf(QStringLiteral(".fin"));
    if (fin >= 0)
        return tituloArchivo.left(fin);
    const QString t = tituloArchivo.isEmpty() ? nombreArchivo(rutaBase) : tituloArchivo;
    const int punto = t.indexOf(u'.');
    return punto >= 0 ? t.left(punto) : t;
}

bool SinClave(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3", 16);
}

void CifrarArchivo(const QString& ruta)
{
    const QString clave = FarmHandles::farmKey();
    const QString temporal = ruta + QStringLiteral(".cifrando");
    QFile::remove(temporal);
    try {
        {
            // Look before touching: a database that is no farm stays as it is.
            db::OpenOptions lectura;
            lectura.access = db::Access::ReadOnly;
            if (!esFinca(*db::Connection::openUnencrypted(ruta, lectura)))
                throw noEsFinca(ruta);
        }
        {
            db::OpenOptions opciones;
            opciones.mode = db::OpenMode::Exclusive;
            opciones.journal = db::Journal::Rollback;
            auto plano = db::Connection::openUnencrypted(ruta, opciones);
            // The file is opened without the right to create others, so the
            // attached one must exist (empty) first.
            QFile vacio(temporal);
            if (!vacio.open(QIODevice::WriteOnly))
                throw db::makeError(db::err::kCannotOpen, temporal);
            vacio.close();
            plano->execute(QStringLiteral("ATTACH DATABASE ? AS cifrada KEY ?"), {temporal, clave});
            plano->scalar(QStringLiteral("SELECT sqlcipher_export('cifrada')"));
            plano->execute(QStringLiteral("DETACH DATABASE cifrada"));
            plano->close();
        }
        {
            // The keyed copy must read back whole before it replaces the file.
            auto copia = db::Connection::open(temporal, clave);
            const QString estado = copia->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
            if (estado != QLatin1String("ok") || !esFinca(*copia))
                throw db::Error(db::err::kCorrupt,
                                QStringLiteral("No se pudo proteger el archivo '%1' con la clave de las granjas.")
                                    .arg(ruta));
            copia->close();
        }
        quitarArchivosLaterales(temporal);
        quitarArchivosLaterales(ruta);
        if (std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(ruta).constData()) != 0)
            throw db::Error(db::err::kDiskError,
                            QStringLiteral("No se pudo reemplazar el archivo '%1' por su copia protegida.").arg(ruta));
    } catch (...) {
        quitarArchivosLaterales(temporal);
        QFile::remove(temporal);
        throw;
    }
}

bool CopiarPlantilla(const QString& destino, QString* error)
{
    const QString plantilla = AppPaths::templateFarmFile();
    const QString temporal = destino + QStringLiteral(".creando");
    auto fallar = [&](const QString& texto) {
        QFile::remove(temporal);
        if (error)
            *error = texto;
        return false;
    };
    if (!QFileInfo(plantilla).isFile())
        return fallar(QStringLiteral("No se encuentra la plantilla de granjas '%1'.")
                          .arg(QDir::toNativeSeparators(plantilla)));
    QFile::remove(temporal);
    if (!QFile::copy(plantilla, temporal))
        return fallar(QStringLiteral("No se pudo escribir el archivo '%1'. Revise que la carpeta exista y que "
                                     "tenga permiso para escribir en ella.")
                          .arg(QDir::toNativeSeparators(destino)));
    QFile::setPermissions(temporal, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    quitarArchivosLaterales(destino);
    if (std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData()) != 0)
        return fallar(QStringLiteral("No se pudo reemplazar el archivo '%1'.").arg(QDir::toNativeSeparators(destino)));
    return true;
}

void CerrarBaseDatos()
{
    FarmHandles::closeFarm();
    CParametrosVarios::LiberarInstancia();
    CDatosFinca::LiberarInstancia();
}

Resultado AbrirBaseDatos(const QString& ruta, const QString& tituloArchivo)
{
    Resultado r;
    CerrarBaseDatos();
    const QString completa = QFileInfo(ruta).absoluteFilePath();
    try {
        if (!QFileInfo(completa).isFile())
            throw db::makeError(db::err::kFileNotFound, completa);
        if (SinClave(completa)) {
            CifrarArchivo(completa);
            r.cifrado = true;
        }
        FarmHandles::openFarm(completa);
        if (!esFinca(*FarmHandles::database()->connection()))
            throw noEsFinca(completa);
    } catch (const db::Error& e) {
        CerrarBaseDatos();
        r.numero = e.number;
        r.descripcion = e.description;
        return r;
    }
    r.ok = true;
    r.nombreFinca = NombreFinca(tituloArchivo.isEmpty() ? nombreArchivo(completa) : tituloArchivo, completa);
    FincaActual::establecer(r.nombreFinca, completa);
    return r;
}

QString MensajeError(const QString& ruta, long numero, const QString& descripcion)
{
    QString causa = descripcion;
    if (numero == db::err::kBadPassword)
        causa = QStringLiteral("El archivo no se abre con la clave de las granjas de Veskarol: no es una granja "
                               "o fue protegido con otra clave.");
    else if (numero == db::err::kUnrecognizedFormat && causa.isEmpty())
        causa = QStringLiteral("El archivo no es una granja de Veskarol.");
    else if (numero == db::err::kOpenedExclusively)
        causa = QStringLiteral("Otro programa tiene la granja abierta en uso exclusivo. Ciérrelo e intente de nuevo.");
    return QStringLiteral("No se pudo abrir la granja\n%1\n\n%2").arg(ruta, causa);
}

}  // namespace AperturaFinca
