#pragma once

#include "capture/MarcoCapturaGrid.h"

// "Registrar Secado": every ear tag read at the chute puts the female in a
// new row with her days in milk, as if picked from the list; her last
// production and condition score are typed, and the row is stored with a
// milk recording and the day's condition.
class frmMicrochipSecado : public MarcoCapturaGrid {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmMicrochipSecado";

    explicit frmMicrochipSecado(QWidget* parent = nullptr);

    void LeerChip(const QString& codigo) override;

protected:
    void ValidaCelda(int col) override;
};
