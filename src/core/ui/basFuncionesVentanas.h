#pragma once

#include "core/grid/Twips.h"
#include "core/ui/IHTMLDocument.h"

#include <QCollator>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class frmInforme;

// Window helpers of the basFunciones module: filling and reading combo
// boxes, lists, list views and tree views, option buttons and check boxes,
// window layout, and page windows. The fillers take their rows ready made;
// the database versions read the rows and call these.
//
// Item data lives in Qt::UserRole of each entry; a list view item's key in
// Qt::UserRole of its first column.
namespace basFunciones {

// (item data, text) in the order they are to be shown.
using FilasLista = QList<QPair<qint64, QString>>;

// Spanish order (accents and ñ in their place), case ignored.
QCollator colacionEspanol();
void ordenarFilasEspanol(FilasLista& filas);
void ordenarTextosEspanol(QStringList& textos);

// Screen measures given in twips (1/1440 inch) as pixels of this screen.
inline int twipsAPixeles(int twips) { return Twips::toPixels(twips); }

// ---- Combo boxes and lists -----------------------------------------------

// Empties the combo (when `limpiar`), adds a blank entry with data 0 when
// asked, then one entry per row. Nothing is selected.
void CargarComboFilas(QComboBox* combo, const FilasLista& filas, bool blancoPrimero = false,
                      bool limpiar = true);
// The same for a list; `conCasillas` gives each entry a check box.
void CargarListaFilas(QListWidget* lista, const FilasLista& filas, bool blancoPrimero = false,
                      bool conCasillas = false, bool limpiar = true);

// Selects the first entry whose text equals `texto`, case ignored;
// otherwise the selection stays as it was.
void fncSelLista(QComboBox* combo, const QString& texto);
// Clears the selection, then selects the first entry whose data is `id`
// (none when no entry has it).
void SeleccionarComboPorId(QComboBox* combo, qint64 id);
void SeleccionarComboPorId(QListWidget* lista, qint64 id);
// Selects the first entry whose data is `id`, ticking it in a list with
// check boxes; nothing happens when there is none.
void SeleccionarListaPorId(QListWidget* lista, qint64 id);
// Item data of the selected entry; 0 when none is selected.
qint64 fncGetItemData(const QComboBox* combo);
qint64 ObtenerItemDataLista(const QListWidget* lista);
// Item data of the first ticked entry; 0 when none is ticked.
qint64 ObtenerItemDataPrimerSeleccionado(const QListWidget* lista);
// Item data of the ticked entries in list order; {0} when none is ticked.
QList<qint64> ObtenerArregloIdsSeleccionados(const QListWidget* lista);
// The ticked entries joined by ", ": their data as numbers, or their texts
// quoted for SQL ('' inside); "" when none is ticked.
QString ObtenerListaIdsSeleccionados(const QListWidget* lista, bool porNumero);
// Unticks every entry but the one at `indice` (which is ticked).
void DeseleccionarOtrosItemsLista(QListWidget* lista, int indice);
// Unticks every entry but the one at `indice` (which keeps its state).
void DeseleccionarItemsListaExcepto(QListWidget* lista, int indice);
// Widens the drop-down list to its widest entry.
void AjustarAnchoListaCombo(QComboBox* combo);
// Opens the drop-down list unless `bandera` is set; clears the flag.
void DesplegarCombo(QComboBox* combo, bool& bandera);

// ---- List views, tree views, option buttons, check boxes -----------------

struct FilaListView {
    QString clave;
    QString texto;
    QStringList extras;     // further columns
    bool marcado = false;
    QColor color;           // text colour; invalid leaves the default
};

// Empties the list view and fills it: an empty first item when asked, then
// one item per row with its key, ticks and colours. With `vineta` each text
// is shown behind a bullet and two blanks.
void CargarListViewFilas(QTreeWidget* vista, const QList<FilaListView>& filas, bool blancoPrimero = false,
                         bool vineta = false);
QString claveItem(const QTreeWidgetItem* item);
void MarcarTodosItemsListView(QTreeWidget* vista, bool marcar);
// Unticks every item whose text differs from that item's text.
void DesmarcarOtrosItemsListView(QTreeWidget* vista, const QTreeWidgetItem* item);
QList<QTreeWidgetItem*> ObtenerItemsMarcadosListView(const QTreeWidget* vista);
void ColorearItemListView(QTreeWidgetItem* item, const QColor& color);

// Selects the first node (depth first) whose key, with every "k" removed,
// reads as `numero`; with no match nothing changes. True when found.
bool fncSetTreeViewSelectedNode(QTreeWidget* arbol, qint64 numero);
// Adds a node under `padre` (nullptr: a root) with its key and the picture
// of the number in the tree's picture list (see ListaImagenes).
QTreeWidgetItem* AgregarNodo(QTreeWidget* arbol, QTreeWidgetItem* padre, const QString& clave,
                             const QString& texto, int imagen = -1);

// Pictures under numbers, filled from picture files, for tree and list views.
class ListaImagenes {
public:
    bool agregar(int numero, const QString& archivo);
    void agregar(int numero, const QIcon& icono);
    QIcon icono(int numero) const;
    bool contiene(int numero) const;
    // Binds the list to a view (tree nodes made by AgregarNodo use it).
    void asignarA(QTreeWidget* arbol) const;

private:
    QList<QPair<int, QIcon>> m_iconos;
};

// Index of the first option button that is set; 0 when none is.
int fncGetRadioSelItemIndex(const QList<QRadioButton*>& opciones);
bool fnGetBooleanFromCheckbox(const QCheckBox* casilla);

// ---- Window layout -------------------------------------------------------

// Centres the window in the MDI area (or its parent, or the screen).
void CentrarFormulario(QWidget* ventana);
// Two windows side by side filling the MDI area.
void fnMosaicoVentanas(QWidget* primera, QWidget* segunda);
// Places a control, every measure in pixels: top and left when 0 or more;
// a bottom or right margin (-1 for none) stretches it to that distance from
// the container's inner edge when its top/left was given, otherwise moves
// it there.
void fnRedimensionarControl(QWidget* control, int top, int left, int margenInferior, int margenDerecho,
                            QWidget* contenedor = nullptr);
// Enables or disables a frame and every control in it; with `colorear`,
// input controls take the info background when enabled and the window
// background when not, other controls the button face.
void InactivarControles(QWidget* marco, bool habilitado, bool colorear);
void VisualizarControles(QWidget* ventana);
// Hides the control and the label its "Tag" property names.
void fnOcultarControlEtiqueta(QWidget* control);
// Stacks a window's controls in tab order: the controls whose "TabIndex"
// property is 0 to `ultimoTabIndex`, each visible one (with the label its
// "Tag" names) at the running top, which starts at `top` twips and grows by
// 720 twips after a control taller than 315 twips, else by 360. Then
// cmdAceptar and cmdCancelar go at the running top and the window's height
// becomes the running top plus 1000 twips. Lefts are kept.
void PosicionarControles(QWidget* ventana, int top, int ultimoTabIndex);
// Wizards: moves `paso` by `delta` and shows that page, unless `retener`
// is set (then it is cleared and nothing moves). A step with no page is
// taken back.
void MoverPasoAsistente(int delta, int& paso, bool& retener, QStackedWidget* paginas);
// Shows `error` in an OK box when the result is false and the flag is 0.
void MostrarMensajeError(bool resultado, int bandera, const QString& error);

// Unloads every loaded window but the main one (and the paddock workspace
// when asked), oldest first. False when a window refused.
bool CerrarTodosFormularios(bool mantenerPotreros);
// Unloads every window but the main one, the paddock workspace and frmPopup.
bool fnCerrarTodosFormularios();
bool CerrarFormulario(QWidget* ventana);

// ---- Page windows and documents -------------------------------------------

// A new page window with the caption, navigated to the address, shown as a
// child window, its document handed to the main window.
frmInforme* RedirecionHTML(const QString& titulo, const QString& direccion);
frmInforme* AbrirInformeEnVentana(bool bandera, const QString& titulo, const QString& direccion);
// A new page window in `ventana`, shown, navigated to the file of the
// program folder, its document handed to the main window at once.
void MostrarFrmInforme(frmInforme*& ventana, const QString& archivo);
// An INPUT's value or a LABEL's or SPAN's text; "" for other tags and for a
// missing element.
QString LeerDatoHTML(const HTMLDocumentPtr& documento, const QString& id);
// A SPAN gets the text as its inner text, another element as its value; a
// missing element is passed over.
void AsignarDatoHTML(const HTMLDocumentPtr& documento, const QString& id, const QString& texto);

// A password box: every typed character shown as "*", whatever the style's
// own mask.
void CajaDeClave(QLineEdit* caja);

}  // namespace basFunciones
