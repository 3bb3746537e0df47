#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// "Partos": ticks one or more calvings of an animal (for the lactation
// chart). The caller sets lIDAnimal, calls CargarDatos, shows it modally and
// reads the ticked calvings when bAceptar is true.
class frmPartoNumero : public QDialog {
    Q_OBJECT
public:
    explicit frmPartoNumero(QWidget* parent = nullptr);

    qint64 lIDAnimal = 0;
    bool bAceptar = false;

    void CargarDatos();
    QListWidget* ListPartos() const { return m_lista; }
    // The ticked calving numbers, in list order.
    QList<qint64> PartosSeleccionados() const;

    void CmdOK_Click();
    void cmdCancel_Click();

private:
    QListWidget* m_lista = nullptr;
};
