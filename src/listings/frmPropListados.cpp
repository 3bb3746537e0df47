/*
 * Shows what is stored about one saved listing and lets its name, the only editable part, be
 * changed. The constructor reads the properties once and fills two tabs; nothing is written until
 * Aceptar, which passes the old and new names to RenombrarListado() and closes only if that
 * succeeds or the name is unchanged. After a rename it runs a callback shared by all windows of
 * this class.
 */
#include "listings/frmPropListados.h"

#include "listings/custom/ListadosGuardados.h"

#include "core/db/SqlFunctions.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace basListados {

namespace {
// One callback for the whole program, created empty at the first call. Returning a reference lets
// setAlRenombrar() replace it and cmdAceptar_Click() run it; the latter tests it first, because
// calling an empty std::function throws.
std::function<void()>& alRenombrar()
{
    static std::function<void()> f;
    return f;
}
}  // namespace

frmPropListados::frmPropListados(const QString& listado, QWidget* parent) : QDialog(parent), m_actual(listado)
{
    setObjectName(u"frmPropListados"_s);
    const basListados::PropiedadesListado p = basListados::LeerPropiedades(listado);
    setWindowTitle(u"Propiedades del listado "_s + listado);

    tabOpciones = new QTabWidget(this);
    tabOpciones->setObjectName(u"tabOpciones"_s);
    auto* general = new QWidget(tabOpciones);
    general->setObjectName(u"picOptions(0)"_s);
    txtNombre = new QLineEdit(listado, general);
    txtNombre->setObjectName(u"txtNombre"_s);
    txtNombre->setToolTip(u"Desde este punto puede renombrar el listado"_s);
    lblFecha = new QLabel(db::formatDateTime(p.creado.date(), p.creado.time(), u"General Date"), general);
    lblFecha->setObjectName(u"lblFecha"_s);
    lstCampos = new QListWidget(general);
    lstCampos->setObjectName(u"lstCampos"_s);
    lstCampos->addItems(p.campos);
    auto* fg = new QFormLayout(general);
    fg->addRow(u"Nombre:"_s, txtNombre);
    fg->addRow(u"Fecha de creación:"_s, lblFecha);
    fg->addRow(new QLabel(u"Campos considerados en el listado:"_s, general));
    fg->addRow(lstCampos);
    tabOpciones->addTab(general, u"General"_s);
    tabOpciones->setTabToolTip(0, u"Información general del listado"_s);

    auto* grupos = new QWidget(tabOpciones);
    grupos->setObjectName(u"picOptions(1)"_s);
    lstGrupos = new QListWidget(grupos);
    lstGrupos->setObjectName(u"lstGrupos"_s);
    lstGrupos->addItems(p.grupos);
    lstOrden = new QListWidget(grupos);
    lstOrden->setObjectName(u"lstOrden"_s);
    lstOrden->addItems(p.orden);
    auto* vg = new QVBoxLayout(grupos);
    vg->addWidget(new QLabel(u"Campos usados para agrupar:"_s, grupos));
    vg->addWidget(lstGrupos);
    vg->addWidget(new QLabel(u"Campos usados para ordenar:"_s, grupos));
    vg->addWidget(lstOrden);
    tabOpciones->addTab(grupos, u"Grupos y Orden"_s);
    tabOpciones->setTabToolTip(1, u"Campos incluidos en el listado"_s);

    auto* botones = new QDialogButtonBox(this);
    auto* aceptar = botones->addButton(u"&Aceptar"_s, QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(u"cmdAceptar"_s);
    aceptar->setDefault(true);
    auto* cancelar = botones->addButton(u"&Cancelar"_s, QDialogButtonBox::RejectRole);
    cancelar->setObjectName(u"cmdCancelar"_s);
    auto* l = new QVBoxLayout(this);
    l->addWidget(tabOpciones);
    l->addWidget(botones);
    // A fixed dialog border: the size its controls give it.
    setFixedSize(sizeHint());
    // Nothing is connected to the button box's accepted() signal: pressing Aceptar closes the
    // window only when cmdAceptar_Click() calls accept().
    connect(aceptar, &QPushButton::clicked, this, &frmPropListados::cmdAceptar_Click);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The whole name is selected each time the box gets the focus (after a
    // click has placed its cursor).
    txtNombre->installEventFilter(this);
    QTimer::singleShot(0, txtNombre, [this] { txtNombre->selectAll(); });
}

// Only watches: the event is always passed on, so the box handles its focus as usual, and the
// selection runs from the event loop afterwards.
bool frmPropListados::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == txtNombre && evento->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtNombre, [this] { txtNombre->selectAll(); });
    return QDialog::eventFilter(objeto, evento);
}

// Replaces whatever was installed before. Anything f captures by reference has to live as long as
// f stays installed; an empty function turns the notice off.
void frmPropListados::setAlRenombrar(std::function<void()> f)
{
    alRenombrar() = std::move(f);
}

void frmPropListados::cmdAceptar_Click()
{
    const QString nuevo = txtNombre->text();
    // The comparison is exact and the text is not trimmed: changing only a capital or adding a
    // space counts as a rename. An unchanged name closes the window with renombrado() still false.
    if (nuevo == m_actual) {
        accept();
        return;
    }
    bool repetido = false;
    if (!basListados::RenombrarListado(m_actual, nuevo, &repetido)) {
        // A taken name gives the box the current name back; after another
        // failure the typed name stays to try again. The focus stays where
        // Aceptar was pressed from.
        if (repetido)
            txtNombre->setText(m_actual);
        return;
    }
    // Set before the callback runs, so the callback already sees renombrado() as true; the window
    // is still open at that moment.
    m_renombrado = true;
    if (alRenombrar())
        alRenombrar()();
    accept();
}

void frmPropListados::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+Tab goes to the next tab, from the last back to the first.
    if (e->key() == Qt::Key_Tab && e->modifiers() & Qt::ControlModifier) {
        // With the two tabs, index 0 goes to 1 and index 1 to (1 + 1) % 2 = 0.
        tabOpciones->setCurrentIndex((tabOpciones->currentIndex() + 1) % tabOpciones->count());
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace basListados
