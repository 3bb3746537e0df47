#pragma once

#include "inventory/frmSemenMovimiento.h"

// The semen entries, one window in the program.
class FrmSemenEntradas : public frmSemenMovimiento {
    Q_OBJECT
public:
    explicit FrmSemenEntradas(QWidget* parent = nullptr);
};
