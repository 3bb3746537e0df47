#pragma once

#include "inventory/frmSemenMovimiento.h"

// The semen exits, with the straws available for the row being typed, one window in the program.
class FrmSemenSalidas : public frmSemenMovimiento {
    Q_OBJECT
public:
    explicit FrmSemenSalidas(QWidget* parent = nullptr);
};
