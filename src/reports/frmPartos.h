#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class CajaFecha;
class QLabel;
class QLineEdit;
class QPushButton;
struct ParametrosInforme;

namespace db {
class Connection;
}

// "Datos Partos": the first step of every report by calving number. It
// empties Filtro when it opens; Aceptar checks the boxes, stores the interval
// and the calving numbers in the report state and adds the first column's
// criterion; Cancelar (Esc) stores nothing and leaves Filtro empty.
class frmPartos : public QDialog {
    Q_OBJECT
public:
    frmPartos(ParametrosInforme& estado, db::Connection& c, QWidget* parent = nullptr);

    bool bResponse = false;

    CajaFecha* DPInicial = nullptr;
    CajaFecha* DPProyeccion = nullptr;
    // "Parto mayor a", "Parto menor a", "Parto igual a".
    std::array<QLineEdit*, 3> txtNumeroParto{};
    QCheckBox* chkFiltro = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void cmdAceptar_Click();
    void cmdCancelar_Click();

    // The criteria a report by calving number changes from one column to the
    // next, through the one writer of Filtro: adds the row unless an equal
    // one exists; removes every row of that subsystem, item and type,
    // whatever its value. False after a failure (reported).
    static bool AgregarCriterioParto(const QString& subsistema, const QString& item, const QString& valor, int tipo);
    static bool EliminarCriterio(const QString& subsistema, const QString& item, const QString& valor, int tipo);

public slots:
    void reject() override;

private:
    void txtNumeroParto_Change(int indice);

    ParametrosInforme& m_estado;
    db::Connection& m_conexion;
};
