/*
 * Creates a dialog's accept and cancel buttons and the row that holds them, leaving their signals
 * and the row's place to the caller.
 */
#include "listings/BotonesDialogo.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace basListados {

BotonesDialogo BotonesAceptarCancelar(QDialog* dialogo, const QString& aceptar, const QString& cancelar,
                                      bool aceptarPorDefecto)
{
    BotonesDialogo b;
    b.aceptar = new QPushButton(aceptar, dialogo);
    b.aceptar->setObjectName(u"cmdAceptar"_s);
    b.cancelar = new QPushButton(cancelar, dialogo);
    b.cancelar->setObjectName(u"cmdCancelar"_s);
    if (aceptarPorDefecto) {
        b.aceptar->setDefault(true);
    } else {
        // Buttons inside a QDialog are auto-default from the start, so both must be switched off.
        b.aceptar->setAutoDefault(false);
        b.cancelar->setAutoDefault(false);
    }
    // The row has no parent until the caller adds it to a layout.
    b.fila = new QHBoxLayout;
    b.fila->addStretch();
    b.fila->addWidget(b.aceptar);
    b.fila->addWidget(b.cancelar);
    return b;
}

}  // namespace basListados
