/*
 * Runs a modal filter dialog whose state lives in the FiltroReproductor held by m_filtro: the
 * widgets pass each user action to the model, then redraw from what it holds. Choosing a subsystem
 * refills the criteria tabs and decides whether picFiltro shows the tick list or the three
 * calving-number boxes; choosing a criterion or ticking an entry rebuilds the list through
 * mostrarLista. Without a farm connection m_filtro stays null, so each handler tests it before
 * using it. Closing goes through the model's Aceptar or Cancelar first, and bInformes then carries
 * the answer to the caller.
 */
#include "animals/frmFiltroReproductor.h"

#include "core/ParametrosInforme.h"
#include "core/basFuncionesDatos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

frmFiltroReproductor::frmFiltroReproductor(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmFiltroReproductor"_s);
    setWindowTitle(u"Filtro Informes"_s);
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    tabSubSistema = new QTabBar(this);
    tabSubSistema->setObjectName(u"tabSubSistema"_s);
    for (const QString& s : FiltroReproductor::Subsistemas())
        tabSubSistema->addTab(s);
    raiz->addWidget(tabSubSistema);
    tabCualitativos = new QTabBar(this);
    tabCualitativos->setObjectName(u"tabCualitativos"_s);
    raiz->addWidget(tabCualitativos);

    picFiltro = new QStackedWidget(this);
    lstIncluir = new QListWidget(picFiltro);
    lstIncluir->setObjectName(u"lstIncluir"_s);
    picFiltro->addWidget(lstIncluir);
    PicReproduccion = new QWidget(picFiltro);
    PicReproduccion->setObjectName(u"PicReproduccion"_s);
    auto* parto = new QHBoxLayout(PicReproduccion);
    parto->addWidget(new QLabel(u"Número Parto:"_s, PicReproduccion));
    const QString etiquetas[3] = {u"Mayor que"_s, u"Menor que"_s, u"Igual a"_s};
    for (int i = 0; i < 3; ++i) {
        parto->addWidget(new QLabel(etiquetas[i], PicReproduccion));
        txtNumeroParto[i] = new QLineEdit(PicReproduccion);
        txtNumeroParto[i]->setObjectName(u"txtNumeroParto%1"_s.arg(i));
        parto->addWidget(txtNumeroParto[i]);
        // textEdited fires for typing but not for setText, so the refresh in txtNumeroParto_Change
        // does not call itself again.
        connect(txtNumeroParto[i], &QLineEdit::textEdited, this, [this, i] { txtNumeroParto_Change(i); });
    }
    picFiltro->addWidget(PicReproduccion);
    raiz->addWidget(picFiltro, 1);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    cmdTerminar = new QPushButton(u"&Aceptar"_s, this);
    cmdTerminar->setObjectName(u"cmdTerminar"_s);
    cmdTerminar->setDefault(true);
    cmdCancel = new QPushButton(u"&Cancelar"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    botones->addWidget(cmdTerminar);
    botones->addWidget(cmdCancel);
    raiz->addLayout(botones);

    connect(cmdTerminar, &QPushButton::clicked, this, &frmFiltroReproductor::cmdTerminar_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFiltroReproductor::cmdCancel_Click);
    // Connected after the subsystem tabs are added: the first addTab makes tab 0 current and
    // signals it, which would reach the handler before the model exists. The constructor calls
    // tabSubSistema_Click(0) itself once the model has opened.
    connect(tabSubSistema, &QTabBar::currentChanged, this, &frmFiltroReproductor::tabSubSistema_Click);
    connect(tabCualitativos, &QTabBar::currentChanged, this, &frmFiltroReproductor::tabCualitativos_Click);
    connect(lstIncluir, &QListWidget::itemChanged, this, &frmFiltroReproductor::lstIncluir_Click);

    m_c = basFunciones::ConexionFinca();
    if (!m_c)
        return;
    m_filtro = std::make_unique<FiltroReproductor>(*m_c, ParametrosInforme::actual());
    m_cargado = m_filtro->Abrir();
    if (m_cargado)
        tabSubSistema_Click(0);
}

frmFiltroReproductor::~frmFiltroReproductor() = default;

void frmFiltroReproductor::tabSubSistema_Click(int indice)
{
    if (!m_filtro || indice < 0)
        return;
    m_filtro->SeleccionarSubsistema(indice);
    {
        // Removing and adding tabs changes the current index several times; unblocked, each change
        // would select a passing criterion in the model and redraw the list.
        const QSignalBlocker b(tabCualitativos);
        while (tabCualitativos->count() > 0)
            tabCualitativos->removeTab(0);
        for (const QString& c : m_filtro->Criterios())
            tabCualitativos->addTab(c);
        tabCualitativos->setCurrentIndex(0);
    }
    picFiltro->setCurrentWidget(m_filtro->MuestraNumeroParto() ? PicReproduccion : static_cast<QWidget*>(lstIncluir));
    mostrarLista();
}

void frmFiltroReproductor::tabCualitativos_Click(int indice)
{
    if (!m_filtro || indice < 0)
        return;
    m_filtro->SeleccionarCriterio(indice);
    mostrarLista();
}

// The list shown is always the model's: rebuilt after every change.
void frmFiltroReproductor::mostrarLista()
{
    // The items belong to the list from their construction, so setting flags, ticks or data emits
    // itemChanged; the flag keeps lstIncluir_Click from taking that for a tick by the user.
    m_mostrando = true;
    const int actual = lstIncluir->currentRow();
    // An equal count stands for the same list. With 5 entries before and after, row 3 is current
    // again; going from 5 to 8 leaves the old row unrestored.
    const bool mismaLista = lstIncluir->count() == m_filtro->Lista().size();
    lstIncluir->clear();
    for (const FiltroReproductor::Entrada& e : m_filtro->Lista()) {
        auto* it = new QListWidgetItem(e.texto, lstIncluir);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        it->setCheckState(e.marcada ? Qt::Checked : Qt::Unchecked);
        if (e.id != 0)
            it->setData(Qt::UserRole, e.id);
    }
    if (mismaLista && actual >= 0)
        lstIncluir->setCurrentRow(actual);
    m_mostrando = false;
}

void frmFiltroReproductor::lstIncluir_Click(QListWidgetItem* item)
{
    if (m_mostrando || !m_filtro)
        return;
    const int fila = lstIncluir->row(item);
    // The tick goes to the model by row, so the list's order must match that of Lista().
    m_filtro->Marcar(fila, item->checkState() == Qt::Checked);
    // Rebuilding inside the item's own signal would free it under the view.
    QTimer::singleShot(0, this, [this, fila] {
        mostrarLista();
        lstIncluir->setCurrentRow(fila);
    });
}

void frmFiltroReproductor::txtNumeroParto_Change(int indice)
{
    if (!m_filtro)
        return;
    // On refusal the typed text and the other two boxes stay as they are, and the focus returns to
    // this box.
    if (!m_filtro->CambiarNumeroParto(indice, txtNumeroParto[indice]->text())) {
        txtNumeroParto[indice]->setFocus();
        return;
    }
    // One number can alter the others in the model, so they are read back; the box being typed in
    // is skipped, which leaves its cursor alone.
    for (int i = 0; i < 3; ++i)
        if (i != indice && txtNumeroParto[i]->text() != m_filtro->NumeroParto(i))
            txtNumeroParto[i]->setText(m_filtro->NumeroParto(i));
}

void frmFiltroReproductor::cmdTerminar_Click()
{
    if (m_filtro)
        m_filtro->Aceptar();
    // The model decides whether the dialog may close: while bInformes is false after Aceptar it
    // stays open.
    if (bInformes())
        accept();
}

void frmFiltroReproductor::cmdCancel_Click()
{
    if (m_filtro)
        m_filtro->Cancelar();
    // Must name the base class: a plain reject() would come back here through the override and
    // never end.
    QDialog::reject();
}

// Esc and the window's close button arrive here, so they cancel in the model just as the button
// does.
void frmFiltroReproductor::reject() { cmdCancel_Click(); }
