#include "capture/frmMicrochipAnimal.h"

#include "core/DialogService.h"
#include "core/basFunciones.h"
#include "core/ui/WindowManager.h"
#include "capture/BusquedaChip.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"

#include <QLabel>
#include <QPointer>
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
    l->addWidget(crearEstado());
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    cerrar->setObjectName(QStringLiteral("cmdCerrar"));
    connect(cerrar, &QPushButton::clicked, this, &QWidget::close);
    l->addWidget(cerrar, 0, Qt::AlignRight);
    setFixedSize(sizeHint().expandedTo(QSize(260, 100)));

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
    hide();
    basFunciones::CargarFichaAnimal(QString::number(animal->idAnimal));
    auto& wm = WindowManager::instancia();
    QPointer<QWidget> ficha = wm.estaCargada(kFicha) ? wm.ventana(kFicha) : nullptr;
    if (!ficha)
        return;
    // Later reads wait until the record closes, then open theirs.
    conexion().Retener();
    connect(ficha, &QObject::destroyed, this, [this] { conexion().Soltar(); });
}
