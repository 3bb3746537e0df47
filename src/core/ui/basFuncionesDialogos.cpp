/*
 * Sets up the common open-file dialog for a caller and turns its outcome into one string: the
 * chosen file, or a fallback after a cancel.
 */
#include "basFuncionesDialogos.h"

#include "core/AppPaths.h"
#include "core/ui/CommonDialog.h"

namespace basFunciones {

QString SeleccionarArchivoConFiltro(const QString& etiqueta, const QString& extension, const QString& titulo,
                                    const QString& nombre, const QString& carpeta)
{
    CommonDialog d;
    // The label "Textos" and the extension "txt" give "Textos|*.txt", so the extension is passed
    // without its dot.
    d.Filter = etiqueta + QStringLiteral("|*.") + extension;
    d.FileName = nombre;
    d.DialogTitle = titulo;
    d.Flags = CommonDialog::cdlOFNHideReadOnly;
    d.InitDir = carpeta.isEmpty() ? AppPaths::programFolder() : carpeta;
    return d.ShowOpen() ? d.FileName : QString();
}

QString SeleccionarArchivoAbrir(const QString& titulo, const QString& nombreInicial, const QString& filtro,
                                bool cancelError)
{
    CommonDialog d;
    d.Filter = filtro;
    d.FileName = nombreInicial;
    d.DialogTitle = titulo;
    d.Flags = CommonDialog::cdlOFNHideReadOnly;
    d.InitDir = AppPaths::programFolder();
    d.CancelError = cancelError;
    if (d.ShowOpen())
        return d.FileName;
    // Without cancelError, a cancel cannot be told from accepting the initial name.
    return cancelError ? QString() : nombreInicial;
}

}  // namespace basFunciones
