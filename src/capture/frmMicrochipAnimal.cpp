#include "capture/frmMicrochipAnimal.h"

#include "core/DialogService.h"
#include "core/VariablesGlobales.h"
#include "core/ui/WindowManager.h"
#include "capture/BusquedaChip.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kFicha = QStringLiteral("frmAnimal");
}

frmMicrochipAnimal::frmMicrochipAnimal(QWidget* parent) : VentanaLector(parent)
{
    setObjectName(QString::fromLatin1(kNombre));
    setWindowTitle(QStringLiteral("Abrir Ficha Animal"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* l = new QVBoxLayout(this);
    auto* etiqueta = new QLabel(QStringLiteral("Por favor lea la orejera para acceder a la ficha."), this);
    etiqueta->setObjectName(QStringLiteral("Label1"));
    l->addWidget(etiqueta);
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    cerrar->setObjectName(QStringLiteral("cmdCerrar"));
    connect(cerrar, &QPushButton::clicked, this, &QWidget::close);
    l->addWidget(cerrar, 0, Qt::AlignRight);
    // A fixed dialog of 3855 x 1485 twips, grown only where the font needs it.
    setFixedSize(sizeHint().expandedTo(QSize(257, 99)));

    iniciarLector([this](const QString& codigo) { ProcesarMicrochip(codigo); });
}

void frmMicrochipAnimal::ProcesarMicrochip(const QString& codigo)
{
    // Of several animals with the chip, the one on the farm; one that left opens too.
    const std::optional<AnimalLeido> animal = BusquedaChip::Buscar(*FarmHandles::farmConnection(), codigo);
    if (!animal) {
        Dialogos::MsgBox(QStringLiteral("El animal con microchip %1 no se encuentra registrado. "
                                        "Presione Aceptar para seleccionar otra orejera.")
                             .arg(codigo));
        return;
    }
    // The hand-over the animal window reads when it loads.
    basDatos::bAbrirFichaAnimal = true;
    basDatos::lIDAnimalFicha = animal->idAnimal;
    hide();
    // The record opens over the program until it is closed. One already open,
    // from here or otherwise, is left as it is: the next record that loads
    // opens on this animal. Later tags are read meanwhile, as ever.
    WindowManager::instancia().mostrarModal(kFicha);
}
