/*
 * Asks which logger a climate report covers, offering those with readings in the given dates. The
 * constructor reads the list, and accepting stores the choice in ClimaPorTiempo, where it outlasts
 * the dialog.
 */
#include "climate/informes/frmDispositivosITH.h"

#include "climate/informes/ClimaPorTiempo.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/grid/Twips.h"
#include "core/ui/TeclasDialogo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

frmDispositivosITH::frmDispositivosITH(db::Connection& c, const QDate& fechaInicial, const QDate& fechaFinal,
                                       QWidget* parent)
    : QDialog(parent)
{
    setObjectName(kNombre);
    setWindowTitle(QStringLiteral("Dispositivos ITH"));
    cmbDispositivo = new QComboBox(this);
    cmbDispositivo->setObjectName(QStringLiteral("cmbDispositivo"));
    cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // No button answers Enter: a device picked by keys is taken by Aceptar.
    cmdAceptar->setAutoDefault(false);
    cmdCancelar->setAutoDefault(false);
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Dispositivo ITH"), this), 0, 0);
    l->addWidget(cmbDispositivo, 0, 1);
    l->addWidget(cmdAceptar, 1, 0);
    l->addWidget(cmdCancelar, 1, 1);
    resize(Twips::toPixels(3795), Twips::toPixels(1695));

    // Added outside the trap, so it can be chosen even when the read fails. The number travels as
    // item data, 0 here, and the text is only for show.
    cmbDispositivo->addItem(QStringLiteral("Todos"), 0);
    // The whole list is returned before an item is added, so a retried read cannot list a device
    // twice.
    AtraparErrores(QStringLiteral("Form_Load"), kNombre, [&] {
        for (int n : ClimaPorTiempo::DispositivosEntre(c, fechaInicial, fechaFinal))
            cmbDispositivo->addItem(QString::number(n), n);
    });
    cmbDispositivo->setCurrentIndex(-1);  // nothing chosen until the farmer does
    // Starts as the last accepted device although the box shows none; it matches the box only
    // after Aceptar.
    iSeleccionado = ClimaPorTiempo::Dispositivo();

    connect(cmdAceptar, &QPushButton::clicked, this, &frmDispositivosITH::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmDispositivosITH::cmdAceptar_Click()
{
    // With no choice the dialog stays open, since 0 would otherwise be read as every device.
    if (cmbDispositivo->currentIndex() < 0) {
        Dialogos::MsgBox(kSinEleccion, Dialogos::vbOKOnly | Dialogos::vbInformation);
        return;
    }
    iSeleccionado = cmbDispositivo->currentData().toInt();
    // Stored before accept(), so it is in place when exec() returns. Cancelling leaves the earlier
    // choice.
    ClimaPorTiempo::FijarDispositivo(iSeleccionado);
    accept();
}

void frmDispositivosITH::keyPressEvent(QKeyEvent* e)
{
    // A key that SinCancelar takes stops here; QDialog would close on Esc.
    if (!TeclasDialogo::SinCancelar(e))
        QDialog::keyPressEvent(e);
}
