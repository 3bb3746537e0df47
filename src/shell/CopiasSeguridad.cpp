#include "CopiasSeguridad.h"

#include "AperturaFinca.h"
#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/CatalogoAjustes.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/VerificacionFinca.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <functional>


namespace CopiasSeguridad {

namespace {

const QString kModulo = QStringLiteral("frmPrincipal");

std::function<void(const QString&)>& gancho()
{
    static std::function<void(const QString&)> g;
    return g;
}

void paso(const QString& nombre)
{
    if (gancho())
        gancho()(nombre);
}

QString temporalJunto(const QString& destino)
{
    return destino + QStringLiteral(".copiando");
}

void quitarLaterales(const QString& ruta)
{
    QFile::remove(ruta + QStringLiteral("-wal"));
    QFile::remove(ruta + QStringLiteral("-shm"));
    QFile::remove(ruta + QStringLiteral("-journal"));
}

// Puts a finished copy in place of `destino` in one step.
void reemplazar(const QString& temporal, const QString& destino)
{
    // A log left beside the old file must not be replayed onto the new one.
    quitarLaterales(destino);
    // Synced before and after the rename: a power cut leaves the old file or the whole copy.
    if (!db::renameDurably(temporal, destino))
        throw db::Error(db::err::kDiskError,
                        QStringLiteral("No se pudo escribir el archivo '%1'.").arg(QDir::toNativeSeparators(destino)));
}

// A byte copy of a closed file into `destino`, atomic, keeping the source's
// modification time.
void copiarArchivoCerrado(const QString& origen, const QString& destino, const Progreso& progreso = {})
{
    const QString temporal = temporalJunto(destino);
    QFile::remove(temporal);
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly))
        throw db::Error(db::err::kFileNotFound,
                        QStringLiteral("No se puede leer el archivo '%1'.").arg(QDir::toNativeSeparators(origen)));
    QFile salida(temporal);
    bool ok = db::createPrivateFile(temporal) && salida.open(QIODevice::WriteOnly);
    bool cancelado = false;
    const qint64 total = std::max<qint64>(entrada.size(), 1);
    while (ok && !entrada.atEnd()) {
        const QByteArray bloque = entrada.read(1 << 20);
        ok = !bloque.isEmpty() && salida.write(bloque) == bloque.size();
        if (ok && progreso && !progreso(QStringLiteral("Copiando el archivo"), int(95 * entrada.pos() / total))) {
            cancelado = true;
            ok = false;
        }
    }
    if (cancelado) {
        salida.close();
        QFile::remove(temporal);
        throw db::Error(db::err::kCancelled, QStringLiteral("Se canceló la copia; no se escribió nada."));
    }
    ok = ok && entrada.error() == QFile::NoError && salida.flush();
    if (ok)
        ok = salida.setFileTime(QFileInfo(origen).lastModified(), QFileDevice::FileModificationTime);
    salida.close();
    ok = ok && db::makePrivate(temporal, origen);
    if (!ok || salida.error() != QFile::NoError) {
        salida.close();
        QFile::remove(temporal);
        // Its disk, when it had no room left for the file.
        if (db::noRoomFor(destino, entrada.size()))
            throw db::Error(db::err::kDiskError,
                            db::noRoomText(QStringLiteral("la copia"), destino,
                                           QStringLiteral("no se copió nada y lo que había allí sigue como estaba.")));
        throw db::Error(db::err::kDiskError,
                        QStringLiteral("No se pudo copiar el archivo en '%1'.").arg(QDir::toNativeSeparators(destino)));
    }
    try {
        reemplazar(temporal, destino);
    } catch (...) {
        QFile::remove(temporal);
        throw;
    }
    if (progreso)
        progreso(QStringLiteral("Listo"), 100);
}

bool esFinca(db::Connection& c)
{
    return c.hasTable(QStringLiteral("ParametrosVarios")) && c.hasTable(QStringLiteral("Animales"));
}

// Whether the farm reads back whole; a page it cannot read counts as damage.
bool estaSana(db::Connection& c)
{
    try {
        return c.scalar(QStringLiteral("PRAGMA quick_check")).toString() == QLatin1String("ok");
    } catch (const db::Error&) {
        return false;
    }
}

db::Error danadaAlCopiar(const QString& rutaFinca)
{
    return db::Error(db::err::kCorrupt,
                     QStringLiteral("La granja '%1' está dañada: una parte de ella no se puede leer, así que no se "
                                    "pudo copiar.")
                         .arg(QDir::toNativeSeparators(rutaFinca)));
}

// Copies the farm open on `origen` into `destino` through the engine's online
// backup, which reads through the farm's log and holds one consistent state
// even while the program writes. The copy is written under a temporary name,
// must open with the key, pass quick_check and hold the farm tables, and only
// then takes the destination's name; on any failure the destination is left
// as it was. `fecha` (when valid) becomes the copy's modification time.
void copiarConexion(const std::shared_ptr<db::Connection>& origen, const QString& destino, const Progreso& progreso,
                    const QDateTime& fecha = {})
{
    const QString temporal = temporalJunto(destino);
    const QString rutaFinca = origen->path();
    auto avisar = [&](const QString& paso, int porcentaje) {
        if (progreso && !progreso(paso, porcentaje))
            throw db::Error(db::err::kCancelled, QStringLiteral("Se canceló la copia; no se escribió nada."));
    };
    QFile::remove(temporal);
    quitarLaterales(temporal);
    // A farm whose check has not passed gives no copy: it could replace the
    // last good one.
    if (const auto v = FarmHandles::verificacion(); v && origen == FarmHandles::openFarmConnection()) {
        switch (v->esperar(progreso)) {
        case VerificacionFinca::Estado::EnCurso:
            throw db::Error(db::err::kCancelled, QStringLiteral("Se canceló la copia; no se escribió nada."));
        case VerificacionFinca::Estado::Danada:
            throw db::Error(db::err::kCorrupt, AperturaFinca::TextoDanada(rutaFinca));
        default:
            break;
        }
    }
    try {
        avisar(QStringLiteral("Copiando la granja"), 0);
        {
            db::OpenOptions opciones;
            opciones.journal = db::Journal::Rollback;
            opciones.pageSize = origen->pageSize();  // the engine copies pages as they are
            auto copia = db::Connection::create(temporal, FarmHandles::farmKey(), opciones);
            try {
                origen->copyTo(*copia, [&](int hecho, int total) {
                    return !progreso
                           || progreso(QStringLiteral("Copiando la granja"), 5 + 75 * hecho / std::max(total, 1));
                });
            } catch (const db::Error& e) {
                if (e.number == db::err::kCancelled)
                    throw db::Error(db::err::kCancelled, QStringLiteral("Se canceló la copia; no se escribió nada."));
                // The copy's disk, not the farm, when it has no room left for it.
                if (e.number == db::err::kDiskError && db::noRoomFor(temporal, QFileInfo(rutaFinca).size()))
                    throw db::Error(db::err::kDiskError,
                                    db::noRoomText(QStringLiteral("la copia"), destino,
                                                   QStringLiteral("la copia no se hizo y la granja '%1' sigue como estaba.")
                                                       .arg(QDir::toNativeSeparators(rutaFinca))),
                                    e.sqliteCode);
                // The failure is the farm's when it is read, so name the farm.
                if (e.number != db::err::kDiskError && !estaSana(*origen))
                    throw danadaAlCopiar(rutaFinca);
                throw db::Error(e.number,
                                QStringLiteral("No se pudo copiar la granja '%1': %2")
                                    .arg(QDir::toNativeSeparators(rutaFinca), e.description),
                                e.sqliteCode);
            }
            copia->close();
        }
        avisar(QStringLiteral("Verificando la copia"), 80);
        {
            db::OpenOptions lectura;
            lectura.access = db::Access::ReadOnly;
            lectura.pageSize = origen->pageSize();
            auto prueba = db::Connection::open(temporal, FarmHandles::farmKey(), lectura);
            QString estado;
            try {
                estado = prueba->scalar(QStringLiteral("PRAGMA quick_check")).toString();
            } catch (const db::Error& e) {
                estado = e.description;
            }
            if (estado != QLatin1String("ok") || !esFinca(*prueba))
                throw db::Error(db::err::kCorrupt,
                                QStringLiteral("La granja '%1' no pasó la verificación: su copia en '%2' salió dañada "
                                               "y no se usó.")
                                    .arg(QDir::toNativeSeparators(rutaFinca), QDir::toNativeSeparators(destino)));
            prueba->close();
        }
        avisar(QStringLiteral("Guardando la copia"), 95);
        quitarLaterales(temporal);
        if (fecha.isValid()) {  // dated while still writable: the mode may take writing away
            QFile f(temporal);
            if (!f.open(QIODevice::ReadWrite) || !f.setFileTime(fecha, QFileDevice::FileModificationTime))
                throw db::Error(db::err::kDiskError, QStringLiteral("No se pudo fechar la copia '%1'.")
                                                         .arg(QDir::toNativeSeparators(destino)));
        }
        if (!db::makePrivate(temporal, rutaFinca))
            throw db::Error(db::err::kDiskError, QStringLiteral("No se pudieron fijar los permisos de la copia '%1'.")
                                                     .arg(QDir::toNativeSeparators(destino)));
        reemplazar(temporal, destino);
        if (progreso)
            progreso(QStringLiteral("Listo"), 100);
    } catch (...) {
        quitarLaterales(temporal);
        QFile::remove(temporal);
        throw;
    }
}

QString hoyTexto()
{
    return Reloj::Hoy().toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

// ---- Automatic copy --------------------------------------------------------

QString rutaCopiaAutomatica(const QString& rutaFinca)
{
    return AppPaths::backupFolder() + u'/' + QFileInfo(rutaFinca).fileName();
}

bool DebeRenovarse(const QDateTime& modificadoFinca, const QDateTime& modificadoCopia)
{
    return modificadoCopia.secsTo(modificadoFinca) > 7LL * 24 * 3600;
}

bool SacarCopiaSeguridad(const QString& rutaFinca, QString* error, const Progreso& progreso, long* numero)
{
    try {
        if (!db::makePrivateFolder(AppPaths::backupFolder(), true))
            throw db::Error(db::err::kDiskError, QStringLiteral("No se pudo crear la carpeta de copias '%1'.")
                                                     .arg(QDir::toNativeSeparators(AppPaths::backupFolder())));
        const QString copia = rutaCopiaAutomatica(rutaFinca);
        const QFileInfo infoCopia(copia);
        const QDateTime modificada = QFileInfo(rutaFinca).lastModified();
        if (infoCopia.exists() && !DebeRenovarse(modificada, infoCopia.lastModified()))
            return true;
        std::shared_ptr<db::Connection> origen;
        if (auto abierta = FarmHandles::openFarmConnection();
            abierta && QFileInfo(abierta->path()).canonicalFilePath() == QFileInfo(rutaFinca).canonicalFilePath())
            origen = std::move(abierta);
        if (!origen) {
            // A farm that is not open is read without writing into it or
            // beside it; a file that is no keyed farm gets no copy.
            db::OpenOptions lectura;
            lectura.lookOnly = true;
            origen = db::Connection::open(rutaFinca, FarmHandles::farmKey(), lectura);
            if (!esFinca(*origen))
                throw db::Error(db::err::kUnrecognizedFormat, QStringLiteral("El archivo '%1' no es una granja de Veskarol.")
                                                                  .arg(QDir::toNativeSeparators(rutaFinca)));
        }
        // A view without the rows its log holds is older than the farm: the
        // copy it would give is not the farm's, so the last one stays.
        if (origen->logUnread())
            return true;
        copiarConexion(origen, copia, progreso, modificada);
        return true;
    } catch (const db::Error& e) {
        if (error)
            *error = e.description;
        if (numero)
            *numero = e.number;
        return false;
    }
}

QString OfertaCopia(const QString& rutaFinca, bool sana)
{
    const auto fecha = FechaCopiaAutomatica(rutaFinca);
    if (sana && fecha)
        return QStringLiteral("Su copia automática del %1 está sana: abra la granja de nuevo y responda «Sí» para "
                              "restaurarla.")
            .arg(fecha->toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    return QStringLiteral("No hay una copia automática sana de esta granja: restaure un backup con «Copia de "
                          "Seguridad» > «Restaurar».");
}

void setGanchoPrueba(std::function<void(const QString&)> g)
{
    gancho() = std::move(g);
}

std::optional<QDateTime> FechaCopiaAutomatica(const QString& rutaFinca)
{
    const QFileInfo copia(rutaCopiaAutomatica(rutaFinca));
    if (!copia.isFile())
        return std::nullopt;
    return copia.lastModified();
}

QString PreguntaRestaurar(const QString& rutaFinca, const QDateTime& fechaCopia)
{
    return QStringLiteral("La granja %1 está dañada.\n\n¿Restaurar la copia del %2?\n\n"
                          "El archivo dañado se conserva junto a la granja con otro nombre.")
        .arg(QDir::toNativeSeparators(rutaFinca), fechaCopia.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

namespace {

const QString kRestaurando = QStringLiteral(".restaurando");
const QString kApartada = QStringLiteral(".dañada-");

void renombrarLaterales(const QString& de, const QString& a)
{
    for (const QString& lateral : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (!QFileInfo::exists(de + lateral))
            continue;
        // The damaged file keeps its own log; a log never goes over another.
        if (QFileInfo::exists(a + lateral) || !QFile::rename(de + lateral, a + lateral))
            QFile::remove(de + lateral);
    }
}

// The damaged farm set aside keeps the farm's records: the user's alone.
void apartadaPrivada(const QString& aparte)
{
    db::makePrivate(aparte, aparte);
    for (const QString& lateral : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(aparte + lateral))
            db::makePrivate(aparte + lateral, aparte + lateral);
}

// The copy takes the farm's name; the farm's old log must not be replayed onto it.
void ponerEnLugar(const QString& entrante, const QString& rutaFinca, const QString& aparte)
{
    renombrarLaterales(rutaFinca, aparte);
    // Its folder synced after: the farm set aside and the copy in its place stay so.
    if (!db::renameDurably(entrante, rutaFinca))
        throw db::Error(db::err::kDiskError, QStringLiteral("No se pudo poner la copia en lugar de '%1'.")
                                                 .arg(QDir::toNativeSeparators(rutaFinca)));
}

}  // namespace

bool RestaurarCopiaAutomatica(const QString& rutaFinca, QString* error, QString* apartada)
{
    try {
        const QString copia = rutaCopiaAutomatica(rutaFinca);
        QString porque;
        if (!EsCopiaValida(copia, &porque))
            throw db::Error(db::err::kCorrupt, porque);
        // The copy comes in beside the farm first; the damaged file is put
        // aside, never deleted. A stop between the two renames is finished
        // by the next opening (TerminarRestauracion).
        const QString entrante = rutaFinca + kRestaurando;
        copiarArchivoCerrado(copia, entrante);
        const QString aparte = rutaFinca + kApartada + Reloj::Ahora().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        paso(QStringLiteral("apartar"));
        apartadaPrivada(rutaFinca);  // set aside, it keeps the farm's records
        if (std::rename(QFile::encodeName(rutaFinca).constData(), QFile::encodeName(aparte).constData()) != 0) {
            QFile::remove(entrante);
            throw db::Error(db::err::kDiskError, QStringLiteral("No se pudo apartar el archivo dañado '%1'.")
                                                     .arg(QDir::toNativeSeparators(rutaFinca)));
        }
        paso(QStringLiteral("reemplazar"));
        try {
            ponerEnLugar(entrante, rutaFinca, aparte);
        } catch (...) {
            std::rename(QFile::encodeName(aparte).constData(), QFile::encodeName(rutaFinca).constData());
            QFile::remove(entrante);
            throw;
        }
        paso(QStringLiteral("hecho"));
        if (apartada)
            *apartada = aparte;
        return true;
    } catch (const db::Error& e) {
        if (error)
            *error = e.description;
        return false;
    }
}

void QuitarCopiasAMedias(const QString& rutaFinca)
{
    for (const QString& destino : {rutaFinca, rutaFinca + kRestaurando, rutaCopiaAutomatica(rutaFinca)}) {
        const QString temporal = temporalJunto(destino);
        quitarLaterales(temporal);
        QFile::remove(temporal);
    }
}

std::optional<QString> TerminarRestauracion(const QString& rutaFinca)
{
    const QString entrante = rutaFinca + kRestaurando;
    if (QFileInfo::exists(rutaFinca)) {
        // Stopped before the farm was set aside: the copy never replaced it.
        if (QFileInfo::exists(entrante))
            QFile::remove(entrante);
        return std::nullopt;
    }
    if (!QFileInfo(entrante).isFile())
        return std::nullopt;
    const QFileInfo info(rutaFinca);
    QStringList apartadas;
    for (const QString& nombre : QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (nombre.startsWith(info.fileName() + kApartada) && !nombre.endsWith(QLatin1String("-wal"))
            && !nombre.endsWith(QLatin1String("-shm")))
            apartadas << nombre;
    if (apartadas.isEmpty())
        return std::nullopt;
    // The farm went aside last under the newest name.
    const QString aparte = info.absoluteDir().filePath(apartadas.last());
    QString porque;
    if (!EsCopiaValida(entrante, &porque))
        throw db::Error(db::err::kCorrupt,
                        QStringLiteral("La restauración de la copia de '%1' quedó a medias y la copia traída no está "
                                       "sana: %2 La granja dañada sigue en '%3'.")
                            .arg(QDir::toNativeSeparators(rutaFinca), porque, QDir::toNativeSeparators(aparte)));
    ponerEnLugar(entrante, rutaFinca, aparte);
    apartadaPrivada(aparte);
    return aparte;
}

// ---- Reminder --------------------------------------------------------------

namespace {
int mesesEntre(const QDate& desde, const QDate& hasta)
{
    return (hasta.year() * 12 + hasta.month()) - (desde.year() * 12 + desde.month());
}
}  // namespace

bool EsTiempoCopia(const QString& valor, bool nulo, const QDateTime& ahora, int& dias)
{
    QDate fecha;
    if (!nulo) {
        const QString t = valor.trimmed();
        fecha = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        if (!fecha.isValid())
            fecha = QDateTime::fromString(t, Qt::ISODate).date();
        if (!fecha.isValid())
            fecha = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    }
    if (!fecha.isValid()) {
        // No backup yet, or a value that is no date: due at every opening.
        dias = 0;
        return true;
    }
    if (mesesEntre(fecha, ahora.date()) > 1) {
        dias = int(fecha.daysTo(ahora.date()));
        return true;
    }
    return false;
}

bool EsTiempoCopia(int& dias)
{
    if (!FarmHandles::isFarmOpen())
        return false;
    QString valor;
    bool nulo = true;
    const bool ok = AtraparErrores(QStringLiteral("EsTiempoCopia"), kModulo, [&] {
        auto c = FarmHandles::farmConnection();
        const ajustes::Ajuste& copia = ajustes::finca::FechaUltimaCopiaExterna;
        if (CParametrosVarios::Existe(*c, copia)) {
            // A value that is no date counts as no backup, as none does.
            const auto fecha = CParametrosVarios::FechaUltimaCopiaExterna(*c);
            nulo = !fecha;
            valor = fecha ? fecha->toString(Qt::ISODate) : QString();
            return;
        }
        // A farm seen for the first time gets the row with no date (once
        // its check passed, on a farm still being checked) and is asked.
        FarmHandles::trasVerificar(*c, QStringLiteral("EsTiempoCopia"), kModulo,
                                   [c] { CParametrosVarios::Escribir(*c, ajustes::finca::FechaUltimaCopiaExterna, QVariant()); });
    });
    if (!ok)
        return false;
    return EsTiempoCopia(valor, nulo, Reloj::Ahora(), dias);
}

// ---- External backup -------------------------------------------------------

void CopiarFincaAbierta(const QString& destino, const Progreso& progreso)
{
    auto c = FarmHandles::openFarmConnection();
    if (!c)
        throw db::makeError(db::err::kInvalidObject);
    copiarConexion(c, destino, progreso);
}

void RegistrarCopiaExterna()
{
    auto c = FarmHandles::openFarmConnection();
    if (!c)
        throw db::makeError(db::err::kInvalidObject);
    const ajustes::Ajuste& copia = ajustes::finca::FechaUltimaCopiaExterna;
    if (CParametrosVarios::Existe(*c, copia))
        CParametrosVarios::Escribir(*c, copia, hoyTexto());
}

bool SacarCopiaExterna(const QString& rutaFinca, bool automatico, const Progreso& progreso)
{
    if (automatico) {
        int dias = 0;
        if (!EsTiempoCopia(dias))
            return false;
        const QString pregunta =
            (dias != 0 ? QStringLiteral("Han pasado %1 días desde el último backup. Desea sacar backup en este momento? ")
                             .arg(dias)
                       : QStringLiteral("Es tiempo de sacar backup de su base de datos. Desea hacerlo en este momento? "))
            + QStringLiteral("(") + kRecomendacion + QStringLiteral(")");
        if (Dialogos::MsgBox(pregunta, Dialogos::vbYesNo | Dialogos::vbInformation) != Dialogos::vbYes)
            return false;
    } else {
        Dialogos::MsgBox(kRecomendacion, Dialogos::vbOKOnly | Dialogos::vbInformation);
    }

    QString destino;
    for (;;) {
        // A backup replaces a file of that name without a question.
        // No title of the command's own: the dialog shows its standard one.
        destino = Dialogos::servicio().GuardarArchivo(QString(), QDir::homePath(), kFiltroFincas,
                                                      QFileInfo(rutaFinca).fileName(), Dialogos::kNombreComoSeEscribe);
        if (destino.isEmpty())
            return false;
        const QFileInfo d(destino);
        const bool mismo = destino == rutaFinca
                           || (d.exists() && d.canonicalFilePath() == QFileInfo(rutaFinca).canonicalFilePath());
        if (!mismo)
            break;
        Dialogos::MsgBox(kDestinoIgual, Dialogos::vbOKOnly | Dialogos::vbCritical);
    }

    // A failed copy is the handler's: retry copies again; a copy not made
    // is neither recorded nor announced, whatever else it answers.
    if (!AtraparErrores(QStringLiteral("SacarCopiaExterna"), QStringLiteral("frmPrincipal"),
                        [&] { CopiarFincaAbierta(destino, progreso); }))
        return false;
    // The copy is made: a date that cannot be recorded is the handler's too;
    // going on still says the backup was made, leaving ends here.
    if (!AtraparErrores(QStringLiteral("SacarCopiaExterna"), QStringLiteral("frmPrincipal"), [] { RegistrarCopiaExterna(); })
             .siguio())
        return true;
    Dialogos::MsgBox(kExito, Dialogos::vbOKOnly);
    return true;
}

// ---- Restore ---------------------------------------------------------------

bool EsCopiaValida(const QString& ruta, QString* error)
{
    try {
        if (AperturaFinca::SinClave(ruta)) {
            db::OpenOptions soloLectura;
            soloLectura.lookOnly = true;
            auto c = db::Connection::openUnencrypted(ruta, soloLectura);
            if (!c->hasTable(QStringLiteral("ParametrosVarios")))
                throw db::Error(db::err::kUnrecognizedFormat, QStringLiteral("El archivo no es una granja de Veskarol."));
            return true;
        }
        db::OpenOptions soloLectura;
        soloLectura.lookOnly = true;
        auto c = db::Connection::open(ruta, FarmHandles::farmKey(), soloLectura);
        if (c->scalar(QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok")
            || !c->hasTable(QStringLiteral("ParametrosVarios")))
            throw db::Error(db::err::kCorrupt, QStringLiteral("El archivo está dañado o no es una granja de Veskarol."));
        return true;
    } catch (const db::Error& e) {
        if (error)
            *error = e.number == db::err::kBadPassword
                         ? QStringLiteral("El archivo no se abre con la clave de las granjas de Veskarol: no es una "
                                          "copia de una granja.")
                         : e.description;
        return false;
    }
}

bool RestaurarCopiaExterna(const Progreso& progreso)
{
    if (Dialogos::MsgBox(QStringLiteral("Seleccione el archivo a restaurar"), Dialogos::vbOKCancel) != Dialogos::vbOK)
        return false;
    // Any name is taken as typed: a backup that is not there fails in the
    // copy, which says so.
    const QString origen =
        Dialogos::servicio().AbrirArchivoNuevo(QString(), QDir::homePath(), kFiltroFincas);
    // The chosen file is copied as it is: the restore opens nothing.
    if (origen.isEmpty())
        return false;
    const QString programa = AppPaths::programFolder();
    if (Dialogos::MsgBox(QStringLiteral("Seleccione la carpeta destino. La ruta por defecto es ")
                             + QDir::toNativeSeparators(programa),
                         Dialogos::vbOKCancel) != Dialogos::vbOK)
        return false;
    // The restore asks its own question about a file that exists.
    const QString destino = Dialogos::servicio().GuardarArchivo(QString(), programa, kFiltroFincas,
                                                                QFileInfo(origen).fileName(),
                                                                Dialogos::kNombreComoSeEscribe);
    if (destino.isEmpty())
        return false;
    const QFileInfo d(destino);
    const auto abierta = FarmHandles::openFarmConnection();
    if (abierta && d.exists() && d.canonicalFilePath() == QFileInfo(abierta->path()).canonicalFilePath()) {
        Dialogos::MsgBox(QStringLiteral("No se puede restaurar sobre la granja abierta. Ciérrela primero."),
                         Dialogos::vbOKOnly | Dialogos::vbCritical);
        return false;
    }
    if (d.exists() && d.canonicalFilePath() == QFileInfo(origen).canonicalFilePath()) {
        Dialogos::MsgBox(kDestinoIgual, Dialogos::vbOKOnly | Dialogos::vbCritical);
        return false;
    }
    if (d.exists()
        && Dialogos::MsgBox(QStringLiteral("El archivo destino ya existe. Desea sobreescribirlo?"), Dialogos::vbYesNo)
               != Dialogos::vbYes)
        return false;
    // A failed copy is the handler's: retry copies again; a copy not made
    // is never announced as restored, whatever else it answers. A full or
    // failing disk of the copy and a stop asked for keep their own words
    // (the handler's box with no farm open would not say why).
    Trampa trampa;
    trampa.antes = [](const db::Error& e) {
        if (e.number == db::err::kDiskError || e.number == db::err::kCancelled)
            throw;
    };
    try {
        if (!AtraparErrores(QStringLiteral("RestaurarCopiaExterna"), QStringLiteral("frmPrincipal"),
                            [&] { copiarArchivoCerrado(origen, destino, progreso); }, trampa))
            return false;
    } catch (const db::Error& e) {
        Dialogos::MsgBox(QStringLiteral("No se pudo restaurar la base de datos en\n%1\n\n%2")
                             .arg(QDir::toNativeSeparators(destino), e.description),
                         Dialogos::vbOKOnly | Dialogos::vbCritical);
        return false;
    }
    Dialogos::MsgBox(QStringLiteral("La base de datos se ha restaurado con éxito."), Dialogos::vbOKOnly);
    return true;
}

}  // namespace CopiasSeguridad
