#pragma once

// The preview of an import file: its first rows (a workbook's 30, a text
// file's 10) and the choice of the row that holds the column names.

#include "capture/import/ArchivoImportacion.h"

#include <QDialog>

class QKeyEvent;
class QListWidget;
class QPushButton;
class QTableWidget;

class frmSeleccionarEncabezado : public QDialog {
    Q_OBJECT
public:
    explicit frmSeleccionarEncabezado(QWidget* parent = nullptr);

    QString strFileName;
    bool bExcel = false;
    // Workbook: the sheet row (from 1); text file: the record (from 0).
    int iHeaderRow = -1;
    QStringList strHeaders;
    bool bCancel = true;

    // Reads the whole file once and fills the preview; false (with the
    // message shown) when it cannot be read.
    bool LeerArchivo();
    // The file as read, for the import window.
    const importacion::ArchivoLeido& Archivo() const { return m_archivo; }

    QTableWidget* lvwArchivo = nullptr;
    QListWidget* lstArchivo = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

protected:
    // No default and no cancel button: Enter presses only a focused button
    // and Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cmdAceptar_Click();
    importacion::ArchivoLeido m_archivo;
};
