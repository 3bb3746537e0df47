/*
 * Shows a list of tickable entries whose content and purpose come from a separate behaviour
 * object. The behaviour sets the title and kind and adds the entries in ConfigurarForm. The dialog
 * does not call the behaviour itself: it emits the ticked entries, and its host has to pass them
 * to the behaviour's Aceptar. Accepting also closes the dialog, so the host hears aceptar first
 * and cancelar after it.
 */
#include "indicators/frmSeleccionGenerica.h"

#include "indicators/CConfiguracionChart.h"
#include "indicators/basDashboard.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/grid/Twips.h"
#include "core/ui/TeclasDialogo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

frmSeleccionGenerica::frmSeleccionGenerica(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmSeleccionGenerica"_s);
    setWindowTitle(u"Seleccione una opción"_s);
    // Qt deletes the dialog once it closes, so it must be created with new and its pointer not
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    m_todos = new QCheckBox(u"Todos"_s, this);
    m_todos->setObjectName(u"chkTodos"_s);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(u"lstElementos"_s);
    auto* aceptar = new QPushButton(u"Aceptar"_s, this);
    aceptar->setObjectName(u"cmdAceptar"_s);
    // Without auto-default buttons, Enter in the list does not press one of them.
    aceptar->setAutoDefault(false);
    auto* cancelar = new QPushButton(u"Cancelar"_s, this);
    cancelar->setObjectName(u"cmdCancelar"_s);
    cancelar->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addWidget(aceptar);
    botones->addStretch();
    botones->addWidget(cancelar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_todos, 0, Qt::AlignLeft);
    v->addWidget(m_lista, 1);
    v->addLayout(botones);
    // A fixed border of 4365 x 4575 twips, grown where the font needs it.
    Twips::fixAtLeast(this, 4365, 4575);

    // The signal clicked answers the user's click, not a setChecked from code. The blocker keeps
    // the itemChanged handler below from running at each tick; in kind 0 that handler would untick
    // the other entries every time.
    connect(m_todos, &QCheckBox::clicked, this, [this](bool marcado) {
        QSignalBlocker b(m_lista);
        for (int i = 0; i < m_lista->count(); ++i)
            m_lista->item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    });
    connect(m_lista, &QListWidget::itemChanged, this, [this](QListWidgetItem* cambiado) {
        // Only a new tick in kind 0 has work to do. Unticking passes through, so the list may end
        // with nothing ticked.
        if (m_tipo != 0 || cambiado->checkState() != Qt::Checked)
            return;
        QSignalBlocker b(m_lista);
        for (int i = 0; i < m_lista->count(); ++i)
            if (m_lista->item(i) != cambiado)
                m_lista->item(i)->setCheckState(Qt::Unchecked);
    });
    connect(aceptar, &QPushButton::clicked, this, [this] {
        // The signal needs this-> because the local button bears the same name. It goes out before
        // close, while the list can still be read.
        emit this->aceptar(marcados());
        close();
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::close);
}

void frmSeleccionGenerica::OcultarChkTodos()
{
    m_todos->hide();
}

void frmSeleccionGenerica::agregar(const QString& clave, const QString& texto, bool marcado)
{
    // Giving the list as parent adds the item at once and makes the list its owner. The later
    // setCheckState therefore fires itemChanged: in kind 0, adding A and B both ticked leaves only
    // B ticked. Set the kind before adding entries.
    auto* item = new QListWidgetItem(texto, m_lista);
    item->setData(Qt::UserRole, clave);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
}

std::vector<ElementoSeleccion> frmSeleccionGenerica::marcados() const
{
    std::vector<ElementoSeleccion> r;
    for (int i = 0; i < m_lista->count(); ++i)
        if (m_lista->item(i)->checkState() == Qt::Checked)
            r.push_back({m_lista->item(i)->data(Qt::UserRole).toString(), m_lista->item(i)->text()});
    return r;
}

// Accepting, rejecting and closing a visible dialog all end here, which is why the notice is sent
// from this place; m_cerrado keeps a second call from repeating it.
void frmSeleccionGenerica::done(int r)
{
    // However it closes, the host hears it once.
    if (!m_cerrado) {
        m_cerrado = true;
        emit cancelar();
    }
    QDialog::done(r);
}

void CSeleccionGenIndicadores::ConfigurarForm(frmSeleccionGenerica& dialogo)
{
    dialogo.setWindowTitle(u"Active/Desactive indicadores"_s);
    dialogo.setTipoSeleccionLista(1);
    // The list is the general list-view filler's: a failed read is told under
    // its name, and going on opens the dialog with the list empty.
    std::vector<basDashboard::Elemento> elementos;
    AtraparErrores(u"CargarListViewGral"_s, u"basFunciones"_s,
                   [&] { elementos = basDashboard::IndicadoresConfigurados(); });
    for (const basDashboard::Elemento& e : elementos)
        dialogo.agregar(QString::number(e.id), e.texto, e.marcado);
}

void CSeleccionGenIndicadores::Aceptar(const std::vector<ElementoSeleccion>& elementos)
{
    // The keys are the ids ConfigurarForm wrote as text. With nothing ticked the empty list is
    // still passed on.
    std::vector<qint64> ids;
    for (const ElementoSeleccion& e : elementos)
        ids.push_back(e.clave.toLongLong());
    if (CConfiguracionChart::ActivarIndicadores(ids))
        Dialogos::MsgBox(u"Indicadores de dashboard activados/desactivados satisfactoriamente"_s, Dialogos::vbOKOnly);
    else
        Dialogos::MsgBox(u"Hubo errores al intentar activar/desactivar indicadores"_s,
                         Dialogos::vbOKOnly | Dialogos::vbCritical);
}

void frmSeleccionGenerica::keyPressEvent(QKeyEvent* e)
{
    // A key not taken by the helper goes to QDialog, where Esc would close the dialog.
    if (!TeclasDialogo::SinCancelar(e))
        QDialog::keyPressEvent(e);
}
