#include "TableroGuardado.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace TableroGuardado {

namespace {

const QFileDevice::Permissions kPrivado = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions kCarpetaPrivada = kPrivado | QFileDevice::ExeOwner;

QString base(const QString& nombreArchivo)
{
    QString b = nombreArchivo;
    b.remove(QRegularExpression(u"\\.html$"_s, QRegularExpression::CaseInsensitiveOption));
    b.remove(QRegularExpression(u"\\.htm$"_s, QRegularExpression::CaseInsensitiveOption));
    return b;
}

void privado(const QString& carpeta)
{
    QFile::setPermissions(carpeta, kCarpetaPrivada);
    QDirIterator it(carpeta, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile::setPermissions(p, it.fileInfo().isDir() ? kCarpetaPrivada : kPrivado);
    }
}

}  // namespace

QString NombreNuevo(const QString& nombreFinca, const QDateTime& momento)
{
    return nombreFinca.trimmed() + u"_"_s + momento.toString(u"yyyyMMdd_HHmmss"_s);
}

QString MensajeFallo()
{
    return u"Hubo un problema guardando el archivo. Recuerde que debe guardarlo con la opción \"Página web, completa "
           "(*.htm; *.html)\", dentro de la carpeta DashBoard de su carpeta de Veskarol"_s;
}

QString Renombrar(const QString& carpeta, const QString& guardada, const QString& nombreFinca, const QDateTime& momento,
                  const QString& script)
{
    const QFileInfo pagina(guardada);
    const QString viejo = base(pagina.fileName());
    const QString carpetaVieja = pagina.absoluteDir().filePath(viejo + u"_files"_s);
    const QString nuevo = NombreNuevo(nombreFinca, momento);
    const QString destino = QDir(carpeta).filePath(nuevo + u".htm"_s);
    const QString carpetaNueva = QDir(carpeta).filePath(nuevo + u"_files"_s);
    const auto fallar = [&] {
        QFile::remove(guardada);
        QFile::remove(destino);
        QDir(carpetaVieja).removeRecursively();
        QDir(carpetaNueva).removeRecursively();
        return QString();
    };
    if (!pagina.isFile() || !QFileInfo(carpetaVieja).isDir() || !QDir().mkpath(carpeta))
        return fallar();
    // A page of the same second is replaced, not doubled.
    if (QFileInfo(destino).absoluteFilePath() != pagina.absoluteFilePath())
        QFile::remove(destino);
    if (QFileInfo(carpetaNueva).absoluteFilePath() != QFileInfo(carpetaVieja).absoluteFilePath())
        QDir(carpetaNueva).removeRecursively();
    if (!QFile::rename(guardada, destino) || !QDir().rename(carpetaVieja, carpetaNueva))
        return fallar();

    QFile f(destino);
    if (!f.open(QIODevice::ReadOnly))
        return fallar();
    QString pagTexto = QString::fromUtf8(f.readAll());
    f.close();
    // The references as the browser wrote them: the name itself and with
    // %20 for blanks, in one pass so a new name holding the old is left alone.
    QString con20 = viejo;
    con20.replace(u' ', u"%20"_s);
    pagTexto.replace(QRegularExpression(QRegularExpression::escape(con20) + u"|"_s + QRegularExpression::escape(viejo)),
                     nuevo);
    const QByteArray texto = pagTexto.toUtf8();
    QSaveFile escrito(destino);
    if (!escrito.open(QIODevice::WriteOnly) || escrito.write(texto) != texto.size() || !escrito.commit())
        return fallar();
    if (!script.isEmpty() && QFileInfo(script).isFile()) {
        const QString copia = QDir(carpetaNueva).filePath(QFileInfo(script).fileName());
        QFile::remove(copia);
        QFile::copy(script, copia);
    }
    QFile::setPermissions(destino, kPrivado);
    privado(carpetaNueva);
    return destino;
}

}  // namespace TableroGuardado
