/*
 * Files a browser-saved page and its assets folder under a new name, then rewrites the page so its
 * links follow. Renombrar first checks what was saved and clears the destination names. After that
 * it runs each file operation as a step through one shared lambda, which records whether every
 * step succeeded and whether the rest must be skipped. The permissions are tightened last, and
 * only a complete run returns a path.
 */
#include "TableroGuardado.h"

#include "core/AtraparErrores.h"
#include "core/basFunciones.h"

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
// A folder needs the execute bit as well, or its owner could not open the files inside it.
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
    // The iterator yields what lies inside the folder, not the folder itself, so the folder is set
    // separately.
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
    // In the format MM is the month and mm the minutes, so the case matters. Seconds are the
    // finest part: two saves within one second get the same name.
    return basFunciones::Trim(nombreFinca) + u"_"_s + momento.toString(u"yyyyMMdd_HHmmss"_s);
}

QString MensajeFallo()
{
    return u"Hubo un problema guardando el archivo. Recuerde que debe guardarlo con la opción \"Página web, completa "
           "(*.htm; *.html)\", dentro de la carpeta DashBoard de su carpeta de Veskarol"_s;
}

QString Renombrar(const QString& carpeta, const QString& guardada, const QString& nombreFinca, const QDateTime& momento,
                  const QString& script, bool* alManejador)
{
    const QFileInfo pagina(guardada);
    const QString viejo = base(pagina.fileName());
    const QString carpetaVieja = pagina.absoluteDir().filePath(viejo + u"_files"_s);
    const QString nuevo = NombreNuevo(nombreFinca, momento);
    const QString destino = QDir(carpeta).filePath(nuevo + u".htm"_s);
    const QString carpetaNueva = QDir(carpeta).filePath(nuevo + u"_files"_s);
    // Cleared before the checks, so an early return reports false too.
    if (alManejador)
        *alManejador = false;
    // Serves only the refusals before the first move: it removes both the saved names and the
    // destination names, and gives the empty path.
    const auto fallar = [&] {
        QFile::remove(guardada);
        QFile::remove(destino);
        QDir(carpetaVieja).removeRecursively();
        QDir(carpetaNueva).removeRecursively();
        return QString();
    };
    // mkpath comes last, so the folder is not created for a page that cannot be used; it also
    // succeeds when the folder already exists.
    if (!pagina.isFile() || !QFileInfo(carpetaVieja).isDir() || !QDir().mkpath(carpeta))
        return fallar();
    // A page of the same second is replaced, not doubled.
    if (QFileInfo(destino).absoluteFilePath() != pagina.absoluteFilePath())
        QFile::remove(destino);
    // The paths are compared first because a folder already standing at its final name would
    // otherwise be deleted here.
    if (QFileInfo(carpetaNueva).absoluteFilePath() != QFileInfo(carpetaVieja).absoluteFilePath())
        QDir(carpetaNueva).removeRecursively();
    // Past this point a refused step goes to the central handler: retry runs
    // it again, go on passes to the next, leave ends with what is there.
    bool todos = true, salir = false;
    const auto paso = [&](auto&& accion) {
        if (salir)
            return false;
        const ResultadoPaso r =
            AtraparErrores(u"IFileBehaviour_Guardar"_s, u"CWebBrowserBehaviour"_s, accion, Trampa(1));
        if (r.fin != FinPaso::Hecho) {
            todos = false;
            if (alManejador)
                *alManejador = true;
        }
        salir = r.fin == FinPaso::Salida;
        return r.fin == FinPaso::Hecho;
    };
    // A refused file step is error 75 in the run-time's own words.
    const auto rehusado = [] {
        return db::Error(ControlErrores::Err::ErrorAccesoRuta, QStringLiteral("Error de acceso a la ruta o el archivo"));
    };
    paso([&] {
        if (QFileInfo(destino).absoluteFilePath() != pagina.absoluteFilePath() && !QFile::rename(guardada, destino))
            throw rehusado();
    });
    paso([&] {
        if (QFileInfo(carpetaNueva).absoluteFilePath() != QFileInfo(carpetaVieja).absoluteFilePath()
            && !QDir().rename(carpetaVieja, carpetaNueva))
            throw rehusado();
    });
    QString pagTexto;
    const bool leida = paso([&] {
        QFile f(destino);
        if (!f.open(QIODevice::ReadOnly))
            throw rehusado();
        pagTexto = QString::fromUtf8(f.readAll());
    });
    // A page that could not be read is not written back: that would empty it.
    if (leida)
        paso([&] {
            // The references as the browser wrote them: the name itself and
            // with %20 for blanks, in one pass so a new name holding the old
            // is left alone.
            QString con20 = viejo;
            con20.replace(u' ', u"%20"_s);
            // Works on a copy, so a retry starts again from the text as read.
            QString t = pagTexto;
            // For the old name "Mi Tablero" the pattern is "Mi%20Tablero|Mi Tablero", with both
            // halves escaped so that dots or parentheses in a name match literally.
            t.replace(QRegularExpression(QRegularExpression::escape(con20) + u"|"_s + QRegularExpression::escape(viejo)),
                      nuevo);
            const QByteArray texto = (t + u"\n"_s).toUtf8();
            // QSaveFile replaces the page only at commit, so a failed write leaves the earlier
            // content in place.
            QSaveFile escrito(destino);
            if (!escrito.open(QIODevice::WriteOnly) || escrito.write(texto) != texto.size() || !escrito.commit())
                throw rehusado();
        });
    if (!script.isEmpty() && QFileInfo(script).isFile())
        paso([&] {
            const QString copia = QDir(carpetaNueva).filePath(QFileInfo(script).fileName());
            // QFile::copy does not overwrite, so a file of that name must go first.
            QFile::remove(copia);
            if (!QFile::copy(script, copia))
                throw rehusado();
        });
    if (!todos)
        return QString();
    QFile::setPermissions(destino, kPrivado);
    privado(carpetaNueva);
    return destino;
}

}  // namespace TableroGuardado
