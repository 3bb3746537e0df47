#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace db {
class Connection;
}

// "Costear Inventario Kardex": the year and month to close among those that
// hold supplies counts, closed by "Costear" (CKardexInventario::GenerarCosteo)
// with one box saying how it went; the window then closes. The valuation
// mode of the same window belongs to the economy area.
class frmCapitalizar : public QDialog {
    Q_OBJECT
public:
    explicit frmCapitalizar(db::Connection& c, QWidget* parent = nullptr);

    QLabel* lblTitulo = nullptr;
    QComboBox* cboAnio = nullptr;
    QComboBox* cboMes = nullptr;
    QPushButton* cmdCapitalizar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void Form_Load();
    void CargarMeses();
    void cmdCapitalizar_Click();

private:
    db::Connection& m_c;
};
