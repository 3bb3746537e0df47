#pragma once

#include "listings/genetics/AsistenteAnova.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace basListados {

// "Asistente de listados personalizados": the ANOVA wizard's three steps
// (grouping column, response column, name) over EleccionAnova. A successful
// "Terminar" runs listing 69 and closes the window; a refused one keeps it
// open at its step.
class frmListadosAnova : public QDialog {
    Q_OBJECT
public:
    explicit frmListadosAnova(QWidget* parent = nullptr);

    QStackedWidget* picPaso = nullptr;
    QListWidget* lstColumnasAgrupamiento = nullptr;
    QListWidget* lstColumnasResultado = nullptr;
    QLineEdit* txtNombre = nullptr;
    QCheckBox* chkGuardar = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdTerminar = nullptr;

    const basListados::EleccionAnova& eleccion() const { return m_eleccion; }

    // Command 515 (AbrirListadoAnova): the period dialog of listing 69 with
    // its Excel box offered, the destination workbook made from the template
    // when the box is ticked, then this window, modal; a cancelled period or
    // file dialog, or a failed copy, opens nothing.
    static void AbrirListadoAnova(QWidget* padre);

    void cmdNext_Click();
    void cmdPrev_Click();
    void cmdTerminar_Click();

private:
    void leerMarcas();
    void mostrarPaso();
    void actualizarTerminar();

    basListados::EleccionAnova m_eleccion;
};

}  // namespace basListados
