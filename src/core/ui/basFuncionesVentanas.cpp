/*
 * Fills, reads and selects the entries of combo boxes, lists and tree widgets, lays out and closes
 * windows, and opens report pages. The fillers store a key under one item role beside the visible
 * text, and the selecting and reading functions look for it under that same role, so both sides
 * have to change together. Layout functions work on a window's MDI frame when it has one, and
 * measure the area that frame lives in. Closing windows and showing report windows go through
 * WindowManager, which keeps track of what is loaded.
 */
#include "core/ui/basFuncionesVentanas.h"

#include "core/AppPaths.h"
#include "core/DialogService.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmInforme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>

namespace basFunciones {

namespace {
// QComboBox::addItem stores its data argument under Qt::UserRole, so this role also reads the
// combos filled that way.
constexpr int kDato = Qt::UserRole;

// The bullet becomes part of the visible text, so code that needs the identity of an item should
// go by its key.
QString textoConVineta(const QString& t, bool vineta)
{
    return vineta ? QString(QChar(0x2022)) + QStringLiteral("  ") + t : t;
}
}  // namespace

// Numeric mode compares runs of digits as numbers, so "Lote 2" sorts before "Lote 10". Case is
// ignored: "Vaca" and "vaca" compare equal.
QCollator colacionEspanol()
{
    QCollator c(QLocale(QLocale::Spanish, QLocale::Spain));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(true);
    return c;
}

void ordenarFilasEspanol(FilasLista& filas)
{
    const QCollator c = colacionEspanol();
    // A stable sort keeps rows whose texts compare equal in the order they arrived, so a list does
    // not shuffle between two loads.
    std::stable_sort(filas.begin(), filas.end(),
                     [&c](const auto& a, const auto& b) { return c.compare(a.second, b.second) < 0; });
}

void ordenarTextosEspanol(QStringList& textos)
{
    const QCollator c = colacionEspanol();
    std::stable_sort(textos.begin(), textos.end(),
                     [&c](const QString& a, const QString& b) { return c.compare(a, b) < 0; });
}

// ---- Combo boxes and lists ---------------------------------------------------

void CargarComboFilas(QComboBox* combo, const FilasLista& filas, bool blancoPrimero, bool limpiar)
{
    if (!combo)
        return;
    // Signals stay blocked until the function returns, so refilling does not run slots tied to
    // currentIndexChanged. A caller that needs that reaction must trigger it itself.
    const QSignalBlocker bloqueo(combo);
    if (limpiar)
        combo->clear();
    if (blancoPrimero)
        combo->addItem(QString(), qint64(0));
    for (const auto& f : filas)
        combo->addItem(f.second, f.first);
    // Adding to an empty combo makes the first entry current, so the selection is taken away
    // explicitly.
    combo->setCurrentIndex(-1);
}

void CargarListaFilas(QListWidget* lista, const FilasLista& filas, bool blancoPrimero, bool conCasillas,
                      bool limpiar)
{
    if (!lista)
        return;
    const QSignalBlocker bloqueo(lista);
    if (limpiar)
        lista->clear();
    auto agregar = [&](const QString& texto, qint64 dato) {
        // Giving the list as parent appends the item at once and makes the list its owner.
        auto* item = new QListWidgetItem(texto, lista);
        item->setData(kDato, dato);
        if (conCasillas) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The flag alone shows no box; a check state must be set for one to appear.
            item->setCheckState(Qt::Unchecked);
        }
    };
    if (blancoPrimero)
        agregar(QString(), 0);
    for (const auto& f : filas)
        agregar(f.second, f.first);
}

// The first entry with this text wins, ignoring case. When there is none the current selection
// stays, unlike in SeleccionarComboPorId, which clears it first.
void fncSelLista(QComboBox* combo, const QString& texto)
{
    if (!combo)
        return;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(texto, Qt::CaseInsensitive) == 0) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

void SeleccionarComboPorId(QComboBox* combo, qint64 id)
{
    if (!combo)
        return;
    // Cleared first, so an id without an entry ends with nothing selected. Signals are not
    // blocked: choosing the entry that was already current still reports a change to -1 and back.
    combo->setCurrentIndex(-1);
    for (int i = 0; i < combo->count(); ++i) {
        // An entry without data reads as 0, so id 0 finds the blank entry or the first entry that
        // has no key.
        if (combo->itemData(i, kDato).toLongLong() == id) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

void SeleccionarComboPorId(QListWidget* lista, qint64 id)
{
    if (!lista)
        return;
    // The current row and the highlighted items are separate states of a list widget, so both are
    // reset.
    lista->setCurrentRow(-1);
    lista->clearSelection();
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->item(i)->data(kDato).toLongLong() == id) {
            lista->setCurrentRow(i);
            return;
        }
    }
}

// Does not clear what was chosen before, so in a list that allows several selections it can be
// called once per id.
void SeleccionarListaPorId(QListWidget* lista, qint64 id)
{
    if (!lista)
        return;
    for (int i = 0; i < lista->count(); ++i) {
        QListWidgetItem* item = lista->item(i);
        if (item->data(kDato).toLongLong() == id) {
            lista->setCurrentRow(i);
            item->setSelected(true);
            if (item->flags() & Qt::ItemIsUserCheckable)
                item->setCheckState(Qt::Checked);
            return;
        }
    }
}

// 0 stands for nothing chosen as well as for the blank entry, and a caller cannot tell the two
// apart.
qint64 fncGetItemData(const QComboBox* combo)
{
    if (!combo || combo->currentIndex() < 0)
        return 0;
    return combo->itemData(combo->currentIndex(), kDato).toLongLong();
}

// Goes by the current item, the one with the list's focus, and not by ticks.
qint64 ObtenerItemDataLista(const QListWidget* lista)
{
    if (!lista || !lista->currentItem())
        return 0;
    return lista->currentItem()->data(kDato).toLongLong();
}

namespace {
bool marcado(const QListWidgetItem* item)
{
    return (item->flags() & Qt::ItemIsUserCheckable) ? item->checkState() == Qt::Checked : item->isSelected();
}
}  // namespace

qint64 ObtenerItemDataPrimerSeleccionado(const QListWidget* lista)
{
    if (!lista)
        return 0;
    // Goes from the top of the list, so the first is the uppermost marked item, not the one the
    // user marked first.
    for (int i = 0; i < lista->count(); ++i)
        if (marcado(lista->item(i)))
            return lista->item(i)->data(kDato).toLongLong();
    return 0;
}

QList<qint64> ObtenerArregloIdsSeleccionados(const QListWidget* lista)
{
    QList<qint64> ids;
    if (lista)
        for (int i = 0; i < lista->count(); ++i)
            if (marcado(lista->item(i)))
                ids.append(lista->item(i)->data(kDato).toLongLong());
    // The result is never empty: items marked with keys 4 and 9 give {4, 9}, and none marked gives
    // {0}. Testing it with isEmpty tells a caller nothing.
    if (ids.isEmpty())
        ids.append(0);
    return ids;
}

// Builds the inside of an SQL IN list. Keys 4 and 9 give "4, 9"; by text, Sal and D'Oro give
// "'Sal', 'D''Oro'". With nothing marked the text is empty, without the 0 that
// ObtenerArregloIdsSeleccionados puts in, so the caller has to handle that case before using it in
// a query.
QString ObtenerListaIdsSeleccionados(const QListWidget* lista, bool porNumero)
{
    QStringList partes;
    if (lista) {
        for (int i = 0; i < lista->count(); ++i) {
            const QListWidgetItem* item = lista->item(i);
            if (!marcado(item))
                continue;
            if (porNumero) {
                partes << QString::number(item->data(kDato).toLongLong());
            } else {
                QString t = item->text();
                // Doubling the quote keeps it inside the SQL literal; a single one would end the
                // literal early.
                t.replace('\'', QStringLiteral("''"));
                partes << '\'' + t + '\'';
            }
        }
    }
    return partes.join(QStringLiteral(", "));
}

void DeseleccionarOtrosItemsLista(QListWidget* lista, int indice)
{
    if (!lista)
        return;
    // Each item is set, so one tick is left at most; an index outside the list clears them all.
    // Called from an itemChanged slot it is entered again, which ends because an item whose state
    // stays the same reports nothing.
    for (int i = 0; i < lista->count(); ++i)
        lista->item(i)->setCheckState(i == indice ? Qt::Checked : Qt::Unchecked);
}

void DeseleccionarItemsListaExcepto(QListWidget* lista, int indice)
{
    if (!lista)
        return;
    // The item at the index is not touched, so it stays ticked or unticked as it was, while
    // DeseleccionarOtrosItemsLista ticks it.
    for (int i = 0; i < lista->count(); ++i)
        if (i != indice)
            lista->item(i)->setCheckState(Qt::Unchecked);
}

void AjustarAnchoListaCombo(QComboBox* combo)
{
    if (!combo)
        return;
    // Measured with the popup's own font, which may differ from the combo's. The width is worked
    // out from the present entries, so the call belongs after the filling.
    const QFontMetrics fm(combo->view()->font());
    int ancho = 0;
    for (int i = 0; i < combo->count(); ++i)
        ancho = std::max(ancho, fm.horizontalAdvance(combo->itemText(i)));
    ancho += combo->view()->verticalScrollBar()->sizeHint().width() + 16;
    // The popup is not made narrower than the combo: a widest text of 120 pixels and a scroll bar
    // of 15 give 151, but a combo 200 wide keeps 200.
    combo->view()->setMinimumWidth(std::max(ancho, combo->width()));
}

// The flag works once: when true it holds back this opening and is lowered, so the next call opens
// the list.
void DesplegarCombo(QComboBox* combo, bool& bandera)
{
    if (combo && !bandera)
        combo->showPopup();
    bandera = false;
}

// ---- List views and tree views ----------------------------------------------

void CargarListViewFilas(QTreeWidget* vista, const QList<FilaListView>& filas, bool blancoPrimero, bool vineta)
{
    if (!vista)
        return;
    const QSignalBlocker bloqueo(vista);
    vista->clear();
    if (blancoPrimero) {
        // The blank item gets an empty key and no check state, so it starts without a box.
        auto* item = new QTreeWidgetItem(vista, QStringList{QString()});
        item->setData(0, kDato, QString());
    }
    for (const FilaListView& f : filas) {
        QStringList columnas{textoConVineta(f.texto, vineta)};
        columnas << f.extras;
        auto* item = new QTreeWidgetItem(vista, columnas);
        item->setData(0, kDato, f.clave);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, f.marcado ? Qt::Checked : Qt::Unchecked);
        // Colouring comes after the columns exist, because it runs over the item's column count.
        if (f.color.isValid())
            ColorearItemListView(item, f.color);
    }
}

QString claveItem(const QTreeWidgetItem* item) { return item ? item->data(0, kDato).toString() : QString(); }

void MarcarTodosItemsListView(QTreeWidget* vista, bool marcar)
{
    if (!vista)
        return;
    for (int i = 0; i < vista->topLevelItemCount(); ++i)
        vista->topLevelItem(i)->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked);
}

void DesmarcarOtrosItemsListView(QTreeWidget* vista, const QTreeWidgetItem* item)
{
    if (!vista || !item)
        return;
    for (int i = 0; i < vista->topLevelItemCount(); ++i) {
        QTreeWidgetItem* otro = vista->topLevelItem(i);
        // Compared by the text of the first column, not by pointer, so the given item and others
        // that read the same are left alone.
        if (otro->text(0) != item->text(0))
            otro->setCheckState(0, Qt::Unchecked);
    }
}

// Looks at top-level items only; the pointers still belong to the tree and are void once it is
// cleared or refilled.
QList<QTreeWidgetItem*> ObtenerItemsMarcadosListView(const QTreeWidget* vista)
{
    QList<QTreeWidgetItem*> out;
    if (vista)
        for (int i = 0; i < vista->topLevelItemCount(); ++i)
            if (vista->topLevelItem(i)->checkState(0) == Qt::Checked)
                out.append(vista->topLevelItem(i));
    return out;
}

void ColorearItemListView(QTreeWidgetItem* item, const QColor& color)
{
    if (!item)
        return;
    // An item without data has zero columns; the minimum of 1 still colours its first one.
    for (int c = 0; c < std::max(1, item->columnCount()); ++c)
        item->setForeground(c, color);
}

namespace {
// Searches depth first, a node before its children, and answers the first match or null. Keys may
// carry the letter k: "k15" and "15" both match 15.
QTreeWidgetItem* buscarNodo(QTreeWidgetItem* item, qint64 numero)
{
    QString clave = claveItem(item);
    clave.remove('k');
    bool ok = false;
    // A key that is no number converts to 0; the ok test keeps it from matching when the number
    // sought is 0.
    if (clave.toLongLong(&ok) == numero && ok)
        return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem* r = buscarNodo(item->child(i), numero))
            return r;
    return nullptr;
}
}  // namespace

bool fncSetTreeViewSelectedNode(QTreeWidget* arbol, qint64 numero)
{
    if (!arbol)
        return false;
    for (int i = 0; i < arbol->topLevelItemCount(); ++i) {
        if (QTreeWidgetItem* n = buscarNodo(arbol->topLevelItem(i), numero)) {
            arbol->setCurrentItem(n);
            return true;
        }
    }
    return false;
}

QTreeWidgetItem* AgregarNodo(QTreeWidget* arbol, QTreeWidgetItem* padre, const QString& clave,
                             const QString& texto, int imagen)
{
    if (!arbol)
        return nullptr;
    // The constructor attaches the item to the parent node or, without one, to the top level of
    // the tree, which then owns it.
    auto* n = padre ? new QTreeWidgetItem(padre, QStringList{texto}) : new QTreeWidgetItem(arbol, QStringList{texto});
    n->setData(0, kDato, clave);
    if (imagen >= 0) {
        // The icons are read from the property that ListaImagenes::asignarA sets, so that call
        // must come before the nodes are added. A number without an icon leaves the node plain,
        // and a negative one skips the search.
        const QVariant iconos = arbol->property("veskImagenes");
        const auto mapa = iconos.value<QVariantMap>();
        const QVariant ic = mapa.value(QString::number(imagen));
        if (ic.isValid())
            n->setIcon(0, ic.value<QIcon>());
    }
    return n;
}

bool ListaImagenes::agregar(int numero, const QString& archivo)
{
    QIcon ic(archivo);
    // A QIcon built from a path can be non-null though the file is not there, so the sizes it
    // offers are checked as well.
    if (ic.isNull() || ic.availableSizes().isEmpty())
        return false;
    agregar(numero, ic);
    return true;
}

void ListaImagenes::agregar(int numero, const QIcon& icono)
{
    // A number already present has its icon replaced in place. This keeps the numbers unique,
    // which the first-match searches below rely on.
    for (auto& p : m_iconos) {
        if (p.first == numero) {
            p.second = icono;
            return;
        }
    }
    m_iconos.append({numero, icono});
}

QIcon ListaImagenes::icono(int numero) const
{
    for (const auto& p : m_iconos)
        if (p.first == numero)
            return p.second;
    return QIcon();
}

bool ListaImagenes::contiene(int numero) const
{
    for (const auto& p : m_iconos)
        if (p.first == numero)
            return true;
    return false;
}

void ListaImagenes::asignarA(QTreeWidget* arbol) const
{
    if (!arbol)
        return;
    // QVariantMap takes text keys, so the number 3 is stored as "3", the form AgregarNodo looks
    // up. The tree receives a copy: icons added to this object later need another call.
    QVariantMap mapa;
    for (const auto& p : m_iconos)
        mapa.insert(QString::number(p.first), QVariant::fromValue(p.second));
    arbol->setProperty("veskImagenes", mapa);
}

// Index 0 means the first option is chosen or none is; null pointers in the list are skipped but
// keep their place in the count.
int fncGetRadioSelItemIndex(const QList<QRadioButton*>& opciones)
{
    for (int i = 0; i < opciones.size(); ++i)
        if (opciones[i] && opciones[i]->isChecked())
            return i;
    return 0;
}

bool fnGetBooleanFromCheckbox(const QCheckBox* casilla) { return casilla && casilla->isChecked(); }

// ---- Window layout ------------------------------------------------------------

namespace {
// Gives the widget that carries the window's position. For an MDI child that is the frame, since
// the inner widget's coordinates are relative to it and moving it would shift the content inside
// the frame.
QWidget* exterior(QWidget* w)
{
    QMdiSubWindow* sub = WindowManager::marco(w);
    return sub ? static_cast<QWidget*>(sub) : w;
}

// The order of the cases matters, and each answers in the coordinates that moving exterior(w)
// expects: an MDI child in those of the area's viewport, a parentless window in screen coordinates
// over the main window, an embedded widget in those of its parent. What remains uses the screen.
// The main window itself is kept out of the second case, or it would be measured against itself.
QRect areaDisponible(QWidget* w)
{
    if (QMdiSubWindow* sub = WindowManager::marco(w))
        if (sub->mdiArea())
            return sub->mdiArea()->viewport()->rect();
    if (QMdiArea* mdi = WindowManager::instancia().mdiArea())
        if (w->isWindow() && w->parentWidget() == nullptr && mdi->window() != w)
            return mdi->window()->frameGeometry();
    if (w->parentWidget() && !w->isWindow())
        return w->parentWidget()->rect();
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}
}  // namespace

void CentrarFormulario(QWidget* ventana)
{
    if (!ventana)
        return;
    QWidget* w = exterior(ventana);
    const QRect area = areaDisponible(ventana);
    const QSize tam = w->frameGeometry().size();
    // In an area 800 wide at x 0, a window 600 wide goes to x 100. One 1000 wide would come out at
    // -100; the maximum with 0 keeps its left edge, and likewise its top, within the area.
    w->move(area.x() + std::max(0, (area.width() - tam.width()) / 2),
            area.y() + std::max(0, (area.height() - tam.height()) / 2));
}

void fnMosaicoVentanas(QWidget* primera, QWidget* segunda)
{
    if (!primera || !segunda)
        return;
    QWidget* a = exterior(primera);
    QWidget* b = exterior(segunda);
    // Both are restored first, so that the geometry set below applies to normal windows and not to
    // maximised or minimised ones.
    a->showNormal();
    b->showNormal();
    const QRect area = areaDisponible(primera);
    const int mitad = area.width() / 2;
    a->setGeometry(QRect(area.x(), area.y(), mitad, area.height()));
    // The second window takes what is left of the width, so an odd width leaves no gap: 1001
    // pixels are split into 500 and 501.
    b->setGeometry(QRect(area.x() + mitad, area.y(), area.width() - mitad, area.height()));
}

// A negative value means that side is not asked for. A near side together with its opposite margin
// stretches the control between them; a margin alone keeps the size and anchors the control to the
// far edge.
void fnRedimensionarControl(QWidget* control, int top, int left, int margenInferior, int margenDerecho,
                            QWidget* contenedor)
{
    if (!control)
        return;
    QWidget* padre = contenedor ? contenedor : control->parentWidget();
    if (!padre)
        return;
    const QRect interior = padre->contentsRect();
    QRect g = control->geometry();
    if (top >= 0)
        g.moveTop(top);
    if (left >= 0)
        g.moveLeft(left);
    // QRect::bottom() is the last row inside, so one is added to get the edge. With rows 0 to 399,
    // top 50 and margin 10 the height is 340; without a top, a control 30 high moves to 360. The
    // width below works the same way.
    if (margenInferior >= 0) {
        if (top >= 0)
            g.setHeight(std::max(0, interior.bottom() + 1 - top - margenInferior));
        else
            g.moveTop(interior.bottom() + 1 - margenInferior - g.height());
    }
    if (margenDerecho >= 0) {
        if (left >= 0)
            g.setWidth(std::max(0, interior.right() + 1 - left - margenDerecho));
        else
            g.moveLeft(interior.right() + 1 - margenDerecho - g.width());
    }
    control->setGeometry(g);
}

void InactivarControles(QWidget* marco, bool habilitado, bool colorear)
{
    if (!marco)
        return;
    marco->setEnabled(habilitado);
    const QPalette base = QApplication::palette();
    // The search covers nested children too, and overwrites the enabled flag of each one,
    // including controls that were disabled separately before.
    for (QWidget* c : marco->findChildren<QWidget*>()) {
        c->setEnabled(habilitado);
        if (!colorear)
            continue;
        QPalette p = c->palette();
        const bool entrada = qobject_cast<QComboBox*>(c) || qobject_cast<QLineEdit*>(c)
            || qobject_cast<QTextEdit*>(c) || qobject_cast<QCheckBox*>(c);
        if (entrada) {
            // Input controls show the tooltip background when enabled and the window colour when
            // disabled. Text fields draw on the Base role and check boxes on Window, so both are
            // set.
            const QColor fondo = habilitado ? base.color(QPalette::ToolTipBase) : base.color(QPalette::Window);
            p.setColor(QPalette::Base, fondo);
            p.setColor(QPalette::Window, fondo);
        } else {
            p.setColor(QPalette::Button, base.color(QPalette::Button));
        }
        c->setPalette(p);
    }
}

void VisualizarControles(QWidget* ventana)
{
    if (!ventana)
        return;
    // Dialogs owned by the window are found as children too; the isWindow test keeps them from
    // popping up.
    for (QWidget* c : ventana->findChildren<QWidget*>())
        if (!c->isWindow())
            c->setVisible(true);
}

void fnOcultarControlEtiqueta(QWidget* control)
{
    if (!control)
        return;
    control->hide();
    // The Tag property holds the object name of the label that goes with the control. It is
    // searched in the whole top-level window, so the label need not share the control's parent.
    const QString etiqueta = control->property("Tag").toString();
    if (etiqueta.isEmpty())
        return;
    if (QWidget* l = control->window()->findChild<QWidget*>(etiqueta))
        l->hide();
}

// Stacks the controls in one column by their TabIndex property, from 0 to the last index given.
// Positions are counted in twips and turned into pixels only when a widget is moved; horizontal
// positions stay as they are.
void PosicionarControles(QWidget* ventana, int top, int ultimoTabIndex)
{
    if (!ventana)
        return;
    const QList<QWidget*> controles = ventana->findChildren<QWidget*>();
    auto colocar = [](QWidget* w, int twips) {
        if (w)
            w->move(w->x(), twipsAPixeles(twips));
    };
    for (int indice = 0; indice <= ultimoTabIndex; ++indice) {
        const auto it = std::find_if(controles.begin(), controles.end(), [indice](QWidget* w) {
            bool ok = false;
            // A control without the property converts to 0; the ok test keeps it from being taken
            // for index 0.
            return w->property("TabIndex").toInt(&ok) == indice && ok;
        });
        // A window that is not shown yet still places the controls it will show.
        if (it == controles.end() || !(*it)->isVisibleTo(ventana))
            continue;
        QWidget* control = *it;
        colocar(control, top);
        const QString etiqueta = control->property("Tag").toString();
        if (!etiqueta.isEmpty())
            colocar(ventana->findChild<QWidget*>(etiqueta), top);
        // The step depends on the height in twips: from top 100, a control of 300 moves the next
        // row to 460, and one of 600 there moves it to 1180. Skipped controls add no step, so
        // hidden ones leave no gap.
        top += Twips::fromPixels(control->height()) > 315 ? 720 : 360;
    }
    // Both buttons share the row after the last control, and the window is then made to reach 1000
    // twips below that row's top.
    colocar(ventana->findChild<QWidget*>(QStringLiteral("cmdAceptar")), top);
    colocar(ventana->findChild<QWidget*>(QStringLiteral("cmdCancelar")), top);
    QWidget* marco = exterior(ventana);
    marco->resize(marco->width(), twipsAPixeles(top + 1000));
}

// The step and the hold flag belong to the caller. A raised flag cancels one move and is lowered;
// a move past either end changes nothing, so with three pages step 2 plus 1 stays at 2.
void MoverPasoAsistente(int delta, int& paso, bool& retener, QStackedWidget* paginas)
{
    if (retener) {
        retener = false;
        return;
    }
    const int nuevo = paso + delta;
    if (!paginas || nuevo < 0 || nuevo >= paginas->count())
        return;
    paso = nuevo;
    paginas->setCurrentIndex(paso);
}

void MostrarMensajeError(bool resultado, int bandera, const QString& error)
{
    // A failure is shown only with flag 0; another value keeps it quiet.
    if (!resultado && bandera == 0)
        Dialogos::MsgBox(error, Dialogos::vbOKOnly);
}

// False means that some window refused to close and is still loaded, so a caller about to change
// what the windows depend on must check the result.
bool CerrarTodosFormularios(bool mantenerPotreros)
{
    QStringList excepto{QStringLiteral("frmPrincipal")};
    if (mantenerPotreros)
        excepto << QStringLiteral("frmPotreros");
    return WindowManager::instancia().descargarTodas(excepto);
}

// Leaves frmPotreros open without being asked, unlike CerrarTodosFormularios, and frmPopup as
// well.
bool fnCerrarTodosFormularios()
{
    return WindowManager::instancia().descargarTodas(
        {QStringLiteral("frmPrincipal"), QStringLiteral("frmPotreros"), QStringLiteral("frmPopup")});
}

bool CerrarFormulario(QWidget* ventana) { return WindowManager::instancia().descargar(ventana); }

// ---- Page windows --------------------------------------------------------------

frmInforme* RedirecionHTML(const QString& titulo, const QString& direccion)
{
    // The window is handed over to WindowManager, so the caller must not delete it, and the
    // pointer answered is good only while the window stays loaded.
    auto* ventana = new frmInforme();
    ventana->setWindowTitle(titulo);
    ventana->webInforme->Navigate(direccion);
    WindowManager::instancia().mostrarNueva(ventana);
    PaginaSeguida::asignar(ventana->webInforme->Document());
    return ventana;
}

// The first argument has no effect.
frmInforme* AbrirInformeEnVentana(bool, const QString& titulo, const QString& direccion)
{
    return RedirecionHTML(titulo, direccion);
}

void MostrarFrmInforme(frmInforme*& ventana, const QString& archivo)
{
    // The caller's pointer is set before the window is shown, so code that runs during the showing
    // can already use it. A window it pointed to earlier is not closed here.
    ventana = new frmInforme();
    WindowManager::instancia().mostrarNueva(ventana);
    ventana->webInforme->Navigate(QStringLiteral("file://") + AppPaths::programFolder() + '/' + archivo);
    PaginaSeguida::asignar(ventana->webInforme->Document());
}

QString LeerDatoHTML(const HTMLDocumentPtr& documento, const QString& id)
{
    if (!documento)
        return QString();
    const HTMLElementPtr e = documento->getElementById(id);
    if (!e)
        return QString();
    // The tag decides where the text lives: an input holds it as its value, a label or span as
    // inner text. Another tag answers "", the same as a missing element or a null document.
    const QString tag = e->tagName();
    if (tag == QLatin1String("INPUT"))
        return e->value();
    if (tag == QLatin1String("LABEL") || tag == QLatin1String("SPAN"))
        return e->innerText();
    return QString();
}

void AsignarDatoHTML(const HTMLDocumentPtr& documento, const QString& id, const QString& texto)
{
    if (!documento)
        return;
    const HTMLElementPtr e = documento->getElementById(id);
    if (!e)
        return;
    // A span has no value to set, so its inner text is written.
    if (e->tagName() == QLatin1String("SPAN"))
        e->setInnerText(texto);
    else
        e->setValue(texto);
}

void CajaDeClave(QLineEdit* caja)
{
    caja->setEchoMode(QLineEdit::Password);
    // The rule is added after the existing style sheet, so earlier styling of the box is kept. The
    // number is a character code: 42 is the asterisk.
    caja->setStyleSheet(caja->styleSheet() + QStringLiteral(" QLineEdit { lineedit-password-character: 42; }"));
}

}  // namespace basFunciones
