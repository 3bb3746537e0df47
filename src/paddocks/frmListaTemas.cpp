/*
 * Fills a two-level tree with the farm's topics and the annotations filed under them, and lets the
 * user rename either in place. Each node carries a key, a letter plus the row's id, and that key
 * drives everything afterwards: Renombrar picks the table from it and Abrir decides whether there
 * is an annotation to show. Edits reach the database through the tree's itemChanged signal, which
 * also fires when code touches a node, so code that builds or corrects nodes has to silence it
 * with m_cargando or a signal blocker.
 */
#include "paddocks/frmListaTemas.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "core/grid/Twips.h"
#include "core/ui/ImagenesArbol.h"
#include "core/ui/WindowManager.h"
#include "paddocks/CatalogoTemas.h"
#include "paddocks/frmAnotaciones.h"
#include "paddocks/frmPopup.h"

#include <QHash>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The role belongs to frmPopup, so the menu and this tree look for a node's key in the same place.
constexpr int kRol = frmPopup::kRolClaveTema;

// With a parent the node becomes its child and arbol is ignored; with a null parent it goes to the
// top level of arbol.
QTreeWidgetItem* nodo(QTreeWidgetItem* padre, QTreeWidget* arbol, const QString& clave, const QString& texto)
{
    auto* n = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(arbol);
    n->setText(0, texto);
    n->setData(0, kRol, clave);
    n->setFlags(n->flags() | Qt::ItemIsEditable);
    return n;
}


}  // namespace

frmListaTemas::frmListaTemas(QWidget* parent) : QWidget(parent)
{
    setObjectName(kNombre);
    setWindowTitle(QStringLiteral("Temas"));
    trvListaTemas = new QTreeWidget(this);
    trvListaTemas->setObjectName(QStringLiteral("trvListaTemas"));
    trvListaTemas->setHeaderHidden(true);
    // Double click is left out of the edit triggers because it opens the annotation instead.
    trvListaTemas->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Mouse presses on an item view arrive at its viewport, so the filter sits there and not on
    // the tree.
    trvListaTemas->viewport()->installEventFilter(this);
    auto* l = new QVBoxLayout(this);
    l->addWidget(trvListaTemas);
    // A fixed dialog frame at its design size.
    setFixedSize(Twips::toPixels(5205), Twips::toPixels(3930));

    // Nodes the menus add are renamed in place like the loaded ones.
    connect(trvListaTemas->model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& padre, int desde, int hasta) {
                // setFlags raises itemChanged, which would send the new node to Renombrar before
                // anyone had renamed it.
                const QSignalBlocker b(trvListaTemas);
                for (int i = desde; i <= hasta; ++i)
                    if (QTreeWidgetItem* n = trvListaTemas->itemFromIndex(trvListaTemas->model()->index(i, 0, padre)))
                        n->setFlags(n->flags() | Qt::ItemIsEditable);
            });
    connect(trvListaTemas, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* n, int) { Renombrar(n); });
    connect(trvListaTemas, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* n, int) { Abrir(n); });
    Cargar();
}

void frmListaTemas::Cargar()
{
    // The signals are already connected when the constructor loads, so without this flag each node
    // built here would be written back as a rename.
    m_cargando = true;
    AtraparErrores(QStringLiteral("ArmarArbolTemas"), QStringLiteral("frmListaTemas"), [&] {
        trvListaTemas->clear();
        auto c = FarmHandles::farmConnection();
        if (c) {
            QHash<qint64, QTreeWidgetItem*> temas;
            auto st = c->prepare(QStringLiteral("SELECT IDListaTemas, Descripcion FROM ListaTemas ORDER BY Descripcion"));
            while (st.next()) {
                auto* t = nodo(nullptr, trvListaTemas, u'T' + QString::number(st.value(0).toLongLong()), st.value(1).toString());
                ImagenesArbol::Poner(t, QStringLiteral("CarpetaCerrada"), QStringLiteral("CarpetaAbierta"));
                temas.insert(st.value(0).toLongLong(), t);
            }
            auto sa = c->prepare(
                QStringLiteral("SELECT IDAnotacion, IDListaTemas, Descripcion FROM Anotacion ORDER BY Descripcion"));
            // Topics are all in the hash by now; an annotation whose IDListaTemas matches none of
            // them, say 7 with no topic 7, gets a null pointer and is left out of the tree.
            while (sa.next())
                if (QTreeWidgetItem* t = temas.value(sa.value(1).toLongLong())) {
                    auto* a = nodo(t, nullptr, u'A' + QString::number(sa.value(0).toLongLong()), sa.value(2).toString());
                    ImagenesArbol::Poner(a, QStringLiteral("Anotacion"));
                }
        }
    }, 1);
    m_cargando = false;
}

bool frmListaTemas::eventFilter(QObject* obj, QEvent* ev)
{
    // The press pops the menu, as on the other trees of the program.
    if (obj == trvListaTemas->viewport() && ev->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(ev);
        if (me->button() == Qt::RightButton) {
            frmPopup::Instancia().PopupTemas(trvListaTemas, me->position().toPoint());
            // Consuming the press keeps the tree from handling it too, so a right click does not
            // change the selection by itself.
            return true;
        }
    }
    return QWidget::eventFilter(obj, ev);
}

void frmListaTemas::Renombrar(QTreeWidgetItem* n)
{
    const QString clave = n ? n->data(0, kRol).toString() : QString();
    // A usable key has a letter and at least one digit; a node without one is ignored.
    if (m_cargando || clave.size() < 2)
        return;
    // Drops the letter: "T12" gives 12.
    const qint32 id = clave.mid(1).toInt();
    AtraparErrores(QStringLiteral("trvListaTemas_AfterLabelEdit"), QStringLiteral("frmListaTemas"), [&] {
        auto c = FarmHandles::farmConnection();
        if (!c)
            return;
        const CatalogoTemas::Renombre r = clave.startsWith(u'T') ? CatalogoTemas::RenombrarTema(*c, id, n->text(0))
                                                                 : CatalogoTemas::RenombrarAnotacion(*c, id, n->text(0));
        // The node shows what the row holds: trimmed, or the old name kept.
        if (n->text(0) != r.nombre && !r.nombre.isNull()) {
            // Without the blocker this setText would raise itemChanged and enter Renombrar again.
            const QSignalBlocker b(trvListaTemas);
            n->setText(0, r.nombre);
        }
    }, 1);
}

void frmListaTemas::Abrir(QTreeWidgetItem* n)
{
    const QString clave = n ? n->data(0, kRol).toString() : QString();
    if (!clave.startsWith(u'A'))
        return;  // a topic opens nothing
    // The key "A35" opens annotation 35.
    auto* w = new frmAnotaciones(clave.mid(1).toInt());
    WindowManager::instancia().mostrarNueva(w);
}
