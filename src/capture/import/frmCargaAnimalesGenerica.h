#pragma once

// "Importar animales y genealogía": 37 columns onto the animal (identifiers,
// dates, sex, presence, birth data, score), its four breeds, and its sire
// and dam, found or made. The window stays open after a load, so the same
// file can be loaded again; only "Cancelar" closes it.

#include "capture/import/ArchivoImportacion.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QKeyEvent;
class QPushButton;
class QTabBar;
class SelectorFecha;

class frmCargaAnimalesGenerica : public QDialog {
    Q_OBJECT
public:
    explicit frmCargaAnimalesGenerica(QWidget* parent = nullptr);

    QString strFileName;
    QStringList strHeaders;
    int iHeaderRow = -1;
    bool bExcel = false;
    importacion::ArchivoLeido archivo;

    // Fills every combo with the marker and the header names.
    void CargarCombos();
    QComboBox* combo(const char* nombre) const;
    // True when no column is chosen twice; else the two boxes were shown.
    bool ValidarOpciones();
    // "Se repite el dato X" when another combo shows the same column.
    QString ValidarCombo(const QComboBox* combo) const;

    QTabBar* tabDatosAnimal = nullptr;
    QWidget* picImportarAnimal = nullptr;
    SelectorFecha* dpFechaNacimiento = nullptr;
    SelectorFecha* dpFechaDestete = nullptr;
    QPushButton* cmdCargar = nullptr;
    QPushButton* cmdCancelar = nullptr;

protected:
    // No default and no cancel button: Enter presses only a focused button
    // and Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cmdCargar_Click();
    std::vector<QComboBox*> m_combos;  // in the order of the row's fields
};
