/*
 * Runs a modal dialog in which the user picks report criteria and sees them kept as rows of the
 * table Filtro. Choosing a subsystem tab rebuilds the criteria tabs, choosing a criteria tab fills
 * the list or shows the calving-number panel, and the stored rows then put the ticks back. A tick
 * changes Filtro at once, whereas the calving-number boxes wait for cmdTerminar_Click.
 * Programmatic changes to tabs and ticks run under signal blockers, so that the handlers answer
 * the user and not the dialog itself. The caller learns the outcome from bInformes.
 */
#include "reports/frmFiltroInformes.h"

#include "core/AtraparErrores.h"
#include "core/basFunciones.h"
#include "core/LectorNumero.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/ui/TeclasDialogo.h"
#include "utilities/basReportes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The criteria's failures go to the handler under this window's name.
const QString kVentana = QStringLiteral("frmFiltroInformes");
}  // namespace

frmFiltroInformes::frmFiltroInformes(db::Connection& c, const ParametrosInforme& estado, QWidget* parent)
    : QDialog(parent), m_c(c), m_estado(estado)
{
    setObjectName(u"frmFiltroInformes"_s);
    setWindowTitle(u"Filtro Informes"_s);
    setModal(true);

    // The tabs follow the order of Subsistemas(), because tabSubSistema_Click uses the tab index
    // to look up the key in that same list.
    tabSubSistema = new QTabBar(this);
    tabSubSistema->setObjectName(u"tabSubSistema"_s);
    for (const auto& s : FiltroInformes::Subsistemas())
        tabSubSistema->addTab(s.titulo);
    tabCualitativos = new QTabBar(this);
    tabCualitativos->setObjectName(u"tabCualitativos"_s);
    frmCualitativos = new QStackedWidget(this);
    frmCualitativos->setObjectName(u"frmCualitativos"_s);
    lstIncluir = new QListWidget(frmCualitativos);
    lstIncluir->setObjectName(u"lstIncluir"_s);
    PicReproduccion = new QWidget(frmCualitativos);
    PicReproduccion->setObjectName(u"PicReproduccion"_s);
    auto* panel = new QVBoxLayout(PicReproduccion);
    panel->addWidget(new QLabel(u"Número Parto:"_s, PicReproduccion));
    const char16_t* rotulos[] = {u"Mayor que", u"Menor que", u"Igual a"};
    for (int i = 0; i < 3; ++i) {
        auto* fila = new QHBoxLayout;
        auto* rotulo = new QLabel(QString::fromUtf16(rotulos[i]), PicReproduccion);
        txtNumeroParto[size_t(i)] = new QLineEdit(PicReproduccion);
        txtNumeroParto[size_t(i)]->setObjectName(u"txtNumeroParto%1"_s.arg(i));
        rotulo->setBuddy(txtNumeroParto[size_t(i)]);
        fila->addWidget(rotulo);
        fila->addWidget(txtNumeroParto[size_t(i)]);
        panel->addLayout(fila);
        // The index is captured by value, so each box reports its own position: 0 for the lower
        // bound, 1 for the upper bound, 2 for the exact value.
        connect(txtNumeroParto[size_t(i)], &QLineEdit::textChanged, this, [this, i] { txtNumeroParto_Change(i); });
    }
    panel->addStretch();
    frmCualitativos->addWidget(lstIncluir);
    frmCualitativos->addWidget(PicReproduccion);
    cmdTerminar = new QPushButton(u"&Aceptar"_s, this);
    cmdTerminar->setObjectName(u"cmdTerminar"_s);
    // With auto-default off on both buttons, Qt makes neither the one that Enter would press from
    // a text box.
    cmdTerminar->setAutoDefault(false);
    cmdCancel = new QPushButton(u"&Cancelar"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    cmdCancel->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdTerminar);
    botones->addWidget(cmdCancel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(tabSubSistema);
    l->addWidget(tabCualitativos);
    l->addWidget(frmCualitativos);
    l->addLayout(botones);
    resize(540, 420);  // every criteria tab in sight

    // Connected only after the subsystem tabs are in: adding the first tab to a QTabBar already
    // emits currentChanged, which would fill the lists before Filtro has been made again.
    connect(tabSubSistema, &QTabBar::currentChanged, this, &frmFiltroInformes::tabSubSistema_Click);
    connect(tabCualitativos, &QTabBar::currentChanged, this, &frmFiltroInformes::tabCualitativos_Click);
    connect(lstIncluir, &QListWidget::itemChanged, this, &frmFiltroInformes::lstIncluir_Click);
    connect(cmdTerminar, &QPushButton::clicked, this, &frmFiltroInformes::cmdTerminar_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFiltroInformes::cmdCancel_Click);

    // Every opening starts from no criteria, Filtro made again as the
    // opening's own step: leaving there, the first tab is not shown.
    if (basReportes::RehacerFiltro(m_c, u"Form_Load"_s, kVentana, 0).siguio())
        tabSubSistema_Click(0);
}

// The pointer leads into m_pestanas and is good only until tabSubSistema_Click replaces that
// vector. It is null while there are no criteria tabs, as when the opening step was left, so
// callers test it first.
const FiltroInformes::Pestana* frmFiltroInformes::pestanaActual() const
{
    const int i = tabCualitativos->currentIndex();
    return i >= 0 && size_t(i) < m_pestanas.size() ? &m_pestanas[size_t(i)] : nullptr;
}

void frmFiltroInformes::tabSubSistema_Click(int indice)
{
    // QTabBar reports -1 when it has no current tab, and that is no index into Subsistemas().
    if (indice < 0)
        return;
    lstIncluir->clear();
    m_pestanas = FiltroInformes::Pestanas(FiltroInformes::Subsistemas()[size_t(indice)].clave);
    {
        // m_pestanas already holds the new subsystem here while the bar still shows the old tabs.
        // Unblocked, the removals and additions would emit currentChanged and load lists for
        // passing indexes, so one explicit call follows once both agree.
        const QSignalBlocker b(tabCualitativos);
        while (tabCualitativos->count() > 0)
            tabCualitativos->removeTab(0);
        for (const auto& p : m_pestanas)
            tabCualitativos->addTab(p.titulo);
        tabCualitativos->setCurrentIndex(0);
    }
    tabCualitativos_Click(0);
}

void frmFiltroInformes::tabCualitativos_Click(int)
{
    bListaActiva = false;
    lstIncluir->clear();
    const FiltroInformes::Pestana* p = pestanaActual();
    if (!p)
        return;
    // A tab without an all-entry text has no list: it is the calving-number panel. bListaActiva
    // stays false while that panel is shown.
    if (p->todos.isEmpty()) {
        frmCualitativos->setCurrentWidget(PicReproduccion);
        return;
    }
    frmCualitativos->setCurrentWidget(lstIncluir);
    {
        const QSignalBlocker b(lstIncluir);
        auto agregar = [&](const QString& texto, bool marcado) {
            auto* item = new QListWidgetItem(texto, lstIncluir);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
        };
        // The all-entry must be row 0. The loops over real entries start at 1, and
        // lstIncluir_Click finds it by that position.
        agregar(p->todos, true);
        // A list that cannot be read leaves the all-entry alone.
        QStringList entradas;
        AtraparErrores(u"tabCualitativos_Click"_s, kVentana,
                       [&] { entradas = FiltroInformes::Entradas(m_c, m_estado, *p); });
        for (const QString& e : entradas)
            agregar(e, false);
        if (lstIncluir->count() > 0)
            lstIncluir->setCurrentRow(0);
    }
    SeleccionadosLista();
}

// Ticks the entries whose text equals a stored Valor of this tab. With rows "A" and "B" stored,
// both are ticked and the all-entry loses its tick; with no row, or only values the list lacks,
// the all-entry stays ticked.
void frmFiltroInformes::SeleccionadosLista()
{
    bListaActiva = false;
    const FiltroInformes::Pestana* p = pestanaActual();
    if (p) {
        const QSignalBlocker b(lstIncluir);
        bool alguno = false;
        AtraparErrores(u"SeleccionadosLista"_s, kVentana, [&] {
            // Leaves only the lambda: without the table there is nothing to restore, and the list
            // still goes live below.
            if (!m_c.hasTable(u"Filtro"_s))
                return;
            db::Statement st =
                m_c.prepare(u"SELECT Valor FROM Filtro WHERE Subsistema = ? AND Item = ? AND Tipo = 1"_s);
            st.bindAll({p->subsistema, p->item});
            while (st.next()) {
                const QString v = st.value(0).toString();
                for (int i = 1; i < lstIncluir->count(); ++i)
                    if (lstIncluir->item(i)->text() == v) {
                        lstIncluir->item(i)->setCheckState(Qt::Checked);
                        alguno = true;
                    }
            }
        });
        // Kept outside the trapped read, so that entries ticked before a failure still clear the
        // all-entry. A match also proves that row 0 exists.
        if (alguno)
            lstIncluir->item(0)->setCheckState(Qt::Unchecked);
    }
    // Live again whatever the read gave: a tick then always writes its row.
    bListaActiva = true;
}

// Called after the check state has changed, so marcado is the new state. Ticking "A" adds its row
// and clears the all-entry; unticking "A" as the last one removes the row and ticks the all-entry
// again; ticking the all-entry removes the rows of the ticked entries. Unticking the all-entry
// while nothing else is ticked puts its tick straight back.
void frmFiltroInformes::lstIncluir_Click(QListWidgetItem* item)
{
    const FiltroInformes::Pestana* p = pestanaActual();
    if (!bListaActiva || !p || !item)
        return;
    // The check states set below would otherwise emit itemChanged and enter this method again.
    const QSignalBlocker b(lstIncluir);
    QListWidgetItem* todos = lstIncluir->item(0);
    const bool marcado = item->checkState() == Qt::Checked;
    if (item != todos) {
        if (marcado) {
            basReportes::AgregarCriterio(p->subsistema, p->item, item->text(), basReportes::kCualitativo, kVentana);
            todos->setCheckState(Qt::Unchecked);
        } else {
            basReportes::QuitarCriterio(p->subsistema, p->item, item->text(), basReportes::kCualitativo, kVentana);
        }
    } else if (marcado) {
        for (int i = 1; i < lstIncluir->count(); ++i)
            if (lstIncluir->item(i)->checkState() == Qt::Checked) {
                basReportes::QuitarCriterio(p->subsistema, p->item, lstIncluir->item(i)->text(), basReportes::kCualitativo,
                                            kVentana);
                lstIncluir->item(i)->setCheckState(Qt::Unchecked);
            }
    }
    // The all-entry is ticked exactly when no other entry is.
    if (!marcado) {
        bool alguno = false;
        for (int i = 1; i < lstIncluir->count(); ++i)
            alguno = alguno || lstIncluir->item(i)->checkState() == Qt::Checked;
        if (!alguno)
            todos->setCheckState(Qt::Checked);
    }
}

void frmFiltroInformes::txtNumeroParto_Change(int indice)
{
    // Blanks alone are an empty box; a tab is a text that is no number.
    const QString t = txtNumeroParto[size_t(indice)]->text();
    // This also ends the chain started by the clear() calls below, which fire textChanged on the
    // other boxes and come back here with an empty text.
    if (basFunciones::Trim(t).isEmpty())
        return;
    // A number as the farmer types one ("2,5" too), read by the one reader.
    if (!LectorNumero::Numero(t)) {
        // The text stays for the user to correct, and the other boxes keep theirs.
        txtNumeroParto[size_t(indice)]->setFocus();
        return;
    }
    // An exact value and a range exclude each other.
    if (indice == 2) {
        txtNumeroParto[0]->clear();
        txtNumeroParto[1]->clear();
    } else {
        txtNumeroParto[2]->clear();
    }
}

void frmFiltroInformes::cmdTerminar_Click()
{
    // The arguments go in as exact value, lower bound, upper bound, which is not the order of the
    // boxes.
    for (const QString& v : basReportes::ValoresCuantitativos(txtNumeroParto[2]->text(), txtNumeroParto[0]->text(),
                                                             txtNumeroParto[1]->text()))
        basReportes::AgregarCriterio(u"Poblacion"_s, u"NumeroParto"_s, v, basReportes::kCuantitativo, kVentana);
    bInformes = true;
    accept();
}

// Takes back no row: what the ticks have written stays in Filtro, and bInformes alone tells the
// caller that the user cancelled.
void frmFiltroInformes::cmdCancel_Click()
{
    bInformes = false;
    // The qualified call is needed, since the override of reject() leads back here and would
    // recurse without end.
    QDialog::reject();
}

// QDialog also calls reject() when the window is closed, so that way out clears bInformes too.
void frmFiltroInformes::reject() { cmdCancel_Click(); }

void frmFiltroInformes::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::SinCancelar(e))
        QDialog::keyPressEvent(e);
}
