/*
 * Shows the animals born on a birth's day as a tickable list and hands the chosen one to
 * CAsignacionCria. The first showing fills the list from pNacimiento, so the opener's fields must
 * be set before then. Ticking an item unticks the rest and makes it current, and accepting reads
 * the current item, not the tick. The dialog closes as accepted only when the assignment succeeds.
 */
#include "records/frmCriasCandidatas.h"

#include "core/DialogService.h"
#include "core/ui/TeclasDialogo.h"
#include "records/CAsignacionCria.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

frmCriasCandidatas::frmCriasCandidatas(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Crías nacidas en el día de parto"));
    setModal(true);
    auto* titulo = new QLabel(QStringLiteral("Crías nacidas en el día de parto"), this);
    titulo->setObjectName(QStringLiteral("Label1"));
    titulo->setAlignment(Qt::AlignCenter);
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("lstCriasCandidatas"));
    m_aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    m_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in the list would
    // then press one.
    for (QPushButton* b : {m_aceptar, m_cancelar})
        b->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(m_aceptar);
    botones->addWidget(m_cancelar);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(titulo);
    capa->addWidget(m_lista);
    capa->addLayout(botones);
    // A fixed border: the dialog keeps its size, grown only where the font needs it.
    setFixedSize(sizeHint().expandedTo(QSize(360, 280)));

    connect(m_lista, &QListWidget::itemChanged, this, &frmCriasCandidatas::marcado);
    connect(m_aceptar, &QPushButton::clicked, this, &frmCriasCandidatas::aceptar);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmCriasCandidatas::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}

void frmCriasCandidatas::showEvent(QShowEvent* e)
{
    // Showing the dialog again keeps the list and its ticks; a direct call to CargarCandidatas
    // beforehand also counts as the load.
    if (!m_cargado)
        CargarCandidatas();
    QDialog::showEvent(e);
}

void frmCriasCandidatas::CargarCandidatas()
{
    m_cargado = true;
    // Each item joins the list on construction, so setting its data, flags and check state would
    // emit itemChanged and call marcado along the way.
    const QSignalBlocker bloqueo(m_lista);
    m_lista->clear();
    for (const auto& c : CAsignacionCria::Candidatas(pNacimiento)) {
        auto* item = new QListWidgetItem(c.Texto, m_lista);
        item->setData(Qt::UserRole, c.IDAnimal);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void frmCriasCandidatas::marcado(QListWidgetItem* item)
{
    // Unticking leaves the current item as it is, so it can still be accepted.
    if (item->checkState() != Qt::Checked)
        return;
    // One candidate ticked at a time, and it becomes the current one.
    const QSignalBlocker bloqueo(m_lista);
    for (int i = 0; i < m_lista->count(); ++i)
        if (m_lista->item(i) != item)
            m_lista->item(i)->setCheckState(Qt::Unchecked);
    m_lista->setCurrentItem(item);
}

void frmCriasCandidatas::aceptar()
{
    // The list's current item: ticking makes an item current, and a
    // candidate clicked after the tick is the one taken.
    const QListWidgetItem* actual = m_lista->currentItem();
    // With no current item the number passed is 0, and Asignar decides the answer and the message.
    const qint32 cria = actual ? actual->data(Qt::UserRole).toInt() : 0;
    QString mensaje;
    const bool ok = CAsignacionCria::Asignar(pIdMadre, pNacimiento, cria, &mensaje);
    Dialogos::MsgBox(mensaje, Dialogos::vbOKOnly);
    if (ok)
        accept();
}
