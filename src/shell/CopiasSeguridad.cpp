#include "CopiasSeguridad.h"

#include "AperturaFinca.h"
#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/ProgramSettings.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <sqlite3.h>

namespace CopiasSeguridad {

namespace {

const QString kModulo = QStringLiteral("frmPrincipal");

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
    if (std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData()) != 0)
        throw db::Error(db::err::kDiskError,
                        QStringLiteral("No se pudo escribir el archivo '%1'.").arg(QDir::toNativeSeparators(destino)));
}

// A byte copy of a closed file into `destino`, atomic, keeping the source's
// modification time.
void copiarArchivoCerrado(const QString& origen, const QString& destino)
{
    const QString temporal = temporalJunto(destino);
    QFile::remove(temporal);
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly))
        throw db::Error(db::err::kFileNotFound,
                        QStringLiteral("No se puede leer el archivo '%1'.").arg(QDir::toNativeSeparators(origen)));
    QFile salida(temporal);
    bool ok = salida.open(QIODevice::WriteOnly);
    while (ok && !entrada.atEnd()) {
        const QByteArray bloque = entrada.read(1 << 20);
        ok = !bloque.isEmpty() && salida.write(bloque) == bloque.size();
    }
    ok = ok && entrada.error() == QFile::NoError && salida.flush();
    if (ok)
        ok = salida.setFileTime(QFileInfo(origen).lastModified(), QFileDevice::FileModificationTime);
    salida.close();
    if (!ok || salida.error() != QFile::NoError) {
        QFile::remove(temporal);
        throw db::Error(db::err::kDiskError,
                        QStringLiteral("No se pudo copiar el archivo en '%1'.").arg(QDir::toNativeSeparators(destino)));
    }
    try {
        reemplazar(temporal, destino);
    } catch (...) {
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

bool SacarCopiaSeguridad(const QString& rutaFinca, QString* error)
{
    try {
        if (!QDir().mkpath(AppPaths::backupFolder()))
            throw db::Error(db::err::kDiskError, QStringLiteral("No se pudo crear la carpeta de copias '%1'.")
                                                     .arg(QDir::toNativeSeparators(AppPaths::backupFolder())));
        const QString copia = rutaCopiaAutomatica(rutaFinca);
        const QFileInfo infoCopia(copia);
        if (infoCopia.exists() && !DebeRenovarse(QFileInfo(rutaFinca).lastModified(), infoCopia.lastModified()))
            return true;
        copiarArchivoCerrado(rutaFinca, copia);
        return true;
    } catch (const db::Error& e) {
        if (error)
            *error = e.description;
        return false;
    }
}

// ---- Reminder --------------------------------------------------------------

bool EsTiempoCopia(const QString& valor, bool nulo, const QDateTime& ahora, int& dias)
{
    if (nulo) {
        dias = 0;
        return true;
    }
    const QString t = valor.trimmed();
    QDate fecha = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (!fecha.isValid())
        fecha = QDateTime::fromString(t, Qt::ISODate).date();
    if (!fecha.isValid())
        fecha = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!fecha.isValid()) {
        dias = 0;  // a value that is no date counts as no backup
        return true;
    }
    const int meses = (ahora.date().year() * 12 + ahora.date().month()) - (fecha.year() * 12 + fecha.month());
    if (meses > 1) {
        dias = int(fecha.daysTo(ahora.date()));
        return true;
    }
    return false;
}

bool EsTiempoCopia(int& dias)
{
    const auto base = FarmHandles::database();
    if (!base)
        return false;
    QString valor;
    bool nulo = true;
    const bool ok = AtraparErrores(QStringLiteral("EsTiempoCopia"), kModulo, [&] {
        auto c = base->connection();
        const QString nombre = QStringLiteral("FechaUltimaCopiaExterna");
        if (CParametrosVarios::Existe(*c, nombre)) {
            const QVariant v = CParametrosVarios::Leer(*c, nombre);
            nulo = v.isNull();
            valor = v.toString();
            return;
        }
        CParametrosVarios::Escribir(*c, nombre, QVariant());
        nulo = true;
    });
    if (!ok)
        return false;
    return EsTiempoCopia(valor, nulo, Reloj::Ahora(), dias);
}

// ---- External backup -------------------------------------------------------

void CopiarFincaAbierta(const QString& destino)
{
    const auto base = FarmHandles::database();
    if (!base || !base->isOpen())
        throw db::makeError(db::err::kInvalidObject);
    auto origen = base->connection();
    const QString temporal = temporalJunto(destino);
    QFile::remove(temporal);
    quitarLaterales(temporal);
    try {
        {
            db::OpenOptions opciones;
            opciones.journal = db::Journal::Rollback;
            auto copia = db::Connection::create(temporal, ProgramSettings::farmDatabasePassword(), opciones);
            sqlite3_backup* b = sqlite3_backup_init(copia->handle(), "main", origen->handle(), "main");
            if (!b)
                throw db::errorFromHandle(copia->handle(), sqlite3_errcode(copia->handle()), db::StatementKind::Other,
                                          destino);
            const int paso = sqlite3_backup_step(b, -1);
            const int fin = sqlite3_backup_finish(b);
            if (paso != SQLITE_DONE)
                throw db::errorFromHandle(copia->handle(), paso, db::StatementKind::Other, destino);
            if (fin != SQLITE_OK)
                throw db::errorFromHandle(copia->handle(), fin, db::StatementKind::Other, destino);
            copia->close();
        }
        {
            auto prueba = db::Connection::open(temporal, ProgramSettings::farmDatabasePassword());
            if (prueba->scalar(QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok"))
                throw db::Error(db::err::kCorrupt, QStringLiteral("La copia escrita en '%1' no se pudo verificar.")
                                                       .arg(QDir::toNativeSeparators(destino)));
            prueba->close();
        }
        quitarLaterales(temporal);
        reemplazar(temporal, destino);
    } catch (...) {
        quitarLaterales(temporal);
        QFile::remove(temporal);
        throw;
    }
}

bool RegistrarCopiaExterna()
{
    return CParametrosVarios::Instancia().GuardarParametro(QStringLiteral("FechaUltimaCopiaExterna"), hoyTexto());
}

bool SacarCopiaExterna(const QString& rutaFinca, bool automatico)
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
        destino = Dialogos::servicio().GuardarArchivo(QStringLiteral("Sacar backup"), QDir::homePath(), kFiltroFincas,
                                                      QFileInfo(rutaFinca).fileName());
        if (destino.isEmpty())
            return false;
        const QFileInfo d(destino);
        const bool mismo = destino == rutaFinca
                           || (d.exists() && d.canonicalFilePath() == QFileInfo(rutaFinca).canonicalFilePath());
        if (!mismo)
            break;
        Dialogos::MsgBox(kDestinoIgual, Dialogos::vbOKOnly | Dialogos::vbCritical);
    }

    try {
        CopiarFincaAbierta(destino);
    } catch (const db::Error& e) {
        Dialogos::MsgBox(QStringLiteral("No se pudo sacar el backup en\n%1\n\n%2")
                             .arg(QDir::toNativeSeparators(destino), e.description),
                         Dialogos::vbOKOnly | Dialogos::vbCritical);
        return false;
    }
    if (!RegistrarCopiaExterna()) {
        Dialogos::MsgBox(QStringLiteral("El backup se escribió en\n%1\npero no se pudo registrar su fecha en la granja.")
                             .arg(QDir::toNativeSeparators(destino)),
                         Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return true;
    }
    Dialogos::MsgBox(kExito, Dialogos::vbOKOnly);
    return true;
}

// ---- Restore ---------------------------------------------------------------

bool EsCopiaValida(const QString& ruta, QString* error)
{
    try {
        if (AperturaFinca::SinClave(ruta)) {
            db::OpenOptions soloLectura;
            soloLectura.access = db::Access::ReadOnly;
            auto c = db::Connection::openUnencrypted(ruta, soloLectura);
            if (!c->hasTable(QStringLiteral("ParametrosVarios")))
                throw db::Error(db::err::kUnrecognizedFormat, QStringLiteral("El archivo no es una granja de Veskarol."));
            return true;
        }
        db::OpenOptions soloLectura;
        soloLectura.access = db::Access::ReadOnly;
        auto c = db::Connection::open(ruta, ProgramSettings::farmDatabasePassword(), soloLectura);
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

bool RestaurarCopiaExterna()
{
    if (Dialogos::MsgBox(QStringLiteral("Seleccione el archivo a restaurar"), Dialogos::vbOKCancel) != Dialogos::vbOK)
        return false;
    const QString origen =
        Dialogos::servicio().AbrirArchivo(QStringLiteral("Restaurar"), QDir::homePath(), kFiltroFincas);
    if (origen.isEmpty())
        return false;
    QString porque;
    if (!EsCopiaValida(origen, &porque)) {
        Dialogos::MsgBox(QStringLiteral("No se puede restaurar\n%1\n\n%2").arg(QDir::toNativeSeparators(origen), porque),
                         Dialogos::vbOKOnly | Dialogos::vbCritical);
        return false;
    }
    const QString programa = AppPaths::programFolder();
    if (Dialogos::MsgBox(QStringLiteral("Seleccione la carpeta destino. La ruta por defecto es ")
                             + QDir::toNativeSeparators(programa),
                         Dialogos::vbOKCancel) != Dialogos::vbOK)
        return false;
    const QString destino = Dialogos::servicio().GuardarArchivo(QStringLiteral("Restaurar"), programa, kFiltroFincas,
                                                                QFileInfo(origen).fileName());
    if (destino.isEmpty())
        return false;
    const QFileInfo d(destino);
    if (FarmHandles::isFarmOpen() && d.exists()
        && d.canonicalFilePath() == QFileInfo(FarmHandles::database()->Name()).canonicalFilePath()) {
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
    try {
        copiarArchivoCerrado(origen, destino);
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
