#pragma once

#include "capture/VentanaLector.h"

#include <memory>

class DataGrid;
struct CancelArgs;
struct ColEditArgs;
struct ColUpdateArgs;
struct DataErrorArgs;
namespace adodb {
class Recordset;
}

// "Registrar Curativa": a grid of curative treatments bound to Curativa. A
// read puts the animal and today into a new row and the cursor on the
// diagnosis; the farmer completes the row, which is written when it is left
// or when the next tag is read.
class frmMicrochipCurativa : public VentanaLector {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmMicrochipCurativa";

    enum Columna { colAnimal = 0, colFecha = 1, colDiagnostico = 2, colTratamiento = 3, colValor = 4 };

    explicit frmMicrochipCurativa(QWidget* parent = nullptr);
    ~frmMicrochipCurativa() override;

    DataGrid* grdDatos() const { return m_grid; }
    void ProcesarMicrochip(const QString& codigo);

private:
    void AlistarRejilla();
    void CargarComboGeneral(int col, const QString& sql);
    bool ValidaSalud(int col);
    bool ValidaFila();

    void antesDeEditar(ColEditArgs& a);
    void antesDeColumna(ColUpdateArgs& a);
    void antesDeFila(CancelArgs& a);
    void alAgregar();

    DataGrid* m_grid = nullptr;
    std::shared_ptr<adodb::Recordset> m_rs;
    int m_ultimaTecla = -1;          // the key that started the latest edit of the animal
    bool m_seleccionCombo = false;   // the value was picked from a list
};
