#pragma once

// "Carga de Microchips electrónica": the columns of name and chip chosen,
// "Cargar" runs the chip import over the file already read.

#include "capture/import/ArchivoImportacion.h"

#include <QDialog>

class QComboBox;
class QKeyEvent;
class QPushButton;

class frmCargaMicrochip : public QDialog {
    Q_OBJECT
public:
    explicit frmCargaMicrochip(QWidget* parent = nullptr);

    QString strFileName;
    QStringList strHeaders;
    int iHeaderRow = -1;
    bool bExcel = false;
    importacion::ArchivoLeido archivo;

    // Adds the marker and every header name to the combo; selects the marker.
    static void CargarComboEncabezados(QComboBox* combo, const QStringList& encabezados);
    // The position of the combo's shown text among its entries; 0 for the
    // marker or a typed text that is no entry.
    static int ColumnaElegida(const QComboBox* combo);
    void CargarCombos();

    QComboBox* cboNombreAnimal = nullptr;
    QComboBox* cboMicrochip = nullptr;
    QPushButton* cmdCargar = nullptr;
    QPushButton* cmdCancelar = nullptr;

protected:
    // No cancel button: Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cmdCargar_Click();
};
