#pragma once

#include <QString>

class QPrinter;

// The common dialog of the main window's file commands (`cmDialog`), over
// the dialog service so that tests can script it. Set the properties, call
// ShowOpen, ShowSave or ShowPrinter, read FileName.
class CommonDialog {
public:
    // The error number of a cancelled dialog when CancelError is set.
    static constexpr int cdlCancel = 32755;
    // Flags callers pass; the dialogs here have no read-only box to hide.
    static constexpr int cdlOFNOverwritePrompt = 2;
    static constexpr int cdlOFNHideReadOnly = 4;
    // Without it ShowOpen takes a typed name of a file that is not there,
    // and what follows the dialog says it failed.
    static constexpr int cdlOFNFileMustExist = 0x1000;

    QString Filter;       // "Etiqueta|*.ext|Otra|*.x"
    QString FileName;
    QString DialogTitle;
    int Flags = 0;
    QString InitDir;
    bool CancelError = false;

    // True when a file was chosen (FileName holds it). On cancel FileName
    // keeps its value and, with CancelError, Err() gives cdlCancel.
    bool ShowOpen();
    bool ShowSave();
    // Chooses the printer (through the print service) into `impresora`.
    bool ShowPrinter(QPrinter& impresora);

    int Err() const { return m_err; }
    // The chosen file's name without its folder.
    QString FileTitle() const;

private:
    QString carpetaInicial() const;
    bool cancelado();
    int m_err = 0;
};
