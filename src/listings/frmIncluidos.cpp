#include "listings/frmIncluidos.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/basFuncionesDatos.h"
#include "listings/BotonesDialogo.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/basListados.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace basListados {

frmIncluidos::frmIncluidos(EstadoListado& estado, QWidget* parent) : QDialog(parent), m_estado(estado)
{
    setObjectName(u"frmIncluidos"_s);
    setWindowTitle(u"Animales incluidos"_s);
    auto* label1 = new QLabel(u"La siguiente lista muestra los animales que cumplieron con sus criterios de filtro.  "
                              "Seleccione aquel para el cual quiere ver el historial."_s,
                              this);
    label1->setWordWrap(true);
    lstIncluidos = new QListWidget(this);
    lstIncluidos->setObjectName(u"lstIncluidos"_s);
    // Listed in name order as read, one entry per row of the selection (an
    // animal a listing gave two rows is there twice). A read that fails goes
    // to the central handler under the load; the list keeps what it got.
    AtraparErrores(u"Form_Load"_s, u"frmIncluidos"_s, [&] {
        lstIncluidos->clear();
        for (const auto& [id, nombre] : basListados::AnimalesIncluidos(*basFunciones::ConexionFinca())) {
            auto* item = new QListWidgetItem(nombre, lstIncluidos);
            item->setData(Qt::UserRole, id);
        }
    });
    const BotonesDialogo botones = BotonesAceptarCancelar(this);
    botones.fila->addStretch();  // centred
    auto* l = new QVBoxLayout(this);
    l->addWidget(label1);
    l->addWidget(lstIncluidos);
    l->addLayout(botones.fila);
    resize(261, 228);  // 3915 x 3420 twips
    bCancel = false;
    connect(botones.aceptar, &QPushButton::clicked, this, &frmIncluidos::cmdAceptar_Click);
    connect(botones.cancelar, &QPushButton::clicked, this, &frmIncluidos::reject);
    connect(lstIncluidos, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        lstIncluidos->setCurrentItem(item);
        cmdAceptar_Click();
    });
}

void frmIncluidos::cmdAceptar_Click()
{
    // An empty list keeps the current animal: the animal window's history
    // button has set it before.
    if (lstIncluidos->count() == 0) {
        bCancel = false;
        m_elegido = true;
        accept();
        return;
    }
    QListWidgetItem* item = lstIncluidos->currentItem();
    if (!item || !item->isSelected()) {
        // The central handler's own message for an entry read with none
        // selected; whatever it answers, the dialog stays for a choice.
        ControlErrores::ManejoErrores(ControlErrores::Err::NingunAnimal, u"No se selecciono Ningún Animal"_s,
                                      u"cmdAceptar_Click"_s, u"frmIncluidos"_s, 0, 0);
        return;
    }
    m_estado.IDAnimalHistorial = item->data(Qt::UserRole).toInt();
    bCancel = false;
    m_elegido = true;
    accept();
}

void frmIncluidos::reject()
{
    // Without a chosen animal there is no history to write.
    if (!m_elegido) {
        bCancel = true;
        m_estado.bListadoCancelado = true;
    }
    QDialog::reject();
}

}  // namespace basListados
