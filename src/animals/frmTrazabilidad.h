#pragma once

#include <QWidget>

#include <memory>

class DataGrid;
class QComboBox;
namespace adodb {
class Recordset;
}

// "Trazabilidad": the stays of one animal on farms, in a read-only grid,
// with a list to switch to any other animal of the farm.
class frmTrazabilidad : public QWidget {
    Q_OBJECT
public:
    explicit frmTrazabilidad(QWidget* parent = nullptr);

    QComboBox* cboAnimal() const { return m_animal; }
    DataGrid* grdTrazabilidad() const { return m_grid; }

    void CargaAnimales();
    void AlistaRejillaTrazabilidad(qint64 idAnimal);
    // Chooses the entry with this text, as the animal window does; false when none has it.
    bool SeleccionarAnimal(const QString& texto);

private:
    void cboAnimal_Click(int posicion);
    QComboBox* m_animal = nullptr;
    DataGrid* m_grid = nullptr;
    std::shared_ptr<adodb::Recordset> m_rs;
};
