#include "listings/BotonesDialogo.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace basListados {

BotonesDialogo BotonesAceptarCancelar(QDialog* dialogo, const QString& aceptar, const QString& cancelar)
{
    BotonesDialogo b;
    b.aceptar = new QPushButton(aceptar, dialogo);
    b.aceptar->setObjectName(u"cmdAceptar"_s);
    b.aceptar->setDefault(true);
    b.cancelar = new QPushButton(cancelar, dialogo);
    b.cancelar->setObjectName(u"cmdCancelar"_s);
    b.fila = new QHBoxLayout;
    b.fila->addStretch();
    b.fila->addWidget(b.aceptar);
    b.fila->addWidget(b.cancelar);
    return b;
}

}  // namespace basListados
