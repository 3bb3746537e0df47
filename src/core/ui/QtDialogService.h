#pragma once

#include "core/DialogService.h"

class QFileDialog;

// The dialog service on screen: message boxes with the program's buttons,
// icons and default button (Spanish captions), the input box and the file
// dialogs. Installed by the main window at start-up.
namespace Dialogos {

class QtDialogService final : public IDialogService {
public:
    int MsgBox(const Mensaje& m) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& titulo,
                                    const QString& porDefecto) override;
    QString AbrirArchivo(const QString& titulo, const QString& carpeta, const QString& filtro) override;
    QString AbrirArchivoNuevo(const QString& titulo, const QString& carpeta, const QString& filtro) override;
    QString GuardarArchivo(const QString& titulo, const QString& carpeta, const QString& filtro,
                           const QString& nombre, const OpcionesGuardar& opciones = {}) override;
};

// A filter written "Etiqueta|*.ext;*.ext2|Otra|*.x" as Qt writes it:
// "Etiqueta (*.ext *.ext2);;Otra (*.x)", the label kept whole. A filter
// already in Qt's form passes unchanged.
QString filtroQt(const QString& filtro);
// The extension of the filter's first pattern ("xlsx" for "...|*.xlsx").
QString extensionFiltro(const QString& filtro);

// Button captions of the boxes.
QString textoBoton(int respuesta);

// A file dialog as the program shows it: Qt's own widgets (never the
// desktop's), Spanish captions, and the list's dates in the program's locale.
void PrepararDialogoArchivo(QFileDialog& dlg, bool guardar);

}  // namespace Dialogos
