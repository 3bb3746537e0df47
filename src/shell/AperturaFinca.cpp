#include "AperturaFinca.h"

#include "CopiasSeguridad.h"
#include "core/FincaActual.h"
#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/CDataBaseTools.h"
#include "core/CDatosFinca.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/CatalogoAjustes.h"
#include "core/Reloj.h"
#include "core/VerificacionFinca.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/FileMode.h"
#include "core/db/ReadWatch.h"
#include "core/db/SchemaObjects.h"
#include "farmfile/ActualizadorFinca.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>

#include <unistd.h>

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

// The check's setting is kept per farm file, under the digest of its path.
QString digestoRuta(const QString& ruta)
{
    const QByteArray id = QCryptographicHash::hash(QFileInfo(ruta).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1);
    return QString::fromLatin1(id.toHex());
}

// What the read-only look at a keyed file found.
struct Sondeo {
    int pagina = 0;
    QString verificacion;  // empty when not checked
};

// Opens the file read-only: the key, the farm tables and, when asked, the
// structure. Nothing is written into the file or left beside it. The check
// keeps the window alive and may be cancelled; a check the user cancels
// leaves `verificacion` empty.
Sondeo sondear(const QString& ruta, bool verificar, const Progreso& progreso)
{
    db::OpenOptions lectura;
    lectura.lookOnly = true;
    // The check is one step of the engine: its reads tell how far it came,
    // and a cancel stops them.
    const auto lecturas = std::make_shared<db::ReadWatch>();
    qint64 desde = -1;
    qint64 total = 1;
    QElapsedTimer reloj;
    reloj.start();
    if (progreso)
        lecturas->onRead = [&](qint64 bytes) {
            if (desde < 0 || reloj.elapsed() < 100 || lecturas->stopped())
                return;
            reloj.restart();
            if (!progreso(QStringLiteral("Verificando la granja"), int(std::min<qint64>(99, (bytes - desde) * 100 / total))))
                lecturas->stop();
        };
    lectura.readWatch = lecturas;
    auto c = db::Connection::open(ruta, FarmHandles::farmKey(), lectura);
    if (!esFinca(*c))
        throw noEsFinca(ruta);
    Sondeo s;
    s.pagina = c->pageSize();
    if (verificar) {
        total = std::max<qint64>(1, c->scalar(QStringLiteral("PRAGMA page_count")).toLongLong() * std::max(1, s.pagina));
        desde = lecturas->bytes();
        QStringList problemas;
        try {
            auto st = c->prepare(QStringLiteral("PRAGMA quick_check"));
            while (st.next() && problemas.size() < 5)
                problemas << st.text(0);
        } catch (const db::Error&) {
            if (!lecturas->stopped())
                throw;
        }
        // A cancelled check says nothing: the next opening runs it again.
        s.verificacion = lecturas->stopped() ? QString() : problemas.join(u'\n');
    }
    return s;
}

// The user gets a few lines; the engine's findings go to the error log.
db::Error danada(const QString& ruta, const QString& detalle = {})
{
    if (!detalle.isEmpty()) {
        ControlErrores::RegistroError fila;
        fila.Numero = qint32(db::err::kCorrupt);
        fila.Descripcion = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(ruta), detalle.left(4000));
        fila.Objeto = QStringLiteral("AperturaFinca");
        fila.Procedimiento = QStringLiteral("AbrirBaseDatos");
        fila.Fecha_Hora = Reloj::Ahora();
        ControlErrores::EscribirErrCrit(fila);
    }
    return db::Error(db::err::kCorrupt, TextoDanada(ruta));
}

// How the farm file can be written where it lies.
enum class Escritura { Posible, MedioSoloLectura, CarpetaSinPermiso, SinEspacio, ArchivoSinPermiso };

// Room for the log and its shared memory while the farm is open.
constexpr qint64 kEspacioMinimo = 1 << 20;

Escritura escritura(const QString& ruta)
{
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (::access(QFile::encodeName(ruta).constData(), W_OK) != 0)
        return errno == EROFS ? Escritura::MedioSoloLectura : Escritura::ArchivoSinPermiso;
    if (::access(QFile::encodeName(carpeta).constData(), W_OK) != 0)
        return errno == EROFS ? Escritura::MedioSoloLectura : Escritura::CarpetaSinPermiso;
    const QStorageInfo medio(carpeta);
    if (medio.isValid() && medio.isReadOnly())
        return Escritura::MedioSoloLectura;
    if (medio.isValid() && medio.bytesAvailable() < kEspacioMinimo)
        return Escritura::SinEspacio;
    return Escritura::Posible;
}

QString motivoSoloLectura(Escritura e)
{
    switch (e) {
    case Escritura::MedioSoloLectura:
        return QStringLiteral("La granja está en un medio de solo lectura");
    case Escritura::CarpetaSinPermiso:
        return QStringLiteral("No tiene permiso para escribir en la carpeta de la granja");
    case Escritura::SinEspacio:
        return QStringLiteral("No queda espacio libre en el disco de la granja");
    default:  // the disk refused the opening's first writes
        return QStringLiteral("No se pudo escribir en el disco de la granja");
    }
}

QString avisoSoloLectura(Escritura e)
{
    return motivoSoloLectura(e) + QStringLiteral(": se abre solo para lectura y no se guardará ningún cambio.");
}

const QStringList& sufijosLaterales()
{
    static const QStringList s = {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    return s;
}

// The side files beside the farm before an opening, so a failed opening
// takes away only what it made (a log with rows is never taken away).
QStringList lateralesPresentes(const QString& ruta)
{
    QStringList presentes;
    for (const QString& s : sufijosLaterales())
        if (QFileInfo::exists(ruta + s))
            presentes << s;
    return presentes;
}

void quitarLateralesNuevos(const QString& ruta, const QStringList& antes)
{
    for (const QString& s : sufijosLaterales())
        if (!antes.contains(s) && (s == QLatin1String("-shm") || QFileInfo(ruta + s).size() == 0))
            QFile::remove(ruta + s);
}

// A farm opened for writing is its owner's alone, and so are the files the
// engine makes beside it (they take the farm's mode). Never widened; a file
// of another owner is left as it is.
void hacerPrivada(const QString& ruta)
{
    db::makePrivate(ruta, ruta);
    for (const QString& s : sufijosLaterales())
        if (QFileInfo::exists(ruta + s))
            db::makePrivate(ruta + s, ruta + s);
}

std::function<void()>& alEncontrarDanada()
{
    static std::function<void()> f;
    return f;
}

// A file up to this size is checked before the farm shows (a tenth of a
// second at most); a larger one beside the open farm.
qint64& verificarAlLadoDesde()
{
    static qint64 bytes = 32LL << 20;
    return bytes;
}

// The side files there were before the open farm's opening: a farm found
// damaged closes taking away only what that opening made.
QStringList& lateralesAntesDeAbrir()
{
    static QStringList l;
    return l;
}

// The open farm's check is over: a sound farm is recorded, its writes
// wait no longer than they used to, and what waited for the verdict is
// written. On the farm's own thread.
void terminarVerificacion(const std::shared_ptr<VerificacionFinca>& v)
{
    if (v->estado() == VerificacionFinca::Estado::Sana)
        RegistrarVerificacion(v->ruta());
    FarmHandles::setVerificacion(nullptr);
}

// The open farm's verdict heard, on its thread from the event loop: the
// check's, or a damage found later by a read.
void oirVeredicto(VerificacionFinca::Estado e)
{
    const auto actual = FarmHandles::verificacion();
    if (!actual || actual->estado() != e)
        return;
    AtraparErrores(QStringLiteral("AbrirBaseDatos"), QStringLiteral("AperturaFinca"), [&] {
        if (e != VerificacionFinca::Estado::Danada)
            terminarVerificacion(actual);
        else if (alEncontrarDanada())
            alEncontrarDanada()();
        else
            CerrarDanada();
    });
}

// Starts the day's check beside the farm just opened. Its write lock is
// taken before this returns; the farm's own writes wait for the verdict as
// long as a check of its size may take (FarmHandles::setVerificacion sets
// the check's gate on them).
void verificarAlLado(const QString& ruta, bool soloLectura)
{
    FarmHandles::setVerificacion(std::make_shared<VerificacionFinca>(ruta, !soloLectura, oirVeredicto));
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
    return ajustes::Texto(ajustes::programa::VerificacionArchivo, digestoRuta(ruta))
           != Reloj::Hoy().toString(QStringLiteral("yyyy-MM-dd"));
}

void RegistrarVerificacion(const QString& ruta)
{
    ajustes::Guardar(ajustes::programa::VerificacionArchivo, digestoRuta(ruta), Reloj::Hoy().toString(QStringLiteral("yyyy-MM-dd")));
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
            lectura.lookOnly = true;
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
        if (!db::renameDurably(temporal, ruta))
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
    const QString carpeta = QFileInfo(destino).absolutePath();
    if (::access(QFile::encodeName(carpeta).constData(), W_OK) != 0 && errno == EROFS)
        return fallar(QStringLiteral("La carpeta '%1' está en un medio de solo lectura: elija otra carpeta para la "
                                     "granja.")
                          .arg(QDir::toNativeSeparators(carpeta)));
    if (!QFile::copy(plantilla, temporal)) {
        QFile::remove(temporal);
        // The farm's disk, when it had no room left for it.
        if (db::noRoomFor(temporal, QFileInfo(plantilla).size()))
            return fallar(db::noRoomText(QStringLiteral("la granja"), destino, QStringLiteral("la granja no se creó.")));
        return fallar(QStringLiteral("No se pudo escribir el archivo '%1'. Revise que la carpeta exista y que "
                                     "tenga permiso para escribir en ella.")
                          .arg(QDir::toNativeSeparators(destino)));
    }
    if (!db::makePrivate(temporal))
        return fallar(QStringLiteral("No se pudieron fijar los permisos del archivo '%1'.")
                          .arg(QDir::toNativeSeparators(destino)));
    quitarArchivosLaterales(destino);
    // Synced before and after the rename: a power cut never leaves a short farm.
    if (!db::renameDurably(temporal, destino))
        return fallar(QStringLiteral("No se pudo reemplazar el archivo '%1'.").arg(QDir::toNativeSeparators(destino)));
    return true;
}

void CerrarBaseDatos()
{
    // A check that passed before anyone heard it still counts for the day.
    if (const auto v = FarmHandles::verificacion()) {
        v->detener();
        if (v->estado() == VerificacionFinca::Estado::Sana)
            RegistrarVerificacion(v->ruta());
    }
    FarmHandles::closeFarm();
    CParametrosVarios::LiberarInstancia();
    CDatosFinca::LiberarInstancia();
}

Resultado AbrirBaseDatos(const QString& ruta, const QString& tituloArchivo, const Progreso& progreso)
{
    Resultado r;
    CerrarBaseDatos();
    const QString completa = QFileInfo(ruta).absoluteFilePath();
    const QString nativa = QDir::toNativeSeparators(completa);
    const QStringList lateralesAntes = lateralesPresentes(completa);
    QStringList avisos;
    try {
        if (QFileInfo(completa).isDir())
            throw db::Error(db::err::kFileNotFound,
                            QStringLiteral("'%1' es una carpeta, no un archivo de granja.").arg(nativa));
        CopiasSeguridad::QuitarCopiasAMedias(completa);
        if (const auto apartada = CopiasSeguridad::TerminarRestauracion(completa))
            avisos << QStringLiteral("Se terminó de restaurar la copia automática de la granja, que había quedado a "
                                     "medias. El archivo dañado quedó en\n%1")
                          .arg(QDir::toNativeSeparators(*apartada));
        if (!QFileInfo(completa).isFile())
            throw db::makeError(db::err::kFileNotFound, completa);
        if (QFileInfo(completa).size() == 0)
            throw db::Error(db::err::kUnrecognizedFormat,
                            QStringLiteral("El archivo '%1' está vacío: no es una granja de Veskarol.").arg(nativa));
        const Escritura modo = escritura(completa);
        if (modo == Escritura::ArchivoSinPermiso)
            throw db::Error(db::err::kCannotOpen,
                            QStringLiteral("No tiene permiso para escribir en la granja '%1'. Dele permiso de "
                                           "escritura (o cópiela a una carpeta suya) y ábrala de nuevo.")
                                .arg(nativa));
        if (SinClave(completa)) {
            if (modo != Escritura::Posible)
                throw db::Error(db::err::kCannotOpen,
                                QStringLiteral("%1, y la granja aún no tiene la clave de las granjas, que se le pone "
                                               "al abrirla. Cópiela a una carpeta con escritura y ábrala allí.")
                                    .arg(motivoSoloLectura(modo)));
            CifrarArchivo(completa, progreso);
            r.cifrado = true;
        }
        // Nothing is written into the file until it is known to be a farm.
        // The day's check of a large farm runs beside it once it is open,
        // except before the rewrite of a file of 1 KiB pages, which must
        // start from a sound one.
        bool verificar = TocaVerificar(completa);
        Sondeo sondeo;
        const auto mirar = [&](bool ahora) {
            try {
                sondeo = sondear(completa, ahora, progreso);
            } catch (const db::Error& e) {
                if (e.number != db::err::kCorrupt)
                    throw;
                r.danada = true;
                throw danada(completa, e.description);
            }
            // An empty answer: the user cancelled the check; the next
            // opening runs it again.
            if (ahora && !sondeo.verificacion.isEmpty() && sondeo.verificacion != QLatin1String("ok")) {
                r.danada = true;
                throw danada(completa, sondeo.verificacion);
            }
            if (ahora && !sondeo.verificacion.isEmpty())
                RegistrarVerificacion(completa);
        };
        const bool antes = QFileInfo(completa).size() < verificarAlLadoDesde();
        mirar(verificar && antes);
        if (verificar && !antes && sondeo.pagina == db::kOldFarmPageSize
            && CDataBaseTools::ImpedimentoReescritura(completa).isEmpty())
            mirar(true);
        verificar = verificar && !antes && sondeo.pagina != db::kOldFarmPageSize;

        if (sondeo.pagina == db::kOldFarmPageSize) {
            const QString impedimento = CDataBaseTools::ImpedimentoReescritura(completa);
            if (impedimento.isEmpty()) {
                try {
                    CDataBaseTools conversion;
                    conversion.setProgreso(progreso);
                    conversion.Compactar(completa);
                    r.convertido = true;
                } catch (const db::Error& e) {
                    avisos << QStringLiteral("La granja no se pudo pasar al formato actual y se abre como está.\n\n")
                                  + e.description;
                }
            } else {
                avisos << QStringLiteral("La granja tiene el formato anterior y no se pudo pasar al actual: %1 "
                                         "Se abre como está.")
                              .arg(impedimento);
            }
        }
        if (modo == Escritura::Posible) {
            hacerPrivada(completa);
            try {
                FarmHandles::openFarm(completa, verificar);
            } catch (const db::Error& e) {
                // A disk that takes no more opens what it can: the farm, for reading.
                if (e.number != db::err::kDiskError)
                    throw;
                quitarLateralesNuevos(completa, lateralesAntes);
                FarmHandles::openFarmReadOnly(completa);
                r.soloLectura = true;
                avisos << avisoSoloLectura(modo);
            }
        } else {
            FarmHandles::openFarmReadOnly(completa);
            r.soloLectura = true;
            avisos << avisoSoloLectura(modo);
        }
        if (!esFinca(*FarmHandles::farmConnection()))
            throw noEsFinca(completa);
        if (FarmHandles::farmConnection()->logUnread())
            avisos << kCambiosSinLeer;
        lateralesAntesDeAbrir() = lateralesAntes;
        FarmHandles::setAlHallarDanada([](int e) { oirVeredicto(VerificacionFinca::Estado(e)); });
        if (verificar) {
            verificarAlLado(completa, r.soloLectura);
            r.verificando = true;
            // The tables made outside the program get their date once the
            // farm passed, as every other write of its opening.
            if (!r.soloLectura)
                FarmHandles::trasVerificar(*FarmHandles::farmConnection(), QStringLiteral("AbrirBaseDatos"),
                                           QStringLiteral("AperturaFinca"), [c = FarmHandles::farmConnection()] {
                                               db::stampSchemaObjects(*c);
                                           });
        }
    } catch (const db::Error& e) {
        CerrarBaseDatos();
        quitarLateralesNuevos(completa, lateralesAntes);
        r.numero = e.number;
        r.descripcion = e.description;
        r.soloLectura = false;
        return r;
    }
    // A copy an update was writing when it was stopped is of no use now.
    ActualizadorFinca::QuitarCopiasInterrumpidas(AppPaths::backupFolder(), completa);
    r.ok = true;
    r.aviso = avisos.join(QStringLiteral("\n\n"));
    r.nombreFinca = NombreFinca(tituloArchivo.isEmpty() ? nombreArchivo(completa) : tituloArchivo, completa);
    FincaActual::establecer(r.nombreFinca, completa);
    return r;
}

QString TextoDanada(const QString& ruta)
{
    return QStringLiteral("La granja '%1' está dañada: no pasó la verificación de su estructura.")
        .arg(QDir::toNativeSeparators(ruta));
}

QString TextoDanadaLectura(const QString& ruta)
{
    // The engine's own words for a damaged file: the check did pass.
    return db::makeError(db::err::kCorrupt, QDir::toNativeSeparators(ruta)).description;
}

std::optional<QString> CerrarDanada()
{
    const auto v = FarmHandles::verificacion();
    if (!v || v->estado() != VerificacionFinca::Estado::Danada)
        return std::nullopt;
    const QString ruta = v->ruta();
    db::Error e = danada(ruta, v->hallazgos());
    if (v->porLectura())
        e.description = TextoDanadaLectura(ruta);
    CerrarBaseDatos();
    quitarLateralesNuevos(ruta, lateralesAntesDeAbrir());
    return e.description;
}

void setAlEncontrarDanada(std::function<void()> f)
{
    alEncontrarDanada() = std::move(f);
}

void setVerificarAlLadoDesde(qint64 bytes)
{
    verificarAlLadoDesde() = bytes;
}

Resultado EsperarVerificacion(Resultado r, const Progreso& progreso)
{
    const auto v = FarmHandles::verificacion();
    if (!r.ok || !r.verificando || !v)
        return r;
    if (v->esperar(progreso) == VerificacionFinca::Estado::EnCurso)
        return r;
    if (const auto texto = CerrarDanada()) {
        r = Resultado{};
        r.danada = true;
        r.numero = db::err::kCorrupt;
        r.descripcion = *texto;
        return r;
    }
    terminarVerificacion(v);
    r.verificando = false;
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
