/*
 * Lists an animal's calvings with a check box each and hands back the ticked ones. CargarDatos
 * fills the list from lIDAnimal, the user ticks, and CmdOK_Click lets the dialog close as accepted
 * only with at least one tick; PartosSeleccionados reads the ticks straight from the list, so no
 * second copy has to be kept in step.
 */
#include "animals/frmPartoNumero.h"

#include "animals/basDialogosAnimal.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmPartoNumero::frmPartoNumero(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPartoNumero"));
    setWindowTitle(QStringLiteral("Partos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* etiqueta = new QLabel(QStringLiteral("Seleccione los partos que desee incluir en la gráfica"), this);
    etiqueta->setAlignment(Qt::AlignCenter);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("ListPartos"));
    auto* ok = new QPushButton(QStringLiteral("&Aceptar"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancel"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(ok);
    botones->addWidget(cancelar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(etiqueta);
    l->addWidget(m_lista);
    l->addLayout(botones);
    // A fixed border: the dialog keeps the size of its controls.
    l->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, &frmPartoNumero::CmdOK_Click);
    connect(cancelar, &QPushButton::clicked, this, &frmPartoNumero::cmdCancel_Click);
}

// Clears first, so it can be called again for another animal without mixing their calvings. If the
// query fails, the list stays empty and the dialog can still be shown.
void frmPartoNumero::CargarDatos()
{
    m_lista->clear();
    AtraparErrores(QStringLiteral("CargarDatos"), QStringLiteral("frmPartoNumero"), [&] {
        for (qint64 parto : basDialogosAnimal::PartosDeAnimal(lIDAnimal)) {
            auto* item = new QListWidgetItem(QString::number(parto), m_lista);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    });
}

// The number is read back from the item's text, so that text must remain the bare calving number:
// a label such as "Parto 3" would convert to 0.
QList<qint64> frmPartoNumero::PartosSeleccionados() const
{
    QList<qint64> r;
    for (int i = 0; i < m_lista->count(); ++i)
        if (m_lista->item(i)->checkState() == Qt::Checked)
            r << m_lista->item(i)->text().toLongLong();
    return r;
}

void frmPartoNumero::CmdOK_Click()
{
    // With nothing ticked the dialog stays open and bAceptar is not touched.
    if (PartosSeleccionados().isEmpty()) {
        Dialogos::MsgBox(QStringLiteral("Debe seleccionar un parto de la lista"), Dialogos::vbOKOnly, QStringLiteral("Error"));
        return;
    }
    bAceptar = true;
    accept();
}

void frmPartoNumero::cmdCancel_Click()
{
    // Reset here because the object may have been accepted on an earlier showing.
    bAceptar = false;
    reject();
}
