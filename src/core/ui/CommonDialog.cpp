/*
 * Turns property-style dialog calls into requests to the dialog and print services. Each Show
 * method clears the error number and asks its service; the file ones write FileName only for a
 * non-empty path.
 */
#include "core/ui/CommonDialog.h"

#include "core/DialogService.h"
#include "core/ui/ServicioImpresion.h"

#include <QFileInfo>

QString CommonDialog::carpetaInicial() const
{
    if (!InitDir.isEmpty())
        return InitDir;
    // A relative FileName gives no folder: on Windows "C:/datos/a.txt" yields "C:/datos", while
    // "a.txt" yields an empty string.
    const QFileInfo fi(FileName);
    return fi.isAbsolute() ? fi.path() : QString();
}

bool CommonDialog::cancelado()
{
    // Without CancelError the number stays 0, so only the false result tells the caller of the
    // cancel.
    m_err = CancelError ? cdlCancel : 0;
    return false;
}

bool CommonDialog::ShowOpen()
{
    m_err = 0;
    auto& dialogos = Dialogos::servicio();
    const QString ruta = (Flags & cdlOFNFileMustExist) ? dialogos.AbrirArchivo(DialogTitle, carpetaInicial(), Filter)
                                                       : dialogos.AbrirArchivoNuevo(DialogTitle, carpetaInicial(), Filter);
    if (ruta.isEmpty())
        return cancelado();
    FileName = ruta;
    return true;
}

bool CommonDialog::ShowSave()
{
    m_err = 0;
    const QString ruta = Dialogos::servicio().GuardarArchivo(DialogTitle, carpetaInicial(), Filter,
                                                             QFileInfo(FileName).fileName());
    if (ruta.isEmpty())
        return cancelado();
    FileName = ruta;
    return true;
}

bool CommonDialog::ShowPrinter(QPrinter& impresora)
{
    m_err = 0;
    if (!Impresion::servicio().ElegirImpresora(impresora, DialogTitle))
        return cancelado();
    return true;
}

QString CommonDialog::FileTitle() const { return QFileInfo(FileName).fileName(); }
