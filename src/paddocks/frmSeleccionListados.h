#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;

// "Seleccione un listado": what to see of one paddock from the paddock map
// (its sheet, its pasture analyses, the inventory, milk or meat of its
// animals). Aceptar runs the chosen function, nothing chosen says so and
// keeps the window; Cancelar closes it.
class frmSeleccionListados : public QDialog {
    Q_OBJECT
public:
    explicit frmSeleccionListados(qint32 idPotrero, QWidget* parent = nullptr);

    QRadioButton* optSeleccion[8] = {};
    QCheckBox* chkVerFiltro = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void cmdAceptar_Click();

protected:
    // Neither button is the default or the cancel one: Enter presses only a
    // button in focus, Esc does nothing.
    void keyPressEvent(QKeyEvent* e) override;

private:
    qint32 m_idPotrero;
    QString m_nombre;
};
