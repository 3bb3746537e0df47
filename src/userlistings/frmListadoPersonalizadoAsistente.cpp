/*
 * Guides the user through eight pages to design, optionally save and run a custom listing. The
 * design lives in the AsistenteListado held by m_a; the widgets show what it returns and pass each
 * choice back to it. cmdNext_Click lets OperacionesAsistente prepare the coming page before the
 * stack moves, so the page order built in the constructor and the cases of that switch must agree.
 * cmdTerminar_Click validates, saves and runs the design under the m_corriendo flag, and closing
 * the window ends in m_a's Cancelar.
 */
#include "userlistings/frmListadoPersonalizadoAsistente.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basFuncionesArchivos.h"
#include "core/basFuncionesDatos.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/Espera.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmBarra.h"
#include "userlistings/AsistenteListado.h"
#include "userlistings/CPersonalizado.h"
#include "userlistings/ComboCatalogo.h"
#include "userlistings/PanelesAsistente.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace personalizado {

using personalizado::AsistenteListado;

namespace {

constexpr int kRolId = Qt::UserRole;  // the item data the list helpers read
// Holds the stored row's id in the first cell of both grids; 0 marks the blank row used for
// adding. quitarFila reads it to know what to remove.
constexpr int kRolFila = Qt::UserRole + 2;

// Replaces the whole content of a list, so its selection is lost and callers that need one must
// set it again. The id of each element is kept under kRolId, where datoSeleccionado finds it. With
// marcas the items get check boxes, and setting them up emits itemChanged.
void llenar(QListWidget* lista, const QList<AsistenteListado::Elemento>& elementos, bool marcas = false)
{
    lista->clear();
    for (const auto& e : elementos) {
        auto* it = new QListWidgetItem(e.texto, lista);
        it->setData(kRolId, e.id);
        if (marcas) {
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
    }
}

// Qt can have a current item that is not selected, so both are checked. The result is 0 when
// nothing is chosen.
qint32 datoSeleccionado(const QListWidget* lista)
{
    const QListWidgetItem* it = lista->currentItem();
    return it && it->isSelected() ? it->data(kRolId).toInt() : 0;
}

}  // namespace

frmListadoPersonalizadoAsistente::frmListadoPersonalizadoAsistente(QWidget* parent)
    : QWidget(parent, Qt::Tool), m_a(std::make_unique<AsistenteListado>(basFunciones::ConexionFinca()))
{
    setObjectName(QString::fromLatin1(kNombreVentana));
    setWindowTitle(u"Asistente de listados personalizados"_s);
    auto* l = new QVBoxLayout(this);
    picPaso = new QStackedWidget(this);
    picPaso->setObjectName(u"picPaso"_s);
    // A page's index here is the step number that OperacionesAsistente switches on: 0 welcome, 1
    // date, 2 filters, 3 fields, 4 field order, 5 grouping, 6 sorting, 7 saving. Inserting or
    // moving a page means renumbering those cases.
    picPaso->addWidget(construirBienvenida());
    picPaso->addWidget(construirFecha());
    picPaso->addWidget(construirRejilla(tbFiltro, grdDatos, u"Filtros"_s, 1));
    picPaso->addWidget(construirRejilla(tbCampos, grdCampos, u"Campos"_s, 2));
    picPaso->addWidget(construirOrden());
    picPaso->addWidget(construirPar(u"Seleccione los campos de agrupamiento del listado. Máximo 3 agrupamientos."_s,
                                    lstAgrupamientos, lstAgrupamientosActivos, cmdActivarAgrupamiento,
                                    cmdDesactivarAgrupamiento, u"Agrupamiento"_s));
    picPaso->addWidget(construirPar(u"Seleccione los campos para ordenar el listado"_s, lstOrdenamientos,
                                    lstOrdenamientosActivos, cmdActivarOrdenamiento, cmdDesactivarOrdenamiento,
                                    u"Ordenamiento"_s));
    picPaso->addWidget(construirGuardar());
    l->addWidget(picPaso, 1);

    const auto botones = personalizado::paneles::BotonesAsistente(this, l);
    cmdCancel = botones.cancelar;
    cmdPrev = botones.anterior;
    cmdNext = botones.siguiente;
    cmdTerminar = botones.terminar;
    // Stays disabled until the step before the last page has run its validation.
    cmdTerminar->setEnabled(false);
    resize(600, 420);

    connect(cmdNext, &QPushButton::clicked, this, &frmListadoPersonalizadoAsistente::cmdNext_Click);
    connect(cmdPrev, &QPushButton::clicked, this, &frmListadoPersonalizadoAsistente::cmdPrev_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmListadoPersonalizadoAsistente::cmdCancel_Click);
    connect(cmdTerminar, &QPushButton::clicked, this, &frmListadoPersonalizadoAsistente::cmdTerminar_Click);

    // CargarDatos: today as projection date, the saved listings.
    dtpFechaFinal->setDate(Reloj::Hoy());
    // Stores today's date directly, without depending on setDate to emit dateChanged; Qt date
    // editors stay silent when the value does not change.
    AsistenteListado::GuardarFechas(Reloj::Hoy());
    CargarInformesGuardados();
    picPaso->setCurrentIndex(0);
}

frmListadoPersonalizadoAsistente::~frmListadoPersonalizadoAsistente() = default;

QWidget* frmListadoPersonalizadoAsistente::construirBienvenida()
{
    QWidget* w = personalizado::paneles::Bienvenida(
        this,
        u"Bienvenido al asistente de listados personalizados. Seleccione el listado que desea generar o haga click en "
        "siguiente, para generar uno nuevo"_s,
        lstListados, u"lstListados"_s);
    // Mouse presses on an item view arrive at its viewport, not at the list itself, so the filter
    // has to sit there.
    lstListados->viewport()->installEventFilter(this);
    // Keeps the choice to a single listing: a newly ticked row is handed to
    // DeseleccionarOtrosItemsLista. Only changes to Checked pass, so unticking a row does not
    // start the helper again, and m_cargando keeps out the changes made while the list is being
    // filled.
    connect(lstListados, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
        if (!m_cargando && it->checkState() == Qt::Checked)
            basFunciones::DeseleccionarOtrosItemsLista(lstListados, lstListados->row(it));
    });
    return w;
}

QWidget* frmListadoPersonalizadoAsistente::construirFecha()
{
    auto* w = new QWidget(this);
    auto* l = new QGridLayout(w);
    l->addWidget(personalizado::paneles::Texto(u"Seleccione la fecha de proyección del listado personalizado"_s, w), 0, 0, 1, 2);
    auto* et = new QLabel(u"Fecha de Proyección"_s, w);
    dtpFechaFinal = new CajaFecha(w);
    dtpFechaFinal->setObjectName(u"dtpFechaFinal"_s);
    et->setBuddy(dtpFechaFinal);
    l->addWidget(et, 1, 0);
    l->addWidget(dtpFechaFinal, 1, 1);
    chkPresentesNoPresentes = new QCheckBox(u"Incluir Animales No Presentes"_s, w);
    chkPresentesNoPresentes->setObjectName(u"chkPresentesNoPresentes"_s);
    chkExcel = new QCheckBox(u"Visualizar en excel"_s, w);
    chkExcel->setObjectName(u"chkExcel"_s);
    l->addWidget(chkPresentesNoPresentes, 2, 0, 1, 2, Qt::AlignLeft);
    l->addWidget(chkExcel, 3, 0, 1, 2, Qt::AlignLeft);
    l->setRowStretch(4, 1);
    // An invalid date is not stored, so the last valid one remains in force.
    connect(dtpFechaFinal, &CajaFecha::dateChanged, this, [](const QDate& d) {
        if (d.isValid())
            AsistenteListado::GuardarFechas(d);
    });
    // The box writes straight into the design held by m_a. SeleccionarListado later sets the box
    // from the chosen listing.
    connect(chkPresentesNoPresentes, &QCheckBox::toggled, this,
            [this](bool marcado) { m_a->listado().IncluirNoPresentes = marcado; });
    return w;
}

// Builds both grid pages, with columnas as the selector: 1 gives the filters page and 2 the fields
// page, including object names, headings and the reload done by the tab. The tab and grid pointers
// come in by reference, so the window's members are set here. The tab strip starts empty and gets
// its tab when OperacionesAsistente prepares the page.
QWidget* frmListadoPersonalizadoAsistente::construirRejilla(QTabBar*& tab, QTableWidget*& grid, const QString& pestana,
                                                           int columnas)
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    tab = new QTabBar(w);
    tab->setObjectName(columnas == 1 ? u"tbFiltro"_s : u"tbCampos"_s);
    l->addWidget(tab);
    grid = new QTableWidget(0, columnas, w);
    grid->setObjectName(columnas == 1 ? u"grdDatos"_s : u"grdCampos"_s);
    grid->setHorizontalHeaderLabels(columnas == 1 ? QStringList{u"Filtro"_s}
                                                  : QStringList{u"Campo"_s, u"Descripción"_s});
    grid->verticalHeader()->hide();
    // Headings stand as the program's grids put them, not centred.
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are not typed into; choices are made through the combo boxes placed over the first
    // column.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // "Filtro" and "Campo" 2000 twips, "Descripción" 4000.
    grid->setColumnWidth(0, basFunciones::twipsAPixeles(2000));
    if (columnas > 1)
        grid->setColumnWidth(1, basFunciones::twipsAPixeles(4000));
    // Lets eventFilter turn the Delete key into the removal of a row.
    grid->installEventFilter(this);
    l->addWidget(grid, 1);
    (void)pestana;
    connect(tab, &QTabBar::tabBarClicked, this, [this, columnas](int) {
        if (columnas == 1)
            AlistarRejillaFiltros();
        else
            AlistarRejillaCampos();
    });
    return w;
}

QWidget* frmListadoPersonalizadoAsistente::construirOrden()
{
    auto* w = new QWidget(this);
    auto* l = new QGridLayout(w);
    l->addWidget(personalizado::paneles::Texto(u"Seleccione el orden en el que van a aparecer los campos en el listado"_s, w), 0, 0, 1, 2);
    lstOrdenCampos = new QListWidget(w);
    lstOrdenCampos->setObjectName(u"lstOrdenCampos"_s);
    l->addWidget(lstOrdenCampos, 1, 0, 3, 1);
    cmdUP = new QPushButton(u"Subir"_s, w);
    cmdDown = new QPushButton(u"Bajar"_s, w);
    cmdUP->setObjectName(u"cmdUP"_s);
    cmdDown->setObjectName(u"cmdDown"_s);
    l->addWidget(cmdUP, 1, 1);
    l->addWidget(cmdDown, 2, 1);
    lblMensajeOrdenCampos = new QLabel(w);
    lblMensajeOrdenCampos->setObjectName(u"lblMensajeOrdenCampos"_s);
    l->addWidget(lblMensajeOrdenCampos, 4, 0, 1, 2);
    // The direction is the step in the list: -1 moves the field up and +1 moves it down.
    connect(cmdUP, &QPushButton::clicked, this, [this] { MoverOrden(-1); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { MoverOrden(+1); });
    return w;
}

// Builds a page with available items on the left and active ones on the right, for grouping or for
// sorting. The object names are made from nombre: "Agrupamiento" gives lstAgrupamientos,
// lstAgrupamientosActivos, cmdActivarAgrupamiento and cmdDesactivarAgrupamiento. The pointers are
// references to members, so the caller's fields are filled in.
QWidget* frmListadoPersonalizadoAsistente::construirPar(const QString& texto, QListWidget*& libres,
                                                       QListWidget*& activos, QPushButton*& activar,
                                                       QPushButton*& desactivar, const QString& nombre)
{
    auto* w = new QWidget(this);
    auto* l = new QGridLayout(w);
    l->addWidget(personalizado::paneles::Texto(texto, w), 0, 0, 1, 3);
    libres = new QListWidget(w);
    activos = new QListWidget(w);
    libres->setObjectName(u"lst"_s + nombre + u"s"_s);
    activos->setObjectName(u"lst"_s + nombre + u"sActivos"_s);
    activar = new QPushButton(u">"_s, w);
    desactivar = new QPushButton(u"<"_s, w);
    activar->setObjectName(u"cmdActivar"_s + nombre);
    desactivar->setObjectName(u"cmdDesactivar"_s + nombre);
    l->addWidget(libres, 1, 0, 3, 1);
    l->addWidget(activar, 1, 1);
    l->addWidget(desactivar, 2, 1);
    l->addWidget(activos, 1, 2, 3, 1);
    // The text also picks the behaviour of the buttons. Anything other than exactly "Agrupamiento"
    // is handled as sorting, so a change to the caller's text must be made here too.
    const bool grupos = nombre == u"Agrupamiento"_s;
    // The lambdas capture only this and the flag and read the list members when clicked. Capturing
    // the reference parameters would tie them to a call that has already returned. After each
    // change both lists are reloaded, so what they show comes from m_a.
    connect(activar, &QPushButton::clicked, this, [this, grupos] {
        if (grupos) {
            m_a->ActivarAgrupamiento(datoSeleccionado(lstAgrupamientos));
            CargarAgrupamientos();
        } else {
            m_a->ActivarOrdenamiento(datoSeleccionado(lstOrdenamientos));
            CargarOrdenamientos();
        }
    });
    connect(desactivar, &QPushButton::clicked, this, [this, grupos] {
        if (grupos) {
            m_a->DesactivarAgrupamiento(datoSeleccionado(lstAgrupamientosActivos));
            CargarAgrupamientos();
        } else {
            m_a->DesactivarOrdenamiento(datoSeleccionado(lstOrdenamientosActivos));
            CargarOrdenamientos();
        }
    });
    return w;
}

QWidget* frmListadoPersonalizadoAsistente::construirGuardar()
{
    return personalizado::paneles::Guardar(this, u"¿Desea guardar el listado que acaba de generar?"_s,
                                           u"Si deseo guardar este listado"_s, chkGuardarInformePersonalizado,
                                           txtNombreListadoPersonalizado, u"txtNombreListadoPersonalizado"_s);
}

void frmListadoPersonalizadoAsistente::CargarInformesGuardados()
{
    // Filling the list sets check states, which emits itemChanged; the flag keeps the handler in
    // construirBienvenida from reacting.
    m_cargando = true;
    llenar(lstListados, m_a->ListadosGuardados(), true);
    m_cargando = false;
}

void frmListadoPersonalizadoAsistente::cmdNext_Click()
{
    // The work for the coming page is done while m_paso still names the current one. A false
    // result leaves the user where they are.
    if (!OperacionesAsistente())
        return;
    bool retener = false;
    basFunciones::MoverPasoAsistente(+1, m_paso, retener, picPaso);
}

void frmListadoPersonalizadoAsistente::cmdPrev_Click()
{
    bool retener = false;
    basFunciones::MoverPasoAsistente(-1, m_paso, retener, picPaso);
    // Going back may lead to changes in the design, so finishing is locked until step 6 has been
    // passed again.
    cmdTerminar->setEnabled(false);
}

// Does the work of leaving the current step, which mostly means loading the next page. For
// example, leaving step 1 (date) fills the filters grid shown as step 2. Only step 6 can return
// false and hold the user back; the date and save pages need no loading here.
bool frmListadoPersonalizadoAsistente::OperacionesAsistente()
{
    switch (m_paso) {
    case 0:
        SeleccionarListado();
        break;
    case 1:
        AlistarRejillaFiltros();
        // The strip is emptied and given its one tab again on each visit, so repeated visits do
        // not pile up tabs. Signals are blocked so that removing and adding tabs notifies nobody.
        tbFiltro->blockSignals(true);
        while (tbFiltro->count() > 0)
            tbFiltro->removeTab(0);
        tbFiltro->addTab(u"Filtros"_s);
        tbFiltro->blockSignals(false);
        break;
    case 2:
        AlistarRejillaCampos();
        tbCampos->blockSignals(true);
        while (tbCampos->count() > 0)
            tbCampos->removeTab(0);
        tbCampos->addTab(u"Campos"_s);
        tbCampos->blockSignals(false);
        break;
    case 3:
        // The order has to be prepared in m_a before the list reads it. The 0 passed below means
        // that no row is preselected.
        m_a->AlistarOrdenCampos();
        CargarOrdenCampos(0);
        break;
    case 4:
        CargarAgrupamientos();
        break;
    case 5:
        CargarOrdenamientos();
        break;
    case 6: {
        const AsistenteListado::Resultado r = m_a->ValidarGridConDatos();
        // Enabled whatever the validation says. cmdTerminar_Click runs the same validation again,
        // so an invalid design is refused there as well.
        cmdTerminar->setEnabled(true);
        if (!r.valido) {
            Dialogos::MsgBox(r.mensaje, Dialogos::vbOKOnly);
            return false;
        }
        break;
    }
    default:
        break;
    }
    return true;
}

void frmListadoPersonalizadoAsistente::SeleccionarListado()
{
    const QList<qint64> ids = basFunciones::ObtenerArregloIdsSeleccionados(lstListados);
    // No tick gives id 0, which stands for a new listing, as the welcome text offers. The handler
    // on the list keeps one tick at most, so the first id is the choice.
    m_a->SeleccionarListado(ids.isEmpty() ? 0 : qint32(ids.first()));
    const personalizado::CListadoPersonalizado& l = m_a->listado();
    txtNombreListadoPersonalizado->setText(l.Nombre);
    // A chosen listing that has a name turns saving on; without a name the box keeps its present
    // state.
    if (!l.Nombre.isEmpty())
        chkGuardarInformePersonalizado->setChecked(true);
    // If this changes the box, toggled fires and writes the same value back into the design.
    chkPresentesNoPresentes->setChecked(l.IncluirNoPresentes);
}

// One drop-down per row and an empty row below for a new one; a choice is
// written at once and the grid read back.
void frmListadoPersonalizadoAsistente::AlistarRejillaFiltros()
{
    const auto catalogo = m_a->CatalogoFiltros();
    const auto filas = m_a->Filtros();
    // Dropping to zero rows first removes the old items and combo boxes, so no combo with an
    // outdated row id survives the rebuild.
    grdDatos->setRowCount(0);
    grdDatos->setRowCount(int(filas.size()) + 1);
    for (int i = 0; i <= int(filas.size()); ++i) {
        // With 2 stored filters the grid gets 3 rows; i == 2 lies past the end of filas and takes
        // 0 for both the row id and the chosen filter.
        const qint32 idFila = i < filas.size() ? filas[i].idFila : 0;
        auto* it = new QTableWidgetItem;
        it->setData(kRolFila, idFila);
        grdDatos->setItem(i, 0, it);
        // The callback keeps the row id by value, since the grid may have been rebuilt by the time
        // another choice is made. The reload is queued because it destroys the combo box whose
        // choice is still being handled.
        personalizado::ComboCatalogo(grdDatos, i, 0, u"cboFiltro%1"_s.arg(i), catalogo,
                                     i < filas.size() ? filas[i].idFiltro : 0, this, [this, idFila](qint32 id) {
                                         m_a->ElegirFiltro(idFila, id);
                                         QMetaObject::invokeMethod(
                                             this, &frmListadoPersonalizadoAsistente::AlistarRejillaFiltros,
                                             Qt::QueuedConnection);
                                     });
    }
}

void frmListadoPersonalizadoAsistente::AlistarRejillaCampos()
{
    const auto catalogo = m_a->CatalogoCampos();
    const auto filas = m_a->Campos();
    // Rebuilt in the same way as the filters grid, with the description as a second column taken
    // from the stored row.
    grdCampos->setRowCount(0);
    grdCampos->setRowCount(int(filas.size()) + 1);
    for (int i = 0; i <= int(filas.size()); ++i) {
        const qint32 idFila = i < filas.size() ? filas[i].idFila : 0;
        auto* it = new QTableWidgetItem;
        it->setData(kRolFila, idFila);
        grdCampos->setItem(i, 0, it);
        personalizado::ComboCatalogo(grdCampos, i, 0, u"cboCampo%1"_s.arg(i), catalogo,
                                     i < filas.size() ? filas[i].idCampo : 0, this, [this, idFila](qint32 id) {
                                         m_a->ElegirCampo(idFila, id);
                                         QMetaObject::invokeMethod(
                                             this, &frmListadoPersonalizadoAsistente::AlistarRejillaCampos,
                                             Qt::QueuedConnection);
                                     });
        auto* desc = new QTableWidgetItem(i < filas.size() ? filas[i].descripcion : QString());
        // The description can be selected but not edited; it is empty on the blank row.
        desc->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grdCampos->setItem(i, 1, desc);
    }
}

// Removes the stored row behind the grid's current cell. With no current row, or on the blank one,
// the id is 0 and nothing happens. The reload is queued because the call comes from eventFilter,
// possibly on behalf of a combo box that the reload destroys.
void frmListadoPersonalizadoAsistente::quitarFila(QTableWidget* grid)
{
    const int fila = grid->currentRow();
    const QTableWidgetItem* it = fila >= 0 ? grid->item(fila, 0) : nullptr;
    const qint32 id = it ? it->data(kRolFila).toInt() : 0;
    if (id == 0)
        return;
    if (grid == grdDatos) {
        m_a->listado().QuitarFiltro(id);
        QMetaObject::invokeMethod(this, &frmListadoPersonalizadoAsistente::AlistarRejillaFiltros, Qt::QueuedConnection);
    } else {
        m_a->listado().QuitarCampo(id);
        QMetaObject::invokeMethod(this, &frmListadoPersonalizadoAsistente::AlistarRejillaCampos, Qt::QueuedConnection);
    }
}

// Refills the list and selects the row whose stored number equals seleccionado; 0 selects none.
// After MoverOrden that number is the field's new place, so the selection follows the moved field
// and the button can be pressed repeatedly.
void frmListadoPersonalizadoAsistente::CargarOrdenCampos(int seleccionado)
{
    llenar(lstOrdenCampos, m_a->OrdenCampos());
    for (int i = 0; i < lstOrdenCampos->count(); ++i)
        if (seleccionado != 0 && lstOrdenCampos->item(i)->data(kRolId).toInt() == seleccionado)
            lstOrdenCampos->setCurrentRow(i);
}

void frmListadoPersonalizadoAsistente::MoverOrden(int direccion)
{
    const qint32 orden = datoSeleccionado(lstOrdenCampos);
    if (orden == 0) {
        lblMensajeOrdenCampos->setText(u"Debe seleccionar uno de los campos para cambiar el orden"_s);
        return;
    }
    lblMensajeOrdenCampos->clear();
    // An empty result leaves the list and its selection untouched. If number 3 is moved up and 2
    // comes back, the list is reloaded and the item now numbered 2 is selected.
    if (const auto destino = m_a->MoverOrden(orden, direccion))
        CargarOrdenCampos(*destino);
}

void frmListadoPersonalizadoAsistente::CargarAgrupamientos()
{
    llenar(lstAgrupamientos, m_a->Agrupamientos(false));
    const auto activos = m_a->Agrupamientos(true);
    llenar(lstAgrupamientosActivos, activos);
    // The texts of the active groupings are kept for the run, where cmdTerminar_Click copies them
    // into the Corrida. They are refreshed with the lists so that the run matches what is shown.
    m_agrupamientos = AsistenteListado::Textos(activos);
}

void frmListadoPersonalizadoAsistente::CargarOrdenamientos()
{
    llenar(lstOrdenamientos, m_a->Ordenamientos(false));
    const auto activos = m_a->Ordenamientos(true);
    llenar(lstOrdenamientosActivos, activos);
    // Kept for the run in the same way as the groupings, in the order that m_a returns them.
    m_ordenamientos = AsistenteListado::Textos(activos);
}

void frmListadoPersonalizadoAsistente::eliminarListado()
{
    // The list's selected listing, whatever lies under the pointer; with
    // none the question names nothing and number 0 is refused below.
    const QListWidgetItem* it = lstListados->currentItem();
    const QString nombre = it ? it->text() : QString();
    if (Dialogos::MsgBox(u"¿Está seguro que desea eliminar el listado personalizado \"%1\"?"_s.arg(nombre), Dialogos::vbYesNo)
        != Dialogos::vbYes)
        return;
    if (!m_a->EliminarListado(it ? it->data(kRolId).toInt() : 0)) {
        Dialogos::MsgBox(u"Hubo un error al intentar eliminar el listado"_s, Dialogos::vbOKOnly);
        return;
    }
    // The list is read again only after a successful deletion, which also clears any tick.
    CargarInformesGuardados();
}

void frmListadoPersonalizadoAsistente::cmdCancel_Click()
{
    close();
}

void frmListadoPersonalizadoAsistente::closeEvent(QCloseEvent* e)
{
    // While cmdTerminar_Click is running it still uses m_a and this window's widgets, so closing
    // is refused.
    if (m_corriendo) {
        e->ignore();
        return;
    }
    // Runs on every accepted close, whether it came from Cancelar, the window frame or the end of
    // a finished run.
    m_a->Cancelar();
    QWidget::closeEvent(e);
}

void frmListadoPersonalizadoAsistente::cmdTerminar_Click()
{
    // Ignores a second click that arrives while a run is still in progress.
    if (m_corriendo)
        return;
    const AsistenteListado::Resultado r = m_a->ValidarGridConDatos();
    if (!r.valido) {
        Dialogos::MsgBox(r.mensaje, Dialogos::vbOKOnly);
        return;
    }
    // Read once, so that creating the workbook and the run's excel setting cannot disagree.
    const bool excel = chkExcel->isChecked();
    // No workbook chosen (or the template not copied): nothing to write into.
    if (excel && !AtraparErrores(u"cmdTerminar_Click"_s, QString::fromLatin1(kNombreVentana),
                                 [] { basFunciones::CrearLibroExcelDesdePlantilla(); }, 1))
        return;
    // Set only after the checks that can return early. If it were set before them, a refused
    // attempt would leave the window unable to close.
    m_corriendo = true;
    {
        // The wait cursor and progress window belong to this block, so both are gone before the
        // wizard closes.
        CursorEspera espera;
        frmBarra barra;
        barra.setMaximo(100);
        barra.show();
        barra.setValor(0);
        // Passed as a variable and then copied back to the box, so the box shows the value as
        // GuardarListado left it.
        bool guardar = chkGuardarInformePersonalizado->isChecked();
        m_a->GuardarListado(txtNombreListadoPersonalizado->text(), guardar);
        chkGuardarInformePersonalizado->setChecked(guardar);
        barra.setValor(25);
        AsistenteListado::Corrida c;
        // The date box may hold no valid date at this point; the run then uses today.
        c.proyeccion = dtpFechaFinal->date().isValid() ? dtpFechaFinal->date() : Reloj::Hoy();
        c.excel = excel;
        c.agrupamientos = m_agrupamientos;
        c.ordenamientos = m_ordenamientos;
        // Captures the progress window by reference, which holds because the Corrida lives in the
        // same block and is destroyed before it. Saving accounts for the first 25 of 100; the run
        // reports the rest through this callback.
        c.avance = [&barra](int v) { barra.setValor(v); };
        // A failure was told by the handler; the design's temporary rows
        // are gone either way, so the wizard closes as after any run.
        m_a->MostrarListado(personalizado::Personalizado(), c);
        barra.setValor(100);
    }
    // Must be cleared before close(), because closeEvent ignores the request while it is set.
    m_corriendo = false;
    close();
}

void frmListadoPersonalizadoAsistente::menuListados(const QPoint& p)
{
    // Offered anywhere on the list; a right click selects nothing.
    QMenu menu(this);
    QAction* eliminar = menu.addAction(u"Eliminar"_s);
    eliminar->setObjectName(u"mnuEliminarPersonalizado"_s);
    // exec waits for the choice and returns null when the menu is dismissed, so nothing is deleted
    // in that case.
    if (menu.exec(lstListados->viewport()->mapToGlobal(p)) == eliminar)
        eliminarListado();
}

// Handles two things: a right press on the list of saved listings, and the Delete key in either
// grid or in one of its combo boxes. Everything else goes to the base class.
bool frmListadoPersonalizadoAsistente::eventFilter(QObject* o, QEvent* e)
{
    if (o == lstListados->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::RightButton) {
            const QPoint p = me->position().toPoint();
            // The menu is opened from the event loop, after the press has been dealt with.
            // Returning true keeps the press from the list, so the right click does not change the
            // current listing.
            QMetaObject::invokeMethod(this, [this, p] { menuListados(p); }, Qt::QueuedConnection);
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        QTableWidget* grid = nullptr;
        // Qt makes cell widgets children of the grid's viewport, so the parent check recognises a
        // key press in a combo box as belonging to its grid.
        if (o == grdDatos || o->parent() == grdDatos->viewport())
            grid = grdDatos;
        else if (o == grdCampos || o->parent() == grdCampos->viewport())
            grid = grdCampos;
        if (grid) {
            // A combo box can have the focus while another row is current. Its row is found and
            // made current first, because quitarFila works on the current row: Delete in the combo
            // of row 2 must not remove row 0.
            if (auto* w = qobject_cast<QWidget*>(o); w && w != grid)
                for (int f = 0; f < grid->rowCount(); ++f)
                    if (grid->cellWidget(f, 0) == w)
                        grid->setCurrentCell(f, 0);
            quitarFila(grid);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void AbrirListadoPersonalizadoAsistente(QWidget*)
{
    AtraparErrores(u"AbrirListadoPersonalizadoAsistente"_s, u"frmPrincipal"_s, [] {
        auto& wm = WindowManager::instancia();
        const QString n = QString::fromLatin1(frmListadoPersonalizadoAsistente::kNombreVentana);
        // Registers the factory on the first call only; after that the window manager finds the
        // window by its name.
        static bool registrada = false;
        if (!registrada) {
            wm.registrar(n, [] { return new frmListadoPersonalizadoAsistente; });
            registrada = true;
        }
        if (QWidget* w = wm.mostrar(n))
            w->raise();
    });
}

}  // namespace personalizado
