#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace basListados {

// A listing dialog's accept and cancel buttons, named as the walks find
// them (cmdAceptar and cmdCancelar), at the right of a row of their own for
// the dialog's layout. Aceptar is the default button unless the dialog has
// none (then neither button presses itself on Enter from elsewhere).
struct BotonesDialogo {
    QPushButton* aceptar;
    QPushButton* cancelar;
    QHBoxLayout* fila;
};
BotonesDialogo BotonesAceptarCancelar(QDialog* dialogo, const QString& aceptar = QStringLiteral("&Aceptar"),
                                      const QString& cancelar = QStringLiteral("&Cancelar"),
                                      bool aceptarPorDefecto = true);

}  // namespace basListados
