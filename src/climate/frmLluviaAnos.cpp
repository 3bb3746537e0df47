/*
 * Asks which years the rain chart should compare. The constructor fills the list with one
 * checkable item per year from InformeLluvias::Anos, and accepting is refused while no year is
 * ticked. The caller runs the dialog modally, tests bAceptar and then takes Marcados while the
 * dialog still exists.
 */
#include "climate/frmLluviaAnos.h"

#include "climate/InformeLluvias.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmLluviaAnos::frmLluviaAnos(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLluviaAnos"));
    setWindowTitle(QStringLiteral("Años"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* etiqueta = new QLabel(QStringLiteral("Seleccione los años que desee incluir en la gráfica"), this);
    ListAnos = new QListWidget(this);
    ListAnos->setObjectName(QStringLiteral("ListAnos"));
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    aceptar->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(etiqueta);
    l->addWidget(ListAnos);
    l->addLayout(botones);
    resize(320, 300);
    // A fixed border: the user cannot resize it; our font may need more room.
    setFixedSize(minimumSizeHint().expandedTo(size()));

    // A failed read goes to the central handler; past it the list is empty.
    if (auto c = FarmHandles::farmConnection())
        AtraparErrores(QStringLiteral("Form_Load"), objectName(), [&] {
            for (int ano : InformeLluvias::Anos(*c)) {
                auto* it = new QListWidgetItem(QString::number(ano), ListAnos);
                // The year is kept as a number beside its text, so Marcados needn't parse what is
                // shown.
                it->setData(Qt::UserRole, ano);
                it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
                // The state must be set even though it is unticked: the flag alone draws no check
                // box.
                it->setCheckState(Qt::Unchecked);
            }
        }, 1);

    connect(aceptar, &QPushButton::clicked, this, &frmLluviaAnos::cmdAceptar_Click);
    // Cancel and the close box both leave bAceptar false.
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Goes by the ticks, not by the selection: a highlighted row with a clear box is left out.
QList<int> frmLluviaAnos::Marcados() const
{
    QList<int> r;
    for (int i = 0; i < ListAnos->count(); ++i)
        if (ListAnos->item(i)->checkState() == Qt::Checked)
            r << ListAnos->item(i)->data(Qt::UserRole).toInt();
    return r;
}

void frmLluviaAnos::cmdAceptar_Click()
{
    // The dialog stays open after the message, so the user can tick a year or cancel.
    if (Marcados().isEmpty()) {
        Dialogos::MsgBox(kSinAno, Dialogos::vbOKOnly, QStringLiteral("Error"));
        return;
    }
    // Set before accept(), so it already holds when exec() returns to the caller.
    bAceptar = true;
    accept();
}
