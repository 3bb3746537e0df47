#pragma once

#include "capture/import/ArchivoImportacion.h"

#include <QDialog>
#include <QStringList>

class CajaFecha;
class QComboBox;
class QPushButton;
class QRadioButton;

// "Carga electrónica de valorización de animales": the file's columns of
// the age, the value and the date (or one date for every row), and the sex
// the list applies to; "Cargar" stores the rows and closes.
class frmCargaValorizacion : public QDialog {
    Q_OBJECT
public:
    explicit frmCargaValorizacion(QWidget* parent = nullptr);

    // Set by the opener before CargarCombos.
    bool bExcel = false;
    QString strFileName;
    QStringList strHeaders;
    int iHeaderRow = 0;
    importacion::ArchivoLeido archivo;

    QRadioButton *optMacho = nullptr, *optHembra = nullptr;
    QComboBox *cboEdad = nullptr, *cboValor = nullptr, *cboFecha = nullptr;
    CajaFecha* dpFecha = nullptr;
    QPushButton *cmdCargar = nullptr, *cmdCancelar = nullptr;

    void CargarCombos();
    void cmdCargar_Click();
};

namespace ComandosEconomia {
// The parameters window's "Subir datos excel": the file, its header, then
// the load window.
void SubirValorizacionExcel(QWidget* padre);
}  // namespace ComandosEconomia
