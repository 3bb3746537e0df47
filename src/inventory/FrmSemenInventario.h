#pragma once

#include "inventory/frmSemenMovimiento.h"

// The semen stock counts, one window in the program.
class FrmSemenInventario : public frmSemenMovimiento {
    Q_OBJECT
public:
    explicit FrmSemenInventario(QWidget* parent = nullptr);
};
