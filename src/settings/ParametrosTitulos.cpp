/*
 * Keeps the report header settings, copies the logo picture and runs the two synchronisation
 * resets. Cargar reads the three header settings, the Guardar methods each replace one of them,
 * and RutaImagen turns the stored image text into a file path. CopiarLogo only brings the file in
 * and returns its path; storing that path is a separate call to GuardarImagen. The resets share
 * one pattern: a question, the work in a transaction under the error handler, and a closing
 * message only on success.
 */
#include "settings/ParametrosTitulos.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/CatalogoAjustes.h"
#include "core/CDatosCentralizacion.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/FileMode.h"
#include "core/db/SqlFunctions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

const QString ParametrosTitulos::kImagenPredeterminada = QStringLiteral("res\\logo-vesk-reporte.jpg");

namespace {

// The engine's number for a folder that is not there.
constexpr long kRutaNoEncontrada = 76;

// Digest of the file's content, read from the open device, so two pictures can be compared
// whatever their names are.
QByteArray huella(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

}  // namespace

ParametrosTitulos::Estado ParametrosTitulos::Cargar()
{
    auto c = basFunciones::ConexionFinca();
    Estado e;
    // Existence is asked apart from the text so that a missing row leaves the QVariant null, while
    // a row holding an empty text gives a non-null value.
    if (CParametrosVarios::Existe(*c, ajustes::finca::Imagen))
        e.imagen = CParametrosVarios::Texto(*c, ajustes::finca::Imagen);
    if (CParametrosVarios::Existe(*c, ajustes::finca::TextoTitulo))
        e.titulo = CParametrosVarios::Texto(*c, ajustes::finca::TextoTitulo);
    e.ver = CParametrosVarios::Texto(*c, ajustes::finca::VerEncabezados);
    return e;
}

QString ParametrosTitulos::RutaImagen(const QString& imagen)
{
    // Only the exact default text is taken as relative to the program folder, its backslashes
    // turned into the slashes Qt paths use. Any other stored text is returned untouched.
    if (imagen == kImagenPredeterminada)
        return QDir(AppPaths::programFolder()).filePath(QString(imagen).replace(u'\\', u'/'));
    return imagen;
}

bool ParametrosTitulos::GuardarTitulo(const QString& titulo)
{
    // Only an empty title is never stored; blanks are a title as typed.
    if (titulo.isEmpty())
        return false;
    return CParametrosVarios::Instancia().ReemplazarParametro(QStringLiteral("txtTitulo_LostFocus"), ajustes::finca::TextoTitulo,
                                                              titulo, QStringLiteral("frmParametros"));
}

bool ParametrosTitulos::GuardarImagen(const QString& ruta)
{
    if (ruta.isEmpty())
        return false;
    return CParametrosVarios::Instancia().ReemplazarParametro(QStringLiteral("txtLogo_Change"), ajustes::finca::Imagen, ruta,
                                                              QStringLiteral("frmParametros"));
}

bool ParametrosTitulos::GuardarEncabezados(bool titulo, bool imagen)
{
    // The two boxes are packed as bits, 1 for the title and 2 for the image: title off and image
    // on stores "2", both on stores "3".
    return CParametrosVarios::Instancia().ReemplazarParametro(QStringLiteral("encabInformes"), ajustes::finca::VerEncabezados,
                                                              QString::number((titulo ? 1 : 0) + (imagen ? 2 : 0)),
                                                              QStringLiteral("frmParametros"));
}

QString ParametrosTitulos::CopiarLogo(const QString& origen)
{
    // Stays empty unless the work below reaches one of its two assignments, so an error at any
    // earlier step yields the empty result.
    QString destino;
    AtraparErrores(QStringLiteral("cmdLogo_Click"), QStringLiteral("frmParametros"), [&] {
        const QDir carpeta(QDir(AppPaths::programFolder()).filePath(QStringLiteral("imagenes")));
        // The folder comes with the program: without it the copy fails.
        if (!carpeta.exists())
            throw db::Error(kRutaNoEncontrada,
                            QStringLiteral("No se encontró la carpeta %1.").arg(QDir::toNativeSeparators(carpeta.path())));
        const QFileInfo info(origen);
        // If logo.png is taken by another picture the loop tries "logo (2).png", then "logo
        // (3).png", and stops at the first free name or at a file with the same content.
        QString ruta = carpeta.filePath(info.fileName());
        // The same picture already there is used as it is; another one keeps its name.
        for (int n = 2; QFile::exists(ruta); ++n) {
            if (huella(ruta) == huella(origen)) {
                destino = ruta;
                // Leaves only the lambda; the method goes on to return destino, now the path of
                // the existing file.
                return;
            }
            // completeBaseName keeps everything before the last dot, so granja.v2.png becomes
            // "granja.v2 (2).png".
            ruta = carpeta.filePath(QStringLiteral("%1 (%2).%3").arg(info.completeBaseName()).arg(n).arg(info.suffix()));
        }
        // The copy is made under a temporary name and renamed when complete, so a broken copy does
        // not appear under the final name. A leftover temporary is removed first because
        // QFile::copy does not overwrite an existing file.
        const QString temporal = ruta + QStringLiteral(".copiando");
        QFile::remove(temporal);
        if (!QFile::copy(origen, temporal) || !db::renameDurably(temporal, ruta)) {
            // Cleans up after either failure, the copy or the rename, before the error leaves for
            // the handler.
            QFile::remove(temporal);
            throw db::Error(db::err::kEngine, QStringLiteral("No se pudo copiar la imagen %1 a %2.").arg(origen, carpeta.path()));
        }
        destino = ruta;
    });
    return destino;
}

bool ParametrosTitulos::SincronizarDesde(const QDate& fecha)
{
    if (Dialogos::MsgBox(QStringLiteral("¿Está seguro que desea sincronizar desde el ") + db::formatDateTime(fecha, QTime(), u"Short Date")
                             + QStringLiteral("?"),
                         Dialogos::vbYesNo | Dialogos::vbInformation, QStringLiteral("Datos centralización"))
        != Dialogos::vbYes)
        return false;
    // Midnight at the start of the chosen day, so the moment passed on and shown in the closing
    // message is that date at 00:00:00.
    const QDateTime desde(fecha, QTime(0, 0));
    if (!AtraparErrores(QStringLiteral("cmdSincronizarDesde_Click"), QStringLiteral("frmParametros"), [&] {
            auto c = basFunciones::ConexionFinca();
            db::Transaction t(c);
            CDatosCentralizacion::SincronizarDesde(*c, desde);
            t.commit();
        }))
        return false;
    Dialogos::MsgBox(QStringLiteral("El sistema sincronizará datos a partir de ") + desde.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"))
                         + QStringLiteral(".\r\nYa puede sincronizar su información."),
                     Dialogos::vbOKOnly);
    return true;
}

bool ParametrosTitulos::BorrarDatosCentralizacion()
{
    if (Dialogos::MsgBox(QStringLiteral("Esta operación no se puede reversar. Está seguro que quiere eliminar los datos de centralización?"),
                         Dialogos::vbYesNo, QStringLiteral("Atención"))
        != Dialogos::vbYes)
        return false;
    // A failure ends here with false, after the handler has had it, so "Proceso finalizado"
    // appears only once the commit has gone through.
    if (!AtraparErrores(QStringLiteral("cmdBorrarDatosCentralizacion_Click"), QStringLiteral("frmParametros"), [&] {
            auto c = basFunciones::ConexionFinca();
            db::Transaction t(c);
            CDatosCentralizacion::BorrarTodo(*c);
            t.commit();
        }))
        return false;
    Dialogos::MsgBox(QStringLiteral("Proceso finalizado"), Dialogos::vbOKOnly | Dialogos::vbInformation);
    return true;
}
