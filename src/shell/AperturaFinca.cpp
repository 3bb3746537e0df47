#include "AperturaFinca.h"

#include "core/FincaActual.h"
#include "core/AppPaths.h"
#include "core/CDataBaseTools.h"
#include "core/CDatosFinca.h"
#include "core/CParametrosVarios.h"
#include "core/FarmHandles.h"
#include "core/ProgramSettings.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/DbError.h"
#include "core/db/FileMode.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <sqlite3.h>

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

void avisar(const Progreso& progreso, const QString& paso, int porcentaje)
{
    if (progreso && !progreso(paso, porcentaje))
        throw db::Error(db::err::kCancelled, QStringLiteral("Se canceló la protección del archivo; quedó como estaba."));
}

QString claveVerificacion(const QString& ruta)
{
    const QByteArray id = QCryptographicHash::hash(QFileInfo(ruta).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("Verificacion/") + QString::fromLatin1(id.toHex());
}

// What the read-only look at a keyed file found.
struct Sondeo {
    int pagina = 0;
    QString verificacion;  // empty when not checked
};

// The check keeps the window alive and may be cancelled: it writes nothing.
struct AvanceVerificacion {
    const Progreso* progreso;
    QElapsedTimer reloj;
    bool cancelado = false;
};

int avanceVerificacion(void* p)
{
    auto* a = static_cast<AvanceVerificacion*>(p);
    if (a->reloj.elapsed() < 100)
        return 0;
    a->reloj.restart();
    a->cancelado = !(*a->progreso)(QStringLiteral("Verificando la granja"), -1);
    return a->cancelado ? 1 : 0;
}

// Opens the file read-only: the key, the farm tables and, when asked, the
// structure. Nothing is written into the file. A check the user cancels
// leaves `verificacion` empty.
Sondeo sondear(const QString& ruta, bool verificar, const Progreso& progreso)
{
    db::OpenOptions lectura;
    lectura.access = db::Access::ReadOnly;
    auto c = db::Connection::open(ruta, FarmHandles::farmKey(), lectura);
    if (!esFinca(*c))
        throw noEsFinca(ruta);
    Sondeo s;
    s.pagina = c->pageSize();
    if (verificar) {
        AvanceVerificacion avance{&progreso, {}};
        avance.reloj.start();
        if (progreso)
            sqlite3_progress_handler(c->handle(), 10000, avanceVerificacion, &avance);
        try {
            auto st = c->prepare(QStringLiteral("PRAGMA quick_check"));
            QStringList problemas;
            while (st.next() && problemas.size() < 5)
                problemas << st.value(0).toString();
            s.verificacion = problemas.join(u'\n');
        } catch (const db::Error&) {
            sqlite3_progress_handler(c->handle(), 0, nullptr, nullptr);
            if (!avance.cancelado)
                throw;
            s.verificacion.clear();
        }
        sqlite3_progress_handler(c->handle(), 0, nullptr, nullptr);
    }
    return s;
}

db::Error danada(const QString& ruta, const QString& detalle = {})
{
    return db::Error(db::err::kCorrupt,
                     QStringLiteral("La granja '%1' está dañada: no pasó la verificación de su estructura.%2")
                         .arg(QDir::toNativeSeparators(ruta),
                              detalle.isEmpty() ? QString() : QStringLiteral("\n\n") + detalle));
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

bool TocaVerificar(const QString& ruta)
{
    return ProgramSettings::value(claveVerificacion(ruta)).toString()
           != Reloj::Hoy().toString(QStringLiteral("yyyy-MM-dd"));
}

void RegistrarVerificacion(const QString& ruta)
{
    ProgramSettings::setValue(claveVerificacion(ruta), Reloj::Hoy().toString(QStringLiteral("yyyy-MM-dd")));
}

void CifrarArchivo(const QString& ruta, const Progreso& progreso)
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
        avisar(progreso, QStringLiteral("Protegiendo la granja con la clave"), 0);
        {
            db::OpenOptions opciones;
            opciones.mode = db::OpenMode::Exclusive;
            opciones.journal = db::Journal::Rollback;
            auto plano = db::Connection::openUnencrypted(ruta, opciones);
            // The file is opened without the right to create others, so the
            // attached one must exist (empty, owner-only) first.
            if (!db::createPrivateFile(temporal))
                throw db::makeError(db::err::kCannotOpen, temporal);
            plano->execute(QStringLiteral("ATTACH DATABASE ? AS cifrada KEY ?"), {temporal, clave});
            plano->executeScript(QStringLiteral("PRAGMA cifrada.cipher_page_size = %1").arg(db::kFarmPageSize));
            plano->scalar(QStringLiteral("SELECT sqlcipher_export('cifrada')"));
            // The export copies no header field: the schema version goes by hand.
            const int version = plano->scalar(QStringLiteral("PRAGMA main.user_version")).toInt();
            plano->executeScript(QStringLiteral("PRAGMA cifrada.user_version = %1").arg(version));
            plano->execute(QStringLiteral("DETACH DATABASE cifrada"));
            plano->close();
        }
        avisar(progreso, QStringLiteral("Verificando el archivo protegido"), 70);
        {
            // The keyed copy must read back whole before it replaces the file.
            db::OpenOptions lectura;
            lectura.access = db::Access::ReadOnly;
            lectura.pageSize = db::kFarmPageSize;
            auto copia = db::Connection::open(temporal, clave, lectura);
            const QString estado = copia->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
            if (estado != QLatin1String("ok") || !esFinca(*copia))
                throw db::Error(db::err::kCorrupt,
                                QStringLiteral("No se pudo proteger el archivo '%1' con la clave de las granjas.")
                                    .arg(ruta));
            copia->close();
        }
        avisar(progreso, QStringLiteral("Reemplazando el archivo"), 95);
        quitarArchivosLaterales(temporal);
        if (!db::makePrivate(temporal, ruta))
            throw db::Error(db::err::kDiskError,
                            QStringLiteral("No se pudieron fijar los permisos de '%1'.").arg(temporal));
        quitarArchivosLaterales(ruta);
        if (std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(ruta).constData()) != 0)
            throw db::Error(db::err::kDiskError,
                            QStringLiteral("No se pudo reemplazar el archivo '%1' por su copia protegida.").arg(ruta));
        if (progreso)
            progreso(QStringLiteral("Listo"), 100);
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
    if (!db::makePrivate(temporal))
        return fallar(QStringLiteral("No se pudieron fijar los permisos del archivo '%1'.")
                          .arg(QDir::toNativeSeparators(destino)));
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

Resultado AbrirBaseDatos(const QString& ruta, const QString& tituloArchivo, const Progreso& progreso)
{
    Resultado r;
    CerrarBaseDatos();
    const QString completa = QFileInfo(ruta).absoluteFilePath();
    try {
        if (!QFileInfo(completa).isFile())
            throw db::makeError(db::err::kFileNotFound, completa);
        if (SinClave(completa)) {
            CifrarArchivo(completa, progreso);
            r.cifrado = true;
        }
        // Nothing is written into the file until it is known to be a farm.
        const bool verificar = TocaVerificar(completa);
        Sondeo sondeo;
        try {
            sondeo = sondear(completa, verificar, progreso);
        } catch (const db::Error& e) {
            if (e.number != db::err::kCorrupt)
                throw;
            r.danada = true;
            throw danada(completa, e.description);
        }
        // An empty answer: the user cancelled the check; the next opening
        // runs it again.
        if (verificar && !sondeo.verificacion.isEmpty() && sondeo.verificacion != QLatin1String("ok")) {
            r.danada = true;
            throw danada(completa, sondeo.verificacion);
        }
        if (verificar && !sondeo.verificacion.isEmpty())
            RegistrarVerificacion(completa);

        if (sondeo.pagina == db::kOldFarmPageSize) {
            const QString impedimento = CDataBaseTools::ImpedimentoReescritura(completa);
            if (impedimento.isEmpty()) {
                try {
                    CDataBaseTools conversion;
                    conversion.setProgreso(progreso);
                    conversion.Compactar(completa);
                    r.convertido = true;
                } catch (const db::Error& e) {
                    r.aviso = QStringLiteral("La granja no se pudo pasar al formato actual y se abre como está.\n\n")
                              + e.description;
                }
            } else {
                r.aviso = QStringLiteral("La granja tiene el formato anterior y no se pudo pasar al actual: %1 "
                                         "Se abre como está.")
                              .arg(impedimento);
            }
        }
        FarmHandles::openFarm(completa);
        if (!esFinca(*FarmHandles::database()->connection()))
            throw noEsFinca(completa);
    } catch (const db::Error& e) {
        CerrarBaseDatos();
        r.numero = e.number;
        r.descripcion = e.description;
        r.aviso.clear();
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
