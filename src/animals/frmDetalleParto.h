#pragma once

#include "core/grid/XArrayDB.h"

#include <QDialog>

class DataGrid;
class QPushButton;

// "Detalle partos": the offspring of one birth, with their names, sex or
// outcome and birth weight. The caller sets NombreMadre and NumeroParto,
// then NumeroHijos (which builds the rows), shows it modally and reads
// MyArray when DialogResult is 1 (2: the user closed the window).
class frmDetalleParto : public QDialog {
    Q_OBJECT
public:
    explicit frmDetalleParto(QWidget* parent = nullptr);

    void setNombreMadre(const QString& nombre) { m_nombreMadre = nombre; }
    void setNumeroParto(qint16 numero) { m_numeroParto = numero; }
    qint16 NumeroHijos() const { return m_numeroHijos; }
    void setNumeroHijos(qint16 n);
    qint16 NumeroEmbriones() const { return m_numeroHijos; }

    int DialogResult = 0;  // 1 accepted, 2 closed
    XArrayDB MyArray;      // rows 0..N-1: name, code, weight

    DataGrid* grdPartos() const { return m_grid; }
    // "Aceptar": validates the rows and closes only when all pass.
    void cmdAceptar_Click();

protected:
    void reject() override;
    // "Aceptar" is neither the default nor a cancel button: Enter presses it
    // only when it has the focus, Esc does nothing.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void alistarRejilla();
    QString m_nombreMadre;
    qint16 m_numeroParto = 0;
    qint16 m_numeroHijos = 1;
    DataGrid* m_grid = nullptr;
    QPushButton* m_aceptar = nullptr;
};
