#pragma once

#include <QDialog>

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace db {
class Connection;
}

// One year and month, then one monthly run with one box saying how it went;
// the window then closes. Two modes:
//   - costing ("Costear Inventario Kardex"): the months that hold supplies
//     counts, the earliest chosen at opening, closed by "Costear"
//     (CKardexInventario::GenerarCosteo);
//   - valuation ("Capitalizar"): the years of Capitalizacion, each with its
//     months up to the current one, nothing chosen at opening, run by
//     "Capitalizar" (CAnimalValorizacion::GenerarValorizacion).
// Without a year and a month it says so and runs nothing.
class frmCapitalizar : public QDialog {
    Q_OBJECT
public:
    enum class Modo { Costeo, Valorizacion };
    explicit frmCapitalizar(db::Connection& c, QWidget* parent = nullptr, Modo modo = Modo::Costeo);

    bool bKardex() const { return m_modo == Modo::Costeo; }

    QLabel* lblTitulo = nullptr;
    QComboBox* cboAnio = nullptr;
    QComboBox* cboMes = nullptr;
    QPushButton* cmdCapitalizar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void Form_Load();
    void CargarMeses();
    void cmdCapitalizar_Click();

protected:
    // No cancel button: Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void EjecutarCosteo(int anio, int mes);
    void EjecutarValorizacion(int anio, int mes);

    db::Connection& m_c;
    Modo m_modo;
};
