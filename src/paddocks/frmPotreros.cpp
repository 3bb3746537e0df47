/*
 * Shows the paddocks of the open farm as a tree and as a list, with the animals of the chosen one
 * beside them, and lets animals be moved by dragging them onto another paddock. Clicks and arrow
 * keys end in listar, which reads the animals for a paddock on the date in the box and refills the
 * list. A drag leaves its keys in m_colItems; an event filter on each paddock view checks the
 * target, and soltar then moves the animals one by one. The flag m_editando is up while code
 * changes the views, so their signals are not taken for a user's rename or choice. Work that can
 * fail mostly runs through the central error handler, whose answer decides whether a command goes
 * on. Closing the window closes the farm, after a question and after the other windows have
 * closed.
 */
#include "paddocks/frmPotreros.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/basFuncionesArchivos.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/CambiosFinca.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/VariablesGlobales.h"
#include "core/basDatos.h"
#include "core/basFunciones.h"
#include "core/basFuncionesConsultas.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WindowManager.h"
#include "entry/frmSalidas.h"
#include "entry/frmSalud.h"
#include "listings/pipeline/basListados.h"
#include "paddocks/CPotrero.h"
#include "paddocks/DetallePotrero.h"
#include "paddocks/EspacioPotreros.h"
#include "paddocks/FiltroPotrero.h"
#include "paddocks/PendientesPotreros.h"
#include "paddocks/TransferenciaPotreros.h"
#include "paddocks/basPotreros.h"
#include "paddocks/frmDetallePotrero.h"
#include "paddocks/frmPopup.h"
#include "paddocks/frmServicios.h"
#include "paddocks/frmTransferencia.h"
#include "records/CListaGrupo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Module name given to the error handler for the window's own steps; the menu commands use
// kModuloMenu instead.
const QString kModulo = QStringLiteral("frmPotreros");
// Role under which paddock and animal items carry their key. The drop filter reads it through the
// model index, so tree items must hold it in column 0.
constexpr int kRolClave = Qt::UserRole;

// Runs a step through the central handler under the window's procedure name.
template <typename F>
void trap(const QString& procedimiento, F&& paso)
{
    AtraparErrores(procedimiento, kModulo, std::forward<F>(paso));
}

// The animal menu's commands belong to the menu host and report under it.
const QString kModuloMenu = QStringLiteral("frmPopup");

// Same as trap, but a failure is reported under the menu's module.
template <typename F>
void trapMenu(const QString& procedimiento, F&& paso)
{
    AtraparErrores(procedimiento, kModuloMenu, std::forward<F>(paso));
}

// Looks in the program folder first and then in the shared one, and the first existing file wins.
// With neither there the icon is null, which listar tests to fall back on another size.
QIcon icono(const QString& archivo)
{
    for (const QString& base : {AppPaths::programFolder(), AppPaths::shareDir()}) {
        const QString ruta = QDir(base).filePath(QStringLiteral("res/") + archivo);
        if (QFile::exists(ruta))
            return QIcon(ruta);
    }
    return {};
}

// Only for use while a farm is open: the handle is dereferenced as it comes.
db::Connection& conexion()
{
    return *FarmHandles::farmConnection();
}
}  // namespace

// The animal list as a drag source: the keys of the selected items go to
// the window's m_colItems and the data carries their count as text.
class ListaAnimalesPotrero : public QListWidget {
public:
    explicit ListaAnimalesPotrero(frmPotreros* ventana) : QListWidget(ventana), m_ventana(ventana) {}

protected:
    // A press on a selected animal keeps the selection, so it can be dragged
    // whole; without a drag the release selects that animal alone.
    void mousePressEvent(QMouseEvent* e) override
    {
        // The press point is kept in viewport coordinates; the release and the start of a drag
        // both look up their item from it, not from where the pointer is by then.
        m_inicio = e->position().toPoint();
        QListWidgetItem* item = itemAt(m_inicio);
        // Put off only for a plain left press on an item already selected. With Ctrl or Shift, or
        // on an unselected item, the view's own press changes the selection at once.
        m_soloAlSoltar = e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier && item && item->isSelected();
        if (m_soloAlSoltar) {
            // NoUpdate moves the current item without touching the selection. The early return
            // matters too: the view's press would reduce a selection of five animals to the one
            // under the pointer before the drag could begin.
            setCurrentItem(item, QItemSelectionModel::NoUpdate);
            e->accept();
            return;
        }
        QListWidget::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Still set here means that no drag and no double click came after the press, so it was a
        // simple click and the selection now shrinks to that animal.
        if (m_soloAlSoltar) {
            m_soloAlSoltar = false;
            if (QListWidgetItem* item = itemAt(m_inicio))
                setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
        }
        QListWidget::mouseReleaseEvent(e);
    }
    // A double click on an animal opens its record. The press above keeps a
    // selected item's selection and skips the view's own press, so the
    // view would not see the double click as one on that item.
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // Lowered so that the release ending the double click does not reduce the selection.
        m_soloAlSoltar = false;
        if (e->button() == Qt::LeftButton) {
            if (QListWidgetItem* item = itemAt(e->position().toPoint())) {
                e->accept();
                m_ventana->AbrirFichaAnimal(item, QStringLiteral("lvwAnimales_DblClick"), true);
                return;
            }
        }
        QListWidget::mouseDoubleClickEvent(e);
    }
    // Enter opens the record of the animal in hand.
    void keyPressEvent(QKeyEvent* e) override
    {
        // With no current item there is nothing to open, and the key goes on to the view.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentItem()) {
            e->accept();
            m_ventana->AbrirFichaAnimal(currentItem(), QStringLiteral("lvwAnimales_KeyPress"), true);
            return;
        }
        QListWidget::keyPressEvent(e);
    }
    // The left button alone, pulled from an item: the selection is dragged.
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // The comparison is exact, so a second button held down prevents the drag. The distance is
        // measured from the press, which keeps a slight tremble of the hand within a click.
        if (e->buttons() == Qt::LeftButton && itemAt(m_inicio) && itemAt(m_inicio)->isSelected()
            && (e->position().toPoint() - m_inicio).manhattanLength() >= QApplication::startDragDistance()) {
            // The press has become a drag, so a later release must leave the selection whole.
            m_soloAlSoltar = false;
            startDrag(Qt::MoveAction);
            return;
        }
        QListWidget::mouseMoveEvent(e);
    }
    // Fills m_colItems afresh in row order before the drag starts, because the drop handlers read
    // the keys from there and not from the dragged data. An empty selection starts no drag. The
    // result of exec is not used: the window takes moved animals off the list itself, in
    // SoltarEnArbol or SoltarEnLista.
    void startDrag(Qt::DropActions) override
    {
        m_ventana->m_colItems.clear();
        for (int i = 0; i < count(); ++i)
            if (item(i)->isSelected())
                m_ventana->m_colItems << item(i)->data(kRolClave).toString();
        if (m_ventana->m_colItems.isEmpty())
            return;
        // Qt disposes of the QDrag once the drag is over, and the QDrag owns the data set on it.
        auto* arrastre = new QDrag(this);
        arrastre->setMimeData(m_ventana->datosArrastre());
        arrastre->exec(Qt::MoveAction);
    }

private:
    frmPotreros* m_ventana;
    QPoint m_inicio;
    // Set by a press on a selected item while it is still open whether a click or a drag will
    // follow.
    bool m_soloAlSoltar = false;
};

// Drops on the tree and on the paddock list: only drags that started in this
// window's animal list, never onto the current paddock or empty space.
class DestinoPotreros : public QObject {
public:
    // The filter is a child of its view and goes with it, so the window keeps no pointer. It sits
    // on the viewport because that is the widget of an item view that receives drag events.
    DestinoPotreros(frmPotreros* ventana, QAbstractItemView* vista) : QObject(vista), m_ventana(ventana), m_vista(vista)
    {
        vista->viewport()->installEventFilter(this);
        vista->viewport()->setAcceptDrops(true);
    }

protected:
    // Returning true keeps the event from the view, whose own drop handling would otherwise decide
    // again; false lets it through.
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Enter and move events derive from QDropEvent in Qt, so one cast serves both.
            auto* d = static_cast<QDropEvent*>(e);
            const QModelIndex i = m_vista->indexAt(d->position().toPoint());
            // Kept apart from the full check: a drag from this window over a refused paddock is
            // still highlighted, while a foreign drag changes nothing on screen.
            const bool propio = m_ventana->esArrastrePropio(d->mimeData());
            const bool vale = propio && i.isValid()
                              && m_ventana->esDestinoValido(i.data(kRolClave).toString());
            // The paddock under the pointer is highlighted, the current one
            // too (it refuses the drop); over empty space the last one stays.
            if (propio && i.isValid())
                resaltar(i);
            if (vale) {
                d->setDropAction(Qt::MoveAction);
                d->accept();
            } else if (e->type() == QEvent::DragEnter && propio) {
                // Qt sends no moves to a widget that refused the enter event, so a drag coming in
                // over empty space could never reach a valid paddock if this one were refused.
                d->accept();  // keeps receiving moves; each one decides
            } else {
                d->ignore();
            }
            // The refusal is given for the item's whole rectangle, so Qt may leave out further
            // moves inside it. The type is tested as well because an enter event also passes the
            // cast.
            if (auto* m = dynamic_cast<QDragMoveEvent*>(d); m && !vale && e->type() == QEvent::DragMove)
                m->ignore(m_vista->visualRect(i));
            return true;
        }
        case QEvent::DragLeave:
            resaltar({});
            return false;
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            const QModelIndex i = m_vista->indexAt(d->position().toPoint());
            // The highlight goes before the move runs, since the move can stop on message boxes
            // and end by refilling the lists.
            resaltar({});
            // Checked again here: the enter event is accepted even over a place that cannot take
            // the drop, so acceptance so far proves nothing about this point.
            if (!m_ventana->esArrastrePropio(d->mimeData()) || !i.isValid()
                || !m_ventana->esDestinoValido(i.data(kRolClave).toString())) {
                // Taken with no action, so it reaches no other widget.
                d->setDropAction(Qt::IgnoreAction);
                d->accept();
                return true;
            }
            d->setDropAction(Qt::MoveAction);
            d->accept();
            // The view decides the rules of the move. The tree has the animal's origin checked and
            // lists the paddock again; the list skips that check and only takes out the rows that
            // moved.
            if (auto* arbol = qobject_cast<QTreeWidget*>(m_vista))
                m_ventana->SoltarEnArbol(arbol->itemFromIndex(i));
            else if (auto* lista = qobject_cast<QListWidget*>(m_vista))
                m_ventana->SoltarEnLista(lista->itemFromIndex(i));
            return true;
        }
        default:
            return false;
        }
    }

private:
    // Keeps at most one item highlighted: the old one loses its background before the new one gets
    // it. An invalid index just clears. The same index again returns at once, which is the usual
    // case as moves stream in over one item.
    void resaltar(const QModelIndex& i)
    {
        if (m_resaltado == i)
            return;
        // A highlight is no rename: the views' item-changed signals stay quiet.
        const QSignalBlocker quieto(m_vista);
        if (m_resaltado.isValid())
            m_vista->model()->setData(m_resaltado, QVariant(), Qt::BackgroundRole);
        m_resaltado = i;
        if (i.isValid())
            m_vista->model()->setData(i, m_vista->palette().highlight(), Qt::BackgroundRole);
    }

    frmPotreros* m_ventana;
    QAbstractItemView* m_vista;
    // Persistent, so it turns invalid by itself if the item is removed while highlighted, and
    // resaltar then has nothing to clear.
    QPersistentModelIndex m_resaltado;
};

namespace {
// Private data format that marks a drag as coming from one of these windows.
const QString kFormatoPropio = QStringLiteral("application/x-veskarol-potreros");
}

// Three selected animals give the text "3". The private format holds this window's address as a
// number, which is how esArrastrePropio knows its own drags; the keys themselves do not travel.
QMimeData* frmPotreros::datosArrastre() const
{
    auto* datos = new QMimeData;
    datos->setText(QString::number(m_colItems.size()));
    datos->setData(kFormatoPropio, QByteArray::number(quintptr(this)));
    return datos;
}

// Null data is refused, and so is a drag without the private format: its data reads as empty,
// which never equals a written number. The address also refuses a drag from another window of this
// same class.
bool frmPotreros::esArrastrePropio(const QMimeData* datos) const
{
    return datos && datos->data(kFormatoPropio) == QByteArray::number(quintptr(this));
}

// Returns a reference to one shared function, so other code can assign it without this window
// knowing that code. It is empty until assigned, and closeEvent tests it before calling.
std::function<void()>& frmPotreros::AlCerrarFinca()
{
    static std::function<void()> f;
    return f;
}

// The order counts: conectar needs the widgets of both building methods, and Form_Load comes last
// because it fills those widgets and reads the date box.
frmPotreros::frmPotreros(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPotreros"));
    setWindowTitle(QStringLiteral("Corrales"));
    // An accepted close deletes the window, so nothing may rely on it after closeEvent has
    // accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    QHBoxLayout* barra = construirBarra();
    construirListas();
    auto* divisor = new QSplitter(this);
    divisor->addWidget(m_pestanas);
    divisor->addWidget(m_lvwAnimales);
    // Extra width goes to the animals; the paddock tabs keep theirs.
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({200, 760});
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(4, 4, 4, 4);
    capa->addLayout(barra);
    capa->addWidget(divisor, 1);
    resize(960, 360);
    conectar();
    Form_Load();
}

// The date and the totals over the lists.
QHBoxLayout* frmPotreros::construirBarra()
{
    auto* fecha = new QLabel(QStringLiteral("Fecha :"), this);
    m_dtFecha = new CajaFecha(this);
    m_dtFecha->setObjectName(QStringLiteral("dtFecha"));
    m_dtFecha->setCalendarPopup(true);
    fecha->setBuddy(m_dtFecha);
    m_label3 = new QLabel(QStringLiteral("Total animales en"), this);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    QFont negrita = m_label1->font();
    negrita.setBold(true);
    m_label1->setFont(negrita);
    m_lblTotalAnimales = new QLabel(QStringLiteral("0"), this);
    m_lblTotalAnimales->setObjectName(QStringLiteral("lblTotalAnimales"));
    m_lblTipoIdentificacion = new QLabel(this);
    m_lblTipoIdentificacion->setObjectName(QStringLiteral("lblTipoIdentificacion"));
    m_lblUltimaSincronizacion = new QLabel(this);
    m_lblUltimaSincronizacion->setObjectName(QStringLiteral("lblUltimaSincronizacion"));
    auto* barra = new QHBoxLayout;
    barra->addWidget(fecha);
    barra->addWidget(m_dtFecha);
    barra->addSpacing(12);
    barra->addWidget(m_label3);
    barra->addWidget(m_label1);
    barra->addWidget(m_lblTotalAnimales);
    barra->addStretch(1);
    barra->addWidget(m_lblTipoIdentificacion);
    barra->addSpacing(12);
    barra->addWidget(m_lblUltimaSincronizacion);
    return barra;
}

// The paddocks as a tree and as a list, in two tabs, and the animals of the
// one chosen, dragged onto another to move them.
void frmPotreros::construirListas()
{
    m_tvwGalpones = new QTreeWidget(this);
    m_tvwGalpones->setObjectName(QStringLiteral("tvwGalpones"));
    m_tvwGalpones->setHeaderHidden(true);
    // A label is edited with the edit key or by clicking an item already selected. The finished
    // edit arrives as an item-changed signal, which conectar passes to renombrar.
    m_tvwGalpones->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_lvwPotreros = new QListWidget(this);
    m_lvwPotreros->setObjectName(QStringLiteral("lvwPotreros"));
    m_lvwPotreros->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_pestanas = new QTabWidget(this);
    m_pestanas->addTab(m_tvwGalpones, QStringLiteral("Árbol"));
    m_pestanas->addTab(m_lvwPotreros, QStringLiteral("Potreros"));

    m_lvwAnimales = new ListaAnimalesPotrero(this);
    m_lvwAnimales->setObjectName(QStringLiteral("lvwAnimales"));
    m_lvwAnimales->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lvwAnimales->setDragEnabled(true);
    // Animals can leave this list but nothing can be dropped on it; the targets are the two
    // paddock views.
    m_lvwAnimales->setDragDropMode(QAbstractItemView::DragOnly);
    // Names in columns, top to bottom, as many as the width holds.
    m_lvwAnimales->setViewMode(QListView::ListMode);
    m_lvwAnimales->setFlow(QListView::TopToBottom);
    m_lvwAnimales->setWrapping(true);
    m_lvwAnimales->setResizeMode(QListView::Adjust);
    m_lvwAnimales->setMovement(QListView::Static);
    m_lvwAnimales->setIconSize(QSize(16, 16));
    m_lvwAnimales->setGridSize(QSize(150, 22));
    // Created without keeping a pointer, since each filter belongs to the view it watches.
    new DestinoPotreros(this, m_tvwGalpones);
    new DestinoPotreros(this, m_lvwPotreros);
}

void frmPotreros::conectar()
{
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(m_tvwGalpones), static_cast<QAbstractItemView*>(m_lvwPotreros)}) {
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(v, &QWidget::customContextMenuRequested, this, [this, v](const QPoint& p) { MenuPotrero(v, p); });
    }
    m_lvwAnimales->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_lvwAnimales, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { MenuAnimal(p); });
    connect(m_tvwGalpones, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { tvwGalpones_NodeClick(n); });
    // A mouse click raises this signal as well as itemClicked. The button is still down when the
    // press changes the current item, so the click is left to itemClicked and the animals are not
    // read twice. Arrow keys change it with no button down and are listed here.
    connect(m_tvwGalpones, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* n) {
        if (n && !m_editando && QApplication::mouseButtons() == Qt::NoButton)
            tvwGalpones_NodeClick(n);  // keys move through the tree as clicks do
    });
    connect(m_lvwPotreros, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) {
        const auto id = basPotreros::IdDeClavePotrero(i->data(kRolClave).toString());
        if (!id)
            return;
        // Recorded so that esDestinoValido refuses a drop onto this same paddock.
        m_claveNodoActual = i->data(kRolClave).toString();
        CargarAnimales(*id);
    });
    // Qt raises itemChanged for changes made by code as well as for a finished edit, and
    // m_editando tells them apart. The last argument is the way to put a label back if the new
    // name cannot be saved; the list below does the same with its own item type.
    connect(m_tvwGalpones, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* n, int) {
        if (!m_editando)
            renombrar(n->data(0, kRolClave).toString(), n->text(0), QStringLiteral("tvwGalpones_AfterLabelEdit"),
                      [n](const QString& t) { n->setText(0, t); });
    });
    connect(m_lvwPotreros, &QListWidget::itemChanged, this, [this](QListWidgetItem* i) {
        if (!m_editando)
            renombrar(i->data(kRolClave).toString(), i->text(), QStringLiteral("lvwPotreros_AfterLabelEdit"),
                      [i](const QString& t) { i->setText(t); });
    });
}

// Runs from the constructor and again after mnuPoBorrar_Click deactivates a paddock, so it must
// leave the window right on a repeat: the date returns to today and the first root becomes
// current.
void frmPotreros::Form_Load()
{
    trap(QStringLiteral("Form_Load"), [&] {
        if (ModoPantalla::EsTableta()) {  // the mode read at start-up
            QFont f = m_lvwAnimales->font();
            f.setPointSize(12);
            m_lvwAnimales->setFont(f);
            m_lvwPotreros->setFont(f);
        }
        m_dtFecha->setDate(Reloj::Hoy());
        // Forgotten first, so a match further down can only come from a listing made during this
        // load.
        m_listado.reset();
        CargarPotreros();
        if (QTreeWidgetItem* primero = m_tvwGalpones->topLevelItem(0)) {
            // Without the guard, making the node current would list its animals through
            // currentItemChanged, ahead of the check below that may spare that read.
            m_editando = true;
            m_tvwGalpones->setCurrentItem(primero);
            m_editando = false;
            m_claveNodoActual = primero->data(0, kRolClave).toString();
            m_idPotreroActual = basPotreros::IdDeClavePotrero(m_claveNodoActual).value_or(0);
            // The paddocks' loading listed it last already (a farm with one
            // root): the list stays, its total under the selected node.
            if (m_listado && m_listado->potrero == m_idPotreroActual && m_listado->dia == m_dtFecha->date())
                mostrarTotal(m_listado->total);
            else
                CargarAnimales(m_idPotreroActual);
        }
        basDatos::CargarURLMultifinca();
        MostrarUltimaSincronizacion();
        ActualizarTipoIdentificacion();
        // The counterpart of EliminarGrupoTemporal in closeEvent.
        CListaGrupo::CrearGrupoTemporal(conexion());
    });
}

// Empties both views and rebuilds them from the root paddocks, each root going into the tree and
// the list under the same key. Deeper levels go only into the tree.
void frmPotreros::CargarPotreros()
{
    trap(QStringLiteral("CargarPotreros"), [&] {
        // A root the day's check keeps from being written yet: the tree is
        // read again once it is.
        if (!basPotreros::AsegurarPotreroTodos(conexion(), true))
            FarmHandles::trasVerificar(conexion(), QStringLiteral("CargarPotreros"), QStringLiteral("frmPotreros"),
                                       [ventana = QPointer<frmPotreros>(this)] {
                                           if (ventana)
                                               ventana->CargarPotreros();
                                       });
        // Clearing and filling raise current-item and item-changed signals, which would otherwise
        // list animals or write names back as if the user had edited them.
        m_editando = true;
        m_lvwPotreros->clear();
        m_tvwGalpones->clear();
        const QIcon potrero = icono(QStringLiteral("Potrero32.png"));
        for (const CPotrero::Nodo& n : CPotrero().ObtenerPotrerosRaiz()) {
            const QString clave = basPotreros::ClavePotrero(n.id);
            auto* item = new QListWidgetItem(potrero, n.nombre, m_lvwPotreros);
            item->setData(kRolClave, clave);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            auto* nodo = new QTreeWidgetItem(m_tvwGalpones, QStringList{n.nombre});
            nodo->setIcon(0, potrero);
            nodo->setData(0, kRolClave, clave);
            nodo->setFlags(nodo->flags() | Qt::ItemIsEditable);
            // The root is handled as if clicked, which reads its children and lists its animals.
            // Each root replaces the one before in the animal list, so the last one stays listed
            // when the loop ends.
            m_editando = false;
            tvwGalpones_NodeClick(nodo);
            m_editando = true;
            // Comes after the children have been added, so the first level below each root is in
            // view.
            nodo->setExpanded(true);
        }
        m_editando = false;
        basDatos::CargarURLMultifinca();
    });
}

// Lists the node's animals and, when it has no children yet, reads the next level down, so the
// tree grows as it is walked. A null node stands for the first root, and an empty tree does
// nothing.
void frmPotreros::tvwGalpones_NodeClick(QTreeWidgetItem* nodo)
{
    if (!nodo) {
        nodo = m_tvwGalpones->topLevelItem(0);
        if (!nodo)
            return;
    }
    trap(QStringLiteral("tvwGalpones_NodeClick"), [&] {
        const auto id = basPotreros::IdDeClavePotrero(nodo->data(0, kRolClave).toString());
        if (!id)
            return;
        m_idPotreroActual = *id;
        CargarAnimales(*id);
        // Keeps a second click from adding the same children again. A paddock without subpaddocks
        // is asked each time.
        if (nodo->childCount() == 0)
            nodosHijos(nodo, *id);
    });
}

void frmPotreros::nodosHijos(QTreeWidgetItem* nodo, qint32 id)
{
    // The earlier value is put back rather than false, so a caller that already holds the guard
    // does not lose it here.
    const bool antes = m_editando;
    m_editando = true;
    const QIcon potrero = icono(QStringLiteral("Potrero32.png"));
    for (const CPotrero::Nodo& h : CPotrero().ObtenerSubPotreros(id)) {
        auto* hijo = new QTreeWidgetItem(nodo, QStringList{h.nombre});
        hijo->setIcon(0, potrero);
        hijo->setData(0, kRolClave, basPotreros::ClavePotrero(h.id));
        hijo->setFlags(hijo->flags() | Qt::ItemIsEditable);
    }
    m_editando = antes;
}

// The "0" shows until mostrarTotal clears it at the end of a listing; it stays if the user leaves
// the listing after a failure.
void frmPotreros::CargarAnimales(qint32 potrero)
{
    m_lblTotalAnimales->setText(QStringLiteral("0"));
    CargarLvwAnimales(potrero);
}

void frmPotreros::CargarLvwAnimales(qint32 potrero, const std::optional<QList<qint64>>& seleccion)
{
    listar(potrero, m_dtFecha->date(), seleccion);
}

// All listings of animals end here, with or without a chosen set of ids. After the read there are
// three ways on: it succeeded and the list is refilled; it failed and the user left, so the old
// rows stay; it failed and the user went on, so the work table is emptied and the list ends up
// empty.
void frmPotreros::listar(qint32 potrero, const QDate& dia, const std::optional<QList<qint64>>& seleccion)
{
    // Dropped before the read, so a failed or filtered listing cannot leave the previous record
    // standing as if it described the rows shown.
    m_listado.reset();
    // The read is the listing's second step: going on past it lists no
    // animal, the work table emptied, rather than the last paddock's.
    std::vector<EspacioPotreros::AnimalListado> animales;
    const ResultadoPaso leido = AtraparErrores(QStringLiteral("CargarLvwAnimales"), kModulo, [&] {
        animales = EspacioPotreros::ListarAnimales(conexion(), potrero, dia, seleccion);
    }, Trampa(2));
    if (!leido.siguio())
        return;
    if (!leido && !AtraparErrores(QStringLiteral("CargarLvwAnimales"), kModulo,
                                  [&] { EspacioPotreros::VaciarVisual(conexion()); }, Trampa(1))
                       .siguio())
        return;
    m_lvwAnimales->clear();
    // The larger picture is used when the small one is not found; the list scales it to its
    // 16-pixel icon size.
    QIcon animal = icono(QStringLiteral("Animal16.png"));
    if (animal.isNull())
        animal = icono(QStringLiteral("Animal32.png"));
    for (const auto& a : animales) {
        // Its key set before it joins the list: no change to tell the view.
        auto* item = new QListWidgetItem(animal, a.nombre);
        item->setData(kRolClave, a.clave);
        m_lvwAnimales->addItem(item);
    }
    mostrarTotal(int(animales.size()));
    // Only a full listing that was really read is remembered. One cut down by a filter has a
    // smaller total, and Form_Load would show it as the paddock's own.
    if (!seleccion && leido)
        m_listado = Listado{potrero, dia, int(animales.size())};
}

// A current tree node named "Norte" and a total of 42 give "Norte: 42"; with no current node the
// label is emptied. The separate total label is cleared because the number now stands next to the
// name.
void frmPotreros::mostrarTotal(int total)
{
    m_label3->setText(QStringLiteral("Total animales en "));
    const QTreeWidgetItem* nodo = m_tvwGalpones->currentItem();
    m_label1->setText(nodo ? nodo->text(0) + QStringLiteral(": ") + QString::number(total) : QString());
    m_lblTotalAnimales->clear();
}

void frmPotreros::MostrarUltimaSincronizacion()
{
    m_lblUltimaSincronizacion->setText(QStringLiteral("Fecha sincronización ecosistema: ")
                                       + basFunciones::ObtenerFechaUltimoEnvio() + QStringLiteral(" Vrs.: ")
                                       + basFunciones::UltimaVersionEcosistema());
}

void frmPotreros::ActualizarTipoIdentificacion()
{
    trap(QStringLiteral("ActualizarTipoIdentificacion"), [&] {
        const auto tipo = CParametrosVarios::TipoIdentificacion(conexion());
        // With no type to be had the label keeps the text it has.
        if (!tipo)
            return;
        m_lblTipoIdentificacion->setText(
            QStringLiteral("Tipo ID actual: ")
            + basFunciones::HallarDescripcionPorId(QStringLiteral("Descripcion"), QStringLiteral("TipoIdentificacionDescripcion"),
                                                   QStringLiteral("IDTipoIdentificacion"), qint32(*tipo)));
    });
}

// Saves a name the user has typed into a label. The label already shows the new text, so a failed
// write has to be undone on screen through devolver. A key that yields no id writes nothing.
void frmPotreros::renombrar(const QString& clave, const QString& nombre, const QString& procedimiento,
                            const std::function<void(const QString&)>& devolver)
{
    const auto id = basPotreros::IdDeClavePotrero(clave);
    if (!id)
        return;
    QString anterior;
    const bool escrito = AtraparErrores(procedimiento, kModulo, [&] {
        // Read before the write, as this is the text the label goes back to: if "Norte" is changed
        // to "Sur" and the write fails, it shows "Norte" again.
        anterior = conexion().scalar(QStringLiteral("SELECT Nombre FROM Potreros WHERE IDPotrero = ?"), {*id}).toString();
        CPotrero::CambiarNombre(conexion(), *id, nombre);
    });
    if (escrito)
        return;
    // Setting the text raises itemChanged once more; unguarded, that would start another rename.
    m_editando = true;
    devolver(anterior);
    m_editando = false;
}

bool frmPotreros::esDestinoValido(const QString& clave) const
{
    return !clave.isEmpty() && clave != m_claveNodoActual;
}

// Moves the dragged animals one at a time and returns the keys of those that moved. Each has its
// own trap and its own message, so one refusal does not stop the rest: of three animals with the
// second refused, the first and third keys come back. comprobarOrigen is passed to the move and
// also picks the procedure name for errors.
QStringList frmPotreros::soltar(qint32 destino, bool comprobarOrigen)
{
    QStringList movidos;
    // Read once, so the whole batch is moved on the same day.
    const QDate dia = m_dtFecha->date();
    for (const QString& clave : m_colItems) {
        // Stays at Ninguno when the move throws, since the assignment never happens. That is why
        // escrito is needed: Ninguno alone does not tell a move done from one that failed.
        EspacioPotreros::Rechazo r = EspacioPotreros::Rechazo::Ninguno;
        bool escrito = false;
        trap(comprobarOrigen ? QStringLiteral("tvwGalpones_OLEDragDrop") : QStringLiteral("lvwPotreros_OLEDragDrop"), [&] {
            r = EspacioPotreros::Mover(conexion(), clave, destino, dia, comprobarOrigen);
            escrito = r == EspacioPotreros::Rechazo::Ninguno;
        });
        if (escrito) {
            movidos << clave;
            continue;
        }
        if (r == EspacioPotreros::Rechazo::Ninguno)
            continue;  // the handler saw the failure
        // This refusal gets a plain message; the others add a beep and an exclamation icon.
        if (r == EspacioPotreros::Rechazo::MismaInstalacion) {
            Dialogos::MsgBox(EspacioPotreros::TextoRechazo(r), Dialogos::vbOKOnly);
        } else {
            QApplication::beep();
            Dialogos::MsgBox(EspacioPotreros::TextoRechazo(r), Dialogos::vbOKOnly | Dialogos::vbExclamation);
        }
    }
    return movidos;
}

void frmPotreros::SoltarEnArbol(QTreeWidgetItem* destino)
{
    const auto id = destino ? basPotreros::IdDeClavePotrero(destino->data(0, kRolClave).toString()) : std::nullopt;
    if (!id)
        return;
    // Read again only if something moved; after a drop refused for all, the list and its selection
    // stay.
    if (!soltar(*id, true).isEmpty())
        CargarAnimales(m_idPotreroActual);
}

void frmPotreros::SoltarEnLista(QListWidgetItem* destino)
{
    const auto id = destino ? basPotreros::IdDeClavePotrero(destino->data(kRolClave).toString()) : std::nullopt;
    if (!id)
        return;
    const QStringList movidos = soltar(*id, false);
    // Runs from the last row up, so removing one does not shift the rows still to be looked at.
    // takeItem hands the item over to the caller, hence the delete.
    for (int i = m_lvwAnimales->count() - 1; i >= 0; --i)
        if (movidos.contains(m_lvwAnimales->item(i)->data(kRolClave).toString()))
            delete m_lvwAnimales->takeItem(i);
}

// Serves both paddock views. The paddock under the pointer becomes current and its id goes to
// g_IDPotrero, which the properties command reads afterwards, so this must come before the menu
// opens. Over empty space both stay as they were.
void frmPotreros::MenuPotrero(QAbstractItemView* vista, const QPoint& punto)
{
    const QModelIndex i = vista->indexAt(punto);
    if (i.isValid()) {
        m_editando = true;  // a right click chooses the paddock, it does not list it
        vista->setCurrentIndex(i);
        m_editando = false;
        basPotreros::g_IDPotrero = basPotreros::IdDeClavePotrero(i.data(kRolClave).toString()).value_or(0);
    }
    const QString elegida = frmPopup::Instancia().Popup(
        QStringLiteral("mnuPotrero"), vista->viewport()->mapToGlobal(punto),
        i.isValid() ? QStringList() : QStringList{QStringLiteral("mnuPoPropiedades")});
    // A result matching none of the names runs nothing.
    if (elegida == QLatin1String("mnuPoNuevo"))
        mnuPoNuevo_Click();
    else if (elegida == QLatin1String("mnuPoBorrar"))
        mnuPoBorrar_Click();
    else if (elegida == QLatin1String("mnuFiltroPotrero"))
        mnuFiltroPotrero_Click();
    else if (elegida == QLatin1String("mnuPoPropiedades"))
        mnuPoPropiedades_Click();
}

void frmPotreros::MenuAnimal(const QPoint& punto)
{
    QListWidgetItem* item = m_lvwAnimales->itemAt(punto);
    // A right click on an unselected animal selects it first; on one already selected the
    // selection is kept, so health, departures and services apply to all the chosen animals.
    if (item && !item->isSelected())
        m_lvwAnimales->setCurrentItem(item);
    const QString elegida = frmPopup::Instancia().Popup(
        QStringLiteral("mnuAnimal"), m_lvwAnimales->viewport()->mapToGlobal(punto),
        item ? QStringList() : QStringList{QStringLiteral("mnuAnPropiedades")});
    // The only command here that takes the animal under the pointer; the batch commands read the
    // selection for themselves.
    if (elegida == QLatin1String("mnuAnPropiedades"))
        AbrirFichaAnimal(item, QStringLiteral("mnuAnPropiedades_Click"), false, kModuloMenu);
    else if (elegida == QLatin1String("mnuAnNuevo"))
        mnuAnNuevo_Click();
    else if (elegida == QLatin1String("mnuAnSalidas"))
        mnuAnSalidas_Click();
    else if (elegida == QLatin1String("mnuAnSalud"))
        mnuAnSalud_Click();
    else if (elegida == QLatin1String("mnuAnServicios"))
        mnuAnServicios_Click();
    else if (elegida == QLatin1String("mnuAnListado"))
        mnuAnListado_Click();
    else if (elegida == QLatin1String("mnuTransferir"))
        mnuTransferir_Click();
}

// Common end of the double click, Enter and the menu command, each passing its own procedure name
// for error reports. No item, or a key that cannot be read, opens nothing. An empty modulo means
// this window's own.
void frmPotreros::AbrirFichaAnimal(QListWidgetItem* item, const QString& procedimiento, bool ocupado,
                                   const QString& modulo)
{
    const auto clave = item ? basPotreros::LeerClaveAnimal(item->data(kRolClave).toString()) : std::nullopt;
    if (!clave)
        return;
    // The normal pointer comes back however the opening ends.
    struct Puntero {
        // Override cursors form a stack in Qt, so one is taken off only if this call put one on;
        // otherwise a caller's hourglass would be removed.
        bool activo;
        ~Puntero()
        {
            if (activo)
                QApplication::restoreOverrideCursor();
        }
    } puntero{ocupado};
    if (ocupado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    AtraparErrores(procedimiento, modulo.isEmpty() ? kModulo : modulo,
                   [&] { basFunciones::CargarFichaAnimal(QString::number(clave->idAnimal)); });
}

// The record window on an empty animal. One already open would keep the
// animal it shows and a save would copy it: it closes first (its own
// closing asks about what is unsaved; a refusal leaves it as it is).
void frmPotreros::mnuAnNuevo_Click()
{
    trapMenu(QStringLiteral("mnuAnNuevo_Click"), [&] {
        auto& wm = WindowManager::instancia();
        const QString ficha = QStringLiteral("frmAnimal");
        if (wm.estaCargada(ficha) && !wm.descargar(ficha))
            return;
        basDatos::bAbrirFichaAnimal = false;
        wm.mostrar(ficha);
    });
}

// Shared function that other code assigns, like AlCerrarFinca; fServicios_Aceptar opens no grid
// while it is empty.
std::function<void(const QDate&, const QList<qint64>&, bool)>& frmPotreros::AbrirRejillaServicios()
{
    static std::function<void(const QDate&, const QList<qint64>&, bool)> f;
    return f;
}

// Ids in row order; rows whose key cannot be read are left out, and no selection gives an empty
// list.
QList<qint64> frmPotreros::AnimalesSeleccionados() const
{
    QList<qint64> animales;
    for (int i = 0; i < m_lvwAnimales->count(); ++i)
        if (m_lvwAnimales->item(i)->isSelected())
            if (const auto a = basPotreros::LeerClaveAnimal(m_lvwAnimales->item(i)->data(kRolClave).toString()))
                animales << a->idAnimal;
    return animales;
}

void frmPotreros::mnuAnSalud_Click()
{
    trapMenu(QStringLiteral("mnuAnSalud_Click"), [&] {
        // The dialog gets a function rather than a list, so the selection is the one standing when
        // it asks.
        frmSalud dialogo([this] { return AnimalesSeleccionados(); }, this);
        dialogo.exec();
    });
}

void frmPotreros::mnuAnSalidas_Click()
{
    bool aceptada = false;
    trapMenu(QStringLiteral("mnuAnSalidas_Click"), [&] {
        frmSalidas& dialogo = frmSalidas::Instancia(this, [this] { return AnimalesSeleccionados(); });
        aceptada = dialogo.exec() == QDialog::Accepted;
    });
    // Told after the trap has ended, so aceptada is true only if the dialog ran to its end and was
    // accepted.
    if (aceptada)
        Dialogos::MsgBox(QStringLiteral("Se ha registrado la salida con exito"), Dialogos::vbOKOnly);
    // Runs after a cancel or a failure too, and replaces a filtered list with the paddock's full
    // one.
    CargarAnimales(m_idPotreroActual);
}

void frmPotreros::mnuAnServicios_Click()
{
    trapMenu(QStringLiteral("mnuAnServicios_Click"), [&] {
        frmServicios dialogo(this);
        // The dialog is still alive during this call, so the service and the output can be taken
        // from it by reference.
        if (dialogo.exec() == QDialog::Accepted)
            fServicios_Aceptar(dialogo.servicio(), dialogo.salida());
    });
}

void frmPotreros::mnuAnListado_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Its destructor brings the pointer back on whatever path the method ends.
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    trapMenu(QStringLiteral("mnuAnListado_Click"), [] { basListados::PasosListados(80); });
}

// Records one service for all selected animals and then opens the grid for them. Leaving after a
// failure, or an error in the result, ends it before the grid.
void frmPotreros::fServicios_Aceptar(const CCalorServicio& servicio, const ServiciosPotreros::Salida& salida)
{
    QList<qint32> animales;
    for (int i = 0; i < m_lvwAnimales->count(); ++i)
        if (m_lvwAnimales->item(i)->isSelected())
            if (const auto a = basPotreros::LeerClaveAnimal(m_lvwAnimales->item(i)->data(kRolClave).toString()))
                animales << a->idAnimal;
    ServiciosPotreros::Resultado r;
    // A failed write reaches the central handler: retrying runs the batch
    // again, going on opens the grid on what the day holds.
    const ResultadoPaso paso = AtraparErrores(QStringLiteral("fServicios_Aceptar"), kModulo, [&] {
        // Set inside the step, so the normal pointer is back when the step ends, however it ends,
        // and a retry puts the hourglass up anew.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Cursor {
            ~Cursor() { QApplication::restoreOverrideCursor(); }
        } cursor;
        r = ServiciosPotreros::Registrar(conexion(), servicio, animales, salida);
    });
    if (!paso.siguio())
        return;
    if (!r.error.isEmpty()) {
        // The service's check is told here; a failure told already is not told again.
        if (!r.avisado)
            Dialogos::MsgBox(r.error, Dialogos::vbOKOnly | Dialogos::vbInformation, QStringLiteral("Error en Datos"));
        return;
    }
    // The heat and service grid of the selection on the day: what was written, and what was there.
    QList<qint64> lista;
    for (qint32 a : animales)
        lista << a;
    // With nothing selected the window still opens, on its grid as the
    // menu opens it.
    if (AbrirRejillaServicios())
        AbrirRejillaServicios()(QDate::fromString(servicio.Fecha, QStringLiteral("dd/MM/yyyy")), lista, servicio.EsEstacional);
}

// Runs the traceability update step by step, then asks for the destination farm and opens the
// transfer window. The file is asked for only if the user did not leave during the update.
void frmPotreros::mnuTransferir_Click()
{
    const auto finca = FarmHandles::farmConnection();
    const QString actual = finca ? finca->path() : QString();
    bool seguir = true;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Cursor {
            ~Cursor() { QApplication::restoreOverrideCursor(); }
        } cursor;
        // Each step under the command's trap, the menu form's, with its
        // number; leaving ends the command, going on takes the next step.
        TransferenciaPotreros::ActualizarTrazabilidad(conexion(), actual, Reloj::Ahora(),
                                                      [&](int paso, const std::function<void()>& cuerpo) {
                                                          // The answer goes two ways: back to the running
                                                          // update, and into seguir, which the command itself
                                                          // tests afterwards.
                                                          seguir = AtraparErrores(QStringLiteral("mnuTransferir_Click"),
                                                                                  QStringLiteral("frmPopup"), cuerpo,
                                                                                  Trampa(paso))
                                                                       .siguio();
                                                          return seguir;
                                                      });
    }
    if (!seguir)
        return;
    // Any name is taken as typed: a farm that is not there fails at the
    // transfer window's opening, which says so.
    const QString destino = Dialogos::servicio().AbrirArchivoNuevo(QStringLiteral("Transferencia de animales"),
                                                                   basFunciones::CarpetaDeArchivos(),
                                                                   QStringLiteral("Archivos de finca Veskarol|*.fin"));
    if (destino.isEmpty())
        return;
    // Compared before the window opens, as a farm cannot be its own destination.
    if (TransferenciaPotreros::MismaFinca(destino, actual)) {
        Dialogos::MsgBox(QStringLiteral("No se puede transferir animales a la misma finca."), Dialogos::vbOKOnly);
        return;
    }
    frmTransferencia::Mostrar(this, destino);
}

// Needs the filter function to be assigned; without it the user gets a notice and nothing is
// listed.
void frmPotreros::mnuFiltroPotrero_Click()
{
    if (!FiltroPotrero::Filtrar()) {
        PendientesPotreros::Avisar(PendientesPotreros::Pendiente::FiltroAnimales);
        return;
    }
    // The selected paddock: a click on empty space leaves it as it was.
    const auto elegido = potreroSeleccionado();
    if (!elegido)
        return;
    const qint32 potrero = elegido->first;
    const QDate dia = m_dtFecha->date();
    // The main window waits with the hourglass; the criteria wizard, a
    // window of its own, keeps its pointer.
    struct Espera {
        // The cursor is set on one window instead of as an application override, which would cover
        // the wizard too. The destructor takes it off after the new listing as well.
        QWidget* principal;
        ~Espera() { principal->unsetCursor(); }
    } espera{window()};
    espera.principal->setCursor(Qt::WaitCursor);
    const auto elegidos = FiltroPotrero::Filtrar()(potrero, dia);
    // No result leaves the list as it is. A result with no ids is still a result, and the list is
    // read again with that empty set.
    if (elegidos)
        CargarLvwAnimales(potrero, *elegidos);
}

void frmPotreros::mnuPoNuevo_Click()
{
    // Cleared so that the id from an earlier right click is not left behind while the record opens
    // with id 0 and no name.
    basPotreros::g_IDPotrero = 0;
    frmDetallePotrero ficha(0, QString(), this);
    ficha.exec();
}

// The paddock of the right click, named as the tree or the list shows it.
void frmPotreros::mnuPoPropiedades_Click()
{
    // Relies on MenuPotrero having just stored the id and made that item current, which is what
    // keeps the id and the name below on the same paddock.
    const qint32 id = basPotreros::g_IDPotrero;
    QString nombre;
    if (m_pestanas->currentWidget() == m_lvwPotreros && m_lvwPotreros->currentItem())
        nombre = m_lvwPotreros->currentItem()->text();
    else if (m_tvwGalpones->currentItem())
        nombre = m_tvwGalpones->currentItem()->text(0);
    frmDetallePotrero ficha(id, nombre, this);
    ficha.exec();
}

// The list counts only while its tab is in front and it has a current item; in every other case
// the tree's current node is taken. No node, or a key that yields no id, gives nothing.
std::optional<std::pair<qint32, QString>> frmPotreros::potreroSeleccionado() const
{
    QString texto, clave;
    if (m_pestanas->currentWidget() == m_lvwPotreros && m_lvwPotreros->currentItem()) {
        texto = m_lvwPotreros->currentItem()->text();
        clave = m_lvwPotreros->currentItem()->data(kRolClave).toString();
    } else if (QTreeWidgetItem* nodo = m_tvwGalpones->currentItem()) {
        texto = nodo->text(0);
        clave = nodo->data(0, kRolClave).toString();
    }
    const auto id = basPotreros::IdDeClavePotrero(clave);
    if (!id)
        return std::nullopt;
    return std::make_pair(*id, texto);
}

// Asks first, by name, and goes on only with a clear Yes. The deletion reports each step to the
// handler, whose answer tells it whether to go on.
void frmPotreros::mnuPoBorrar_Click()
{
    const auto elegido = potreroSeleccionado();
    if (!elegido)
        return;
    const qint32 id = elegido->first;
    const QString texto = elegido->second;
    if (Dialogos::MsgBox(QStringLiteral("¿Esta seguro que desea eliminar el potrero ") + texto + QStringLiteral("?"),
                         Dialogos::vbYesNo | Dialogos::vbInformation, QStringLiteral("Borrar Potrero"))
        != Dialogos::vbYes)
        return;
    DetallePotrero::Borrado r = DetallePotrero::Borrado::NoExiste;
    // The paddock menu's command, reported as the menu form's, step by step.
    r = DetallePotrero::Borrar(conexion(), id, [](int paso, const std::function<void()>& cuerpo) {
        return AtraparErrores(QStringLiteral("mnuPoBorrar_Click"), QStringLiteral("frmPopup"), cuerpo, Trampa(paso)).siguio();
    });
    switch (r) {
    case DetallePotrero::Borrado::Protegido:
        Dialogos::MsgBox(DetallePotrero::TextoBorrado(r), Dialogos::vbOKOnly | Dialogos::vbCritical, QStringLiteral("Aviso"));
        break;
    case DetallePotrero::Borrado::ConAnimales:
        Dialogos::MsgBox(DetallePotrero::TextoBorrado(r), Dialogos::vbOKOnly | Dialogos::vbInformation, QStringLiteral("Aviso"));
        break;
    case DetallePotrero::Borrado::Desactivado:
        // The whole window is loaded again, so the paddock views and the animals follow the change
        // together.
        Form_Load();
        break;
    // Ends without a message.
    case DetallePotrero::Borrado::NoExiste:
        break;
    }
}

// Takes its steps in a fixed order: question, other windows, temporary group, callback. Anything
// that can refuse comes before anything that undoes, so a close called off leaves the farm as it
// was. m_cierre records the outcome: Cancelada for a no to the question, Retenida when another
// window would not close.
void frmPotreros::closeEvent(QCloseEvent* event)
{
    // A farm already closed under it (found damaged) leaves nothing to ask.
    if (m_cierre == Cierre::Cerrada || !FarmHandles::isFarmOpen()) {
        m_cierre = Cierre::Cerrada;
        event->accept();
        return;
    }
    const QString texto = QStringLiteral("Está seguro de que desea cerrar la finca actual ?\r\n\r\n"
                                         "Sugerencia:  Para ocultar la ventana y continuar en la finca, elija "
                                         "\"Minimizar\"");
    if (Dialogos::MsgBox(texto, Dialogos::vbOKCancel | Dialogos::vbQuestion, QStringLiteral("Cerrar Finca Actual"))
        != Dialogos::vbOK) {
        m_cierre = Cierre::Cancelada;
        event->ignore();
        return;
    }
    // The other windows go first; one that keeps its work keeps the farm.
    if (!WindowManager::instancia().descargarTodas({objectName()})) {
        m_cierre = Cierre::Retenida;
        event->ignore();
        return;
    }
    // The trap's result is not looked at, so a failure here does not stop the closing. The farm is
    // tested again because it may have closed while the other windows were going.
    trap(QStringLiteral("Form_Unload"), [&] {
        if (FarmHandles::isFarmOpen())
            CListaGrupo(conexion()).EliminarGrupoTemporal();
    });
    // Set before the callback, so that a close event it sets off here takes the early way out
    // above instead of asking a second time.
    m_cierre = Cierre::Cerrada;
    if (AlCerrarFinca())
        AlCerrarFinca()();
    event->accept();
}

