/*
 * Shows and edits one paddock: its name and description, the animals grazing in it, its labours,
 * its forage measurements and its plan. The first show fills the grazing list and the description;
 * after that, entering a tab loads that tab's data again. Grid rows are checked here cell by cell
 * and then as a whole before the rows' owner writes them, and a new labour may also take its
 * supply out of the stock. Aceptar and Grabar share one save, which first writes a grid row still
 * being edited and then the name and description. A paddock with id 0 is not stored yet and starts
 * with the description tab alone.
 */
#include "paddocks/frmDetallePotrero.h"

#include "core/CLoginInterno.h"
#include "core/ui/ImagenesArbol.h"
#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/basLoginInterno.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"
#include "core/db/DaoDatabase.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/grid/basFuncionesGrilla.h"
#include "core/grid/basFuncionesGrillaFinca.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/TeclasDialogo.h"
#include "core/ui/WindowManager.h"
#include "paddocks/DetallePotrero.h"
#include "paddocks/LienzoMapa.h"
#include "paddocks/basPoligonoPotrero.h"
#include "paddocks/basPotreros.h"
#include "paddocks/frmPotreros.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace bpp = basPoligonoPotrero;
namespace rp = RejillasPotrero;

namespace {
// Precondition: a farm is open, since the database and its connection are dereferenced as they
// come.
db::Connection& conexion()
{
    return *FarmHandles::database()->connection();
}

const QString kModulo = QStringLiteral("frmDetallePotrero");

// Runs a step through the central handler under the procedure's name.
template <typename F>
void trap(const QString& procedimiento, F&& paso)
{
    // The handler's answer is dropped, so the caller goes on after a failed step. The two places
    // that must know whether the step succeeded, adding a labour and saving, call AtraparErrores
    // directly.
    AtraparErrores(procedimiento, kModulo, std::forward<F>(paso));
}

// Makes a named text box owned by its parent, so callers keep only the pointer.
QLineEdit* caja(const QString& nombre, QWidget* padre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    return e;
}
}  // namespace

// Builds all pages first and then decides which tabs to show. An id of 0 opens the dialog for a
// new paddock, with the given name already in the box.
frmDetallePotrero::frmDetallePotrero(qint32 idPotrero, const QString& nombre, QWidget* parent)
    : QDialog(parent), m_idPotrero(idPotrero)
{
    setObjectName(QStringLiteral("frmDetallePotrero"));
    setWindowTitle(QStringLiteral("Detalle Potrero"));
    // Closing does not destroy the dialog; it stays usable after it closes, and its creator has to
    // dispose of it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_txtPotrero = caja(QStringLiteral("txtPotrero"), this);
    auto* lblPotrero = new QLabel(QStringLiteral("Potrero :"), this);
    lblPotrero->setBuddy(m_txtPotrero);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabPotrero"));
    construirResena();
    construirPastoreo();
    construirRejillas();
    construirPlano();
    m_tabs->addTab(m_paginaResena, QStringLiteral("Reseña"));
    // Grazing, labours and measurements hang on a paddock id, so they wait until there is one.
    // cmdApply_Click adds those three tabs once the description of a new paddock is saved.
    if (m_idPotrero != 0) {
        m_tabs->addTab(m_paginaPastoreo, QStringLiteral("Pastoreo"));
        m_tabs->addTab(m_paginaLabores, QStringLiteral("Labores"));
        m_tabs->addTab(m_paginaAforos, QStringLiteral("Aforos"));
        m_tabs->addTab(m_paginaPlano, QStringLiteral("Plano Potrero"));
    }
    QHBoxLayout* fila = construirBotones();
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(lblPotrero);
    arriba->addWidget(m_txtPotrero, 1);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(arriba);
    capa->addWidget(m_tabs, 1);
    capa->addLayout(fila);
    resize(620, 420);

    // From the name straight into the description.
    QWidget::setTabOrder(m_txtPotrero, m_txtArea);
    QWidget::setTabOrder(m_txtArea, m_txtFuentes);
    QWidget::setTabOrder(m_txtFuentes, m_txtPasto);
    QWidget::setTabOrder(m_txtPasto, m_txtTopografia);
    QWidget::setTabOrder(m_txtTopografia, m_cboPastoreo);
    // Set before conectar(), because textChanged would otherwise count the initial name as a
    // change and enable Grabar.
    m_txtPotrero->setText(nombre);
    conectar();
}

// "Reseña": area, water, grass, terrain and grazing.
void frmDetallePotrero::construirResena()
{
    m_paginaResena = new QWidget;
    auto* forma = new QFormLayout(m_paginaResena);
    m_txtArea = caja(QStringLiteral("txtArea"), m_paginaResena);
    m_txtFuentes = caja(QStringLiteral("txtFuentes"), m_paginaResena);
    m_txtPasto = caja(QStringLiteral("txtPasto"), m_paginaResena);
    m_txtTopografia = caja(QStringLiteral("txtTopografia"), m_paginaResena);
    m_cboPastoreo = new QComboBox(m_paginaResena);
    m_cboPastoreo->setObjectName(QStringLiteral("cboPastoreo"));
    // The caption comes from DetallePotrero, so the name of this field is written in one place.
    forma->addRow(DetallePotrero::kNombreArea + u':', m_txtArea);
    forma->addRow(QStringLiteral("Fuentes de agua :"), m_txtFuentes);
    forma->addRow(QStringLiteral("Tipo pasto :"), m_txtPasto);
    forma->addRow(QStringLiteral("Topografía :"), m_txtTopografia);
    forma->addRow(QStringLiteral("Pastoreo :"), m_cboPastoreo);
}

// "Pastoreo": the animals in the paddock on a date.
void frmDetallePotrero::construirPastoreo()
{
    m_paginaPastoreo = new QWidget;
    auto* pasto = new QGridLayout(m_paginaPastoreo);
    m_dtFecha = new CajaFecha(m_paginaPastoreo);
    m_dtFecha->setObjectName(QStringLiteral("dtFecha"));
    m_dtFecha->setCalendarPopup(true);
    m_lvwAnimales = new QListWidget(m_paginaPastoreo);
    m_lvwAnimales->setObjectName(QStringLiteral("lvwAnimales"));
    m_txtTotal = caja(QStringLiteral("txtTotalAnimales"), m_paginaPastoreo);
    // The total is the number of animals listed, written by AlistarRejillaPastoreo, so it cannot
    // be typed.
    m_txtTotal->setReadOnly(true);
    pasto->addWidget(new QLabel(QStringLiteral("Fecha :"), m_paginaPastoreo), 0, 0);
    pasto->addWidget(m_dtFecha, 0, 1);
    pasto->addWidget(new QLabel(QStringLiteral("Total animales :"), m_paginaPastoreo), 0, 2);
    pasto->addWidget(m_txtTotal, 0, 3);
    pasto->addWidget(m_lvwAnimales, 1, 0, 1, 4);
}

// "Labores" and "Aforos": one grid each.
void frmDetallePotrero::construirRejillas()
{
    // Takes the member pointer by reference: it stores the new grid there and returns the page
    // that holds it.
    auto paginaRejilla = [this](DataGrid*& grid, const QString& nombre) {
        auto* p = new QWidget;
        auto* capa = new QVBoxLayout(p);
        grid = new DataGrid(p);
        grid->setObjectName(nombre);
        capa->addWidget(grid);
        return p;
    };
    m_paginaLabores = paginaRejilla(m_grdLabores, QStringLiteral("grdLabores"));
    m_paginaAforos = paginaRejilla(m_grdAforos, QStringLiteral("grdAforos"));
    // Connected here, once per grid. The tabs bind the same grids again each time they are
    // entered, and connecting at that point would add another set of handlers on every visit.
    conectarRejilla(m_grdLabores, rp::Pestana::Labores);
    conectarRejilla(m_grdAforos, rp::Pestana::Aforos);
}

// "Plano Potrero": the paddock's map and the buttons that move it.
void frmDetallePotrero::construirPlano()
{
    m_paginaPlano = new QWidget;
    auto* plano = new QVBoxLayout(m_paginaPlano);
    m_mapa = new LienzoMapa(m_paginaPlano);
    m_mapa->setMinimumSize(420, 260);
    plano->addWidget(m_mapa, 1);
    auto* botones = new QHBoxLayout;
    // The buttons stand in display order, while the number is the code the switch below uses: 0
    // up, 1 left, 2 down, 3 right, 4 centre, 5 closer, 6 farther.
    const struct {
        const char* texto;
        const char* nombre;
        int codigo;
    } mapaBotones[] = {{"^", "cmdArriba", 0}, {"<", "cmdIzquierda", 1}, {"X", "cmdCentrar", 4}, {">", "cmdDerecha", 3},
                       {"v", "cmdAbajo", 2}, {"+", "cmdZoomMas", 5}, {"-", "cmdZoomMenos", 6}};
    for (const auto& b : mapaBotones) {
        auto* boton = new QPushButton(QString::fromLatin1(b.texto), m_paginaPlano);
        boton->setObjectName(QString::fromLatin1(b.nombre));
        boton->setFixedWidth(32);
        botones->addWidget(boton);
        // The code is captured by value, because the table is gone by the time a button is
        // clicked.
        connect(boton, &QPushButton::clicked, this, [this, c = b.codigo] {
            db::Connection& cx = conexion();
            switch (c) {
            case 0: bpp::MoverPlanoArriba(cx, *m_mapa, m_idPotrero); break;
            case 1: bpp::MoverPlanoIzquierda(cx, *m_mapa, m_idPotrero); break;
            case 2: bpp::MoverPlanoAbajo(cx, *m_mapa, m_idPotrero); break;
            case 3: bpp::MoverPlanoDerecha(cx, *m_mapa, m_idPotrero); break;
            case 4: bpp::CentrarPlano(cx, *m_mapa, m_idPotrero); break;
            // The scale this returns is not stored, unlike in the map window, so a zoom made here
            // lasts until the tab is entered again and the scale is read anew.
            case 5: bpp::AcercarPlano(cx, *m_mapa, m_idPotrero); break;
            default: bpp::AlejarPlano(cx, *m_mapa, m_idPotrero); break;
            }
        });
    }
    botones->addStretch(1);
    plano->addLayout(botones);
}

// Makes the three buttons and returns their row, which the constructor places under the tabs.
QHBoxLayout* frmDetallePotrero::construirBotones()
{
    m_cmdOK = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdApply = new QPushButton(QStringLiteral("Grabar"), this);
    m_cmdApply->setObjectName(QStringLiteral("cmdApply"));
    // Push buttons in a QDialog are auto-default, so Enter in a text box would press one of them.
    // Turning that off for all three leaves the keys to keyPressEvent.
    m_cmdOK->setAutoDefault(false);
    m_cmdCancel->setAutoDefault(false);
    m_cmdApply->setAutoDefault(false);
    auto* fila = new QHBoxLayout;
    fila->addStretch(1);
    fila->addWidget(m_cmdOK);
    fila->addWidget(m_cmdCancel);
    fila->addWidget(m_cmdApply);
    return fila;
}

// A typed change enables "Grabar"; the grazing list reloads on its date.
void frmDetallePotrero::conectar()
{
    // textChanged also fires when the code fills the boxes; marcarCambio tells the two apart
    // through m_cargando.
    for (QLineEdit* e : {m_txtPotrero, m_txtArea, m_txtFuentes, m_txtPasto, m_txtTopografia})
        connect(e, &QLineEdit::textChanged, this, [this] { marcarCambio(); });
    // The grazing type counts as changed when the list is left with
    // another text than it had when it was entered.
    m_cboPastoreo->installEventFilter(this);
    // Connected after the tabs are in place: adding the first tab to an empty QTabWidget already
    // emits currentChanged, which would load data before the dialog is shown.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { tabPotrero_Click(); });
    connect(m_dtFecha, &CajaFecha::dateChanged, this, [this] { AlistarRejillaPastoreo(); });
    // The result is ignored here: Grabar leaves the dialog open whether or not the save went
    // through.
    connect(m_cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cmdOK, &QPushButton::clicked, this, [this] {
        // A save that stopped keeps the window, so nothing typed is lost.
        if (cmdApply_Click())
            accept();
    });
}

// Compares the grazing text on leaving the list with the text noted on entering it. Changes made
// by the code while the list has no focus therefore do not count.
bool frmDetallePotrero::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_cboPastoreo && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        // Its own drop-down and another window taking over are no move of the focus.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(e)->reason();
        // If the drop-down's own focus events counted, closing it would note the newly picked text
        // as the starting one, and leaving the list would then find no difference.
        if (razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason) {
            if (e->type() == QEvent::FocusIn)
                m_textoPastoreo = m_cboPastoreo->currentText();
            else if (m_cboPastoreo->currentText() != m_textoPastoreo)
                m_cmdApply->setEnabled(true);
        }
    }
    // The event goes on to the combo, which needs it to show and handle its focus.
    return QDialog::eventFilter(o, e);
}

// Loads the dialog on its first show only; later shows return early and keep what is on screen.
void frmDetallePotrero::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_activado)
        return;
    m_activado = true;
    trap(QStringLiteral("Form_Activate"), [&] {
        m_cargando = true;
        // A guard object, so m_cargando goes back to false even when the query throws. If it
        // stayed true, typed changes would no longer be noticed.
        struct Fin {
            bool& cargando;
            ~Fin() { cargando = false; }
        } fin{m_cargando};
        m_cboPastoreo->clear();
        auto st = conexion().prepare(QStringLiteral("SELECT IDPastoreo, Descripcion FROM ListaPastoreo ORDER BY Descripcion"));
        while (st.next())
            m_cboPastoreo->addItem(st.value(1).toString(), st.value(0));
        // A starting choice for a paddock without a stored grazing type; CargarDatosResena moves
        // it to the stored one when that is in the list.
        if (m_cboPastoreo->count() > 0)
            m_cboPastoreo->setCurrentIndex(0);
    });
    m_tabs->setCurrentIndex(0);
    // Called explicitly, because setCurrentIndex emits nothing when the first tab is already the
    // current one.
    CargarDatosResena();
    // The scale is shared with the map window. The plan tab reads the scale again before it draws.
    bpp::Zoom = 4000000;
}

// Ignores text set by the code during a load. A real change both enables Grabar and raises
// m_cambiado, which the save passes on to DetallePotrero::Guardar.
void frmDetallePotrero::marcarCambio()
{
    if (m_cargando)
        return;
    m_cambiado = true;
    m_cmdApply->setEnabled(true);
}

// Fills the description from the database and clears the change mark. A new paddock has nothing to
// read, so its boxes stay as they are, and so do they when no record is found.
void frmDetallePotrero::CargarDatosResena()
{
    if (m_idPotrero > 0) {
        // Raised before the boxes are filled, so filling them does not count as typing. It is
        // lowered after the trap, which a failed read passes through as well.
        m_cargando = true;
        trap(QStringLiteral("CargarDatosResena"), [&] {
            if (const auto d = DetallePotrero::Leer(conexion(), m_idPotrero)) {
                m_txtArea->setText(d->area);
                m_txtFuentes->setText(d->fuentesDeAgua);
                m_txtPasto->setText(d->tipoPasto);
                m_txtTopografia->setText(d->topografia);
                // findData gives -1 for a grazing type that is not in the list; the current choice
                // is then kept instead of being cleared.
                const int i = m_cboPastoreo->findData(d->idPastoreo);
                if (i >= 0)
                    m_cboPastoreo->setCurrentIndex(i);
            }
        });
        m_cargando = false;
    }
    m_cambiado = false;
}

// Reloads the tab being entered, so its data reflect what is stored now and not what was read when
// the dialog opened.
void frmDetallePotrero::tabPotrero_Click()
{
    trap(QStringLiteral("tabPotrero_Click"), [&] {
        QWidget* w = m_tabs->currentWidget();
        if (w == m_paginaResena) {
            CargarDatosResena();
        } else if (w == m_paginaPastoreo) {
            // The program's today, as every date the program starts from.
            const QDate antes = m_dtFecha->date();
            m_dtFecha->setDate(Reloj::Hoy());
            // The date box signals only a real change. If it showed yesterday, setDate fires and
            // the connected handler fills the list; if it already showed today, nothing fires and
            // the list has to be filled here. Calling it in both cases would run the query twice.
            if (m_dtFecha->date() == antes)
                AlistarRejillaPastoreo();  // else its change filled the list
        } else if (w == m_paginaLabores) {
            AlistarRejillaLabores();
        } else if (w == m_paginaAforos) {
            AlistarRejillaAforos();
        } else if (w == m_paginaPlano) {
            // Scale and plan type are shared variables that another window may have changed, so
            // both are set before the plan is painted.
            bpp::Zoom = qint32(basFunciones::ObtenerZoomPotrero());
            bpp::TipoPlano = 0;
            bpp::PlanoActual = bpp::PintarPlano(conexion(), *m_mapa, m_idPotrero);
        }
    });
}

// Each tab binds its grid afresh: the rows typed are written by the rows'
// owner, checked here first so that the farmer is asked about a missing cell.
void frmDetallePotrero::alistarRejilla(DataGrid* grid, rp::Pestana p)
{
    // With no connection the grid is left unbound and the caller has to notice it; both callers do
    // so by counting the columns.
    const auto ado = FarmHandles::connection();
    if (!ado)
        return;
    // The flag is shared by both grids, so a pick made before this binding must not excuse the
    // next typed value from its check.
    m_eleccionLista = false;
    grid->ClearFields();
    // The query is limited to this paddock, and the rows' owner gets the same tab and id, so what
    // is read and what is written refer to the same paddock.
    grid->setDataSource(ado->OpenRecordset(rp::Consulta(p), {m_idPotrero}), std::make_shared<rp::Filas>(p, m_idPotrero));
    grid->setAllowAddNew(true);
    grid->setAllowDelete(true);
    grid->setAllowUpdate(true);
    basFunciones::ModificarDisenoGrid(*grid);
}

// Binds the labours and then lays the columns out by position. This is repeated at each visit to
// the tab, because alistarRejilla clears the fields before binding.
void frmDetallePotrero::AlistarRejillaLabores()
{
    trap(QStringLiteral("AlistarRejillaLabores"), [&] {
        namespace C = rp::ColLabores;
        DataGrid* g = m_grdLabores;
        alistarRejilla(g, rp::Pestana::Labores);
        // Without a connection nothing was bound, and the column indexes used below would be out
        // of range.
        if (g->Columns().Count() <= C::Modificado)
            return;
        // The same paddock in all rows, so it is kept in the data but not shown.
        g->Columns()[C::IDPotrero].setVisible(false);
        auto& fecha = g->Columns()[C::Fecha];
        fecha.setCaption(QStringLiteral("Fecha"));
        fecha.setWidth(1100);
        fecha.setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
        auto& labor = g->Columns()[C::Labor];
        labor.setCaption(QStringLiteral("Labor"));
        labor.setWidth(2000);
        labor.setDataWidth(250);
        // Labours are the one list that can grow from the grid: a typed text that is not found may
        // be added in grdPotreros_BeforeColUpdate.
        CargarComboGeneral(g, QStringLiteral("ListaLabores"), C::Labor);
        auto& elemento = g->Columns()[C::Elemento];
        elemento.setCaption(QStringLiteral("Elemento"));
        elemento.setAlignment(dbgCenter);
        elemento.setHeadAlignment(dbgCenter);
        // The "1" stands where a filter condition goes and is true for all rows, so the whole list
        // is offered.
        basFunciones::CargarComboColumnaGrilla(*g, C::Elemento, QStringLiteral("ListaElementos"), QStringLiteral("IDElemento"),
                                               QStringLiteral("Descripcion"), 1500, QStringLiteral("1"),
                                               QStringLiteral("Descripcion"), QString(), QVariant(), dbgSortedComboBox);
        auto& cantidad = g->Columns()[C::Cantidad];
        cantidad.setCaption(QStringLiteral("Cantidad"));
        cantidad.setWidth(700);
        cantidad.setAlignment(dbgCenter);
        cantidad.setHeadAlignment(dbgCenter);
        auto& unidades = g->Columns()[C::Unidades];
        unidades.setCaption(QStringLiteral("Unidades"));
        unidades.setWidth(1000);
        unidades.setVisible(false);
        CargarComboGeneral(g, QStringLiteral("ListaUnidad"), C::Unidades);
        auto& valor = g->Columns()[C::Valor];
        valor.setCaption(QStringLiteral("Valor"));
        valor.setNumberFormat(QStringLiteral("Currency"));
        valor.setAlignment(dbgCenter);
        valor.setHeadAlignment(dbgCenter);
        auto& cuenta = g->Columns()[C::Cuenta];
        cuenta.setCaption(QStringLiteral("Cuenta Kardex"));
        cuenta.setHeadAlignment(dbgCenter);
        // This list is also the reference for typed accounts: grdPotreros_BeforeColUpdate refuses
        // a number that is not among its values.
        basFunciones::CargarComboColumnaGrilla(*g, C::Cuenta, QStringLiteral("ListaCuentasKardex"),
                                               QStringLiteral("IDListaCuentasKardex"), QStringLiteral("Descripcion"), 1500,
                                               QStringLiteral("1"), QStringLiteral("Descripcion"), QString(), QVariant(),
                                               dbgSortedComboBox);
        auto& modificado = g->Columns()[C::Modificado];
        modificado.setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
        modificado.setVisible(false);
    });
}

// The same steps as for the labours with fewer columns: bind, stop if nothing was bound, then lay
// out by position. No column here has a list.
void frmDetallePotrero::AlistarRejillaAforos()
{
    trap(QStringLiteral("AlistarRejillaAforos"), [&] {
        namespace C = rp::ColAforos;
        DataGrid* g = m_grdAforos;
        alistarRejilla(g, rp::Pestana::Aforos);
        if (g->Columns().Count() <= C::Modificado)
            return;
        g->Columns()[C::IDPotrero].setVisible(false);
        auto& fecha = g->Columns()[C::Fecha];
        fecha.setCaption(QStringLiteral("Fecha"));
        fecha.setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
        fecha.setAlignment(dbgCenter);
        fecha.setHeadAlignment(dbgCenter);
        auto& aforo = g->Columns()[C::Aforo];
        aforo.setCaption(QStringLiteral("Aforos(Kilos)"));
        aforo.setAlignment(dbgCenter);
        aforo.setHeadAlignment(dbgCenter);
        g->Columns()[C::Modificado].setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
        g->Columns()[C::Modificado].setVisible(false);
    });
}

// A whole list table, its first column the key and its second the name
// (list tables keep that order).
void frmDetallePotrero::CargarComboGeneral(DataGrid* grid, const QString& tabla, int col)
{
    trap(QStringLiteral("CargarComboGeneral"), [&] {
        GridValueItems& items = grid->Columns()[col].ValueItems();
        // Translation makes the cell show the name while its value stays the key, so the key is
        // what gets stored.
        items.setTranslate(true);
        items.setPresentation(dbgSortedComboBox);
        // A table name cannot be passed as a query parameter, so it is quoted as an identifier and
        // joined to the text.
        auto st = conexion().prepare(QStringLiteral("SELECT * FROM ") + db::quoteIdentifier(tabla));
        while (st.next())
            items.Add(st.value(0), st.value(1).toString());
    });
}

// Both grids share the same handlers; the captured grid and tab tell them which rules apply.
// Editing a list cell lowers m_eleccionLista, a pick raises it, and the column check consumes it.
// AfterUpdate enables Grabar once a row has been written.
void frmDetallePotrero::conectarRejilla(DataGrid* grid, rp::Pestana p)
{
    connect(grid, &DataGrid::BeforeColEdit, this, [this, grid](ColEditArgs& a) { grdPotreros_BeforeColEdit(grid, a); });
    connect(grid, &DataGrid::ComboSelect, this, [this](int) { m_eleccionLista = true; });
    connect(grid, &DataGrid::BeforeColUpdate, this,
            [this, grid, p](ColUpdateArgs& a) { grdPotreros_BeforeColUpdate(grid, p, a); });
    connect(grid, &DataGrid::BeforeUpdate, this, [this, grid, p](CancelArgs& a) { grdPotreros_BeforeUpdate(grid, p, a); });
    connect(grid, &DataGrid::AfterUpdate, this, [this] { m_cmdApply->setEnabled(true); });
}

// A drop-down cell keeps what it holds until something is picked or typed;
// its editor completes the text as the user types.
void frmDetallePotrero::grdPotreros_BeforeColEdit(DataGrid* grid, ColEditArgs& a)
{
    // Forgets an earlier pick, so a text typed now is checked as typed text.
    if (grid->Columns()[a.ColIndex].ValueItems().isDropDown())
        m_eleccionLista = false;
}

// Checks one cell before the grid accepts it. It may replace the value, refuse it through
// a.Cancel, or offer to add a labour that is not in the list yet.
void frmDetallePotrero::grdPotreros_BeforeColUpdate(DataGrid* grid, rp::Pestana p, ColUpdateArgs& a)
{
    m_rechazo = false;
    // A value picked from the list is a known key and needs no check. The flag is read and cleared
    // in one step, so one pick excuses one update and the next typed cell is checked again.
    if (std::exchange(m_eleccionLista, false))
        return;  // picked from the list
    // A return inside this step leaves only the lambda, so the refusal is still copied into
    // m_rechazo below, whichever way the check ends.
    trap(QStringLiteral("grdPotreros_BeforeColUpdate"), [&] {
        DataGridColumn& col = grid->Columns()[a.ColIndex];
        const QVariant valor = col.Value();
        const QString texto = valor.toString().trimmed();
        if (p == rp::Pestana::Labores && a.ColIndex == rp::ColLabores::Cuenta) {
            if (texto.isEmpty()) {
                // Stores a null instead of the blanks that may have been typed.
                col.setValue(QVariant());
                return;  // the account is not required
            }
            // A typed account must be one of the list's numbers: a name
            // would be stored where the account's number goes.
            if (!rp::Numero(valor) || col.ValueItems().indexOfValue(valor) < 0) {
                Dialogos::MsgBox(QStringLiteral("Debe seleccionar una cuenta de la lista."),
                                 Dialogos::vbOKOnly | Dialogos::vbInformation);
                // Keeps the typed value from being accepted; the user can correct the cell or pick
                // from the list.
                a.Cancel = 1;
            }
            return;
        }
        // Sorts the value into accepted, not a date, not a number, or a labour that does not exist
        // yet. An accepted value may come back converted, which is why it is compared with the
        // typed one.
        const rp::Celda r = rp::ComprobarCelda(p, a.ColIndex, valor);
        switch (r.resultado) {
        case rp::Celda::Aceptada:
            // A value the check left as typed is read by the grid's own
            // reader (a money cell's "35,5" too).
            if (r.valor != valor)
                col.setValue(r.valor);
            break;
        case rp::Celda::NoEsFecha:
        case rp::Celda::NoEsNumero:
            Dialogos::MsgBox(rp::Mensaje(r.resultado), Dialogos::vbOKOnly | Dialogos::vbInformation);
            a.Cancel = 1;
            break;
        case rp::Celda::NuevaLabor: {
            // Every typed text is asked about, blanks too; only a cell left
            // empty adds no labour (one without a description).
            if (valor.toString().isEmpty()) {
                // An empty labour cell is accepted as null here; whether the row may lack it is
                // decided later by the row check.
                col.setValue(QVariant());
                break;
            }
            if (Dialogos::MsgBox(QStringLiteral("El registro no existe. Desea crearlo?."), Dialogos::vbYesNo)
                != Dialogos::vbYes) {
                // Declining refuses the text, so the cell does not keep a labour that has no key.
                a.Cancel = 1;
                break;
            }
            a.Cancel = 1;  // until the labour is in the list
            // The new labour is the labour column's own check: a failed
            // insert is told under it and the value stays refused.
            // Stored as typed, blanks and all.
            const QString escrito = valor.toString();
            qint32 id = 0;
            if (!AtraparErrores(QStringLiteral("ValidaLabores"), kModulo,
                                [&] { id = rp::AgregarLabor(conexion(), escrito); }))
                break;
            // Added to the list before the cell gets the key; otherwise the column would have no
            // name to show for it. The cell holds the new id, not the text that was typed.
            col.ValueItems().Add(qlonglong(id), escrito);
            col.setValue(qlonglong(id));
            a.Cancel = 0;
            break;
        }
        }
    });
    // A refused value stays refused for the row, even once undone, until a
    // cell passes its check.
    m_rechazo = a.Cancel != 0;
}

// Checks the whole row before it is written, in this order: missing cells, refusals left from cell
// checks, the quantity, and last the stock exit. Setting a.Cancel stops the write.
void frmDetallePotrero::grdPotreros_BeforeUpdate(DataGrid* grid, rp::Pestana p, CancelArgs& a)
{
    const int fila = grid->Row();
    // Gives the rules a view of the row in which an empty cell reads as null, so blank and missing
    // are treated alike.
    auto celda = [grid, fila](int c) { return grid->isCellEmpty(fila, c) ? QVariant() : grid->cellValue(fila, c); };
    // Asks about one missing column at a time. With two missing, answering No to the first leads
    // to the question about the second; answering Yes drops the row and ends the questions.
    for (const QString& falta : rp::Faltantes(p, celda)) {
        a.Cancel = 1;
        if (Dialogos::MsgBox(QStringLiteral("Falta información columna ") + falta
                                 + QStringLiteral(". Quiere perder el registro que está modificando?"),
                             Dialogos::vbYesNo)
            == Dialogos::vbYes) {
            // The grid is still inside its own update at this point, so the row is dropped once
            // control is back in the event loop. The QPointer covers a grid destroyed in the
            // meantime.
            QTimer::singleShot(0, grid, [g = QPointer<DataGrid>(grid)] {
                if (g)
                    g->cancelEdit();
            });
            break;
        }
        m_rechazo = true;
    }
    // m_rechazo may also come from a cell refused before this call, so a row with no missing
    // columns can still be stopped here.
    if (m_rechazo)
        a.Cancel = 1;
    // Reached only by a row that has passed the checks so far, so a refused labour takes nothing
    // out of the stock.
    if (a.Cancel == 0 && p == rp::Pestana::Labores) {
        if (const QString m = rp::ComprobarCantidad(celda); !m.isEmpty()) {
            Dialogos::MsgBox(m, Dialogos::vbOKOnly | Dialogos::vbInformation);
            a.Cancel = 1;
        } else if (grid->isPendingNewRow(fila)) {
            // Only for a row being added: correcting a labour that is already stored must not take
            // its supply out a second time.
            salidaDeLabor(grid);
        }
    }
    if (a.Cancel == 0)
        m_cmdApply->setEnabled(true);
    // The message boxes took the focus; it goes back to the grid so the user can continue in the
    // row.
    grid->setFocus();
}

// A new labour asks for the kardex login and takes its supply out of the
// stock with the row: both are written in the grid's row transaction. A
// refused login or exit is told in a plain box and the labour is stored
// all the same.
void frmDetallePotrero::salidaDeLabor(DataGrid* grid)
{
    namespace C = rp::ColLabores;
    // The login is held in a member and not in a local, so it outlives this call and is handed in
    // again with the next labour.
    if (!basLoginInterno::ValidarLoginInterno(m_login)) {
        Dialogos::MsgBox(QStringLiteral("No autorizado para ingresar datos de salida de kárdex."), Dialogos::vbOKOnly);
        return;
    }
    const int fila = grid->Row();
    rp::Salida s;
    // A cell that holds no number counts as 0; whether such a row owes an exit is decided by
    // SalidaDebida.
    s.elemento = rp::Numero(grid->cellValue(fila, C::Elemento)).value_or(0);
    s.fecha = grid->cellValue(fila, C::Fecha).toDate();
    s.cantidad = rp::Numero(grid->cellValue(fila, C::Cantidad)).value_or(0);
    s.cuenta = rp::Numero(grid->cellValue(fila, C::Cuenta)).value_or(0);
    s.usuario = m_login ? m_login->Usuario() : QString();
    QString error;
    // Starts as true, so a labour that owes no exit shows no message. Only a registration that was
    // tried and refused turns it false.
    bool hecha = true;
    trap(QStringLiteral("ValidaFila"), [&] {
        if (rp::SalidaDebida(conexion(), s))
            hecha = rp::RegistrarSalida(conexion(), s, &error);
    });
    // The register tells a closed month itself and leaves no text to add.
    if (!hecha && !error.isEmpty())
        Dialogos::MsgBox(error, Dialogos::vbOKOnly);
}

// Writes the row being edited in the grid of the current tab. It answers true when there is
// nothing to write, and false when the row is refused, since Update() runs through the same checks
// as leaving the row.
bool frmDetallePotrero::confirmarRejilla()
{
    DataGrid* g = m_tabs->currentWidget() == m_paginaLabores ? m_grdLabores
                  : m_tabs->currentWidget() == m_paginaAforos ? m_grdAforos
                                                             : nullptr;
    if (!g || !g->DataChanged())
        return true;
    return g->Update();
}

// Lists the animals in the paddock on the chosen date. List and total are reset before the query,
// so a failed read shows none and 0 instead of the animals of the previous date.
void frmDetallePotrero::AlistarRejillaPastoreo()
{
    m_lvwAnimales->clear();
    m_txtTotal->setText(QStringLiteral("0"));
    trap(QStringLiteral("AlistarRejillaPastoreo"), [&] {
        const auto animales = DetallePotrero::AnimalesEnFecha(conexion(), m_idPotrero, m_dtFecha->date());
        // Cleared inside the step as well, so running the step more than once cannot list an
        // animal twice.
        m_lvwAnimales->clear();
        const QIcon icono = ImagenesArbol::Imagen(QStringLiteral("Animal32"));
        for (const auto& a : animales) {
            auto* item = new QListWidgetItem(icono, a.nombre, m_lvwAnimales);
            // The item carries a key made from the animal's id and its entry, so a row can be
            // identified by more than its visible name.
            item->setData(Qt::UserRole, basPotreros::ClaveAnimal(a.idAnimal, a.entrada));
        }
        m_txtTotal->setText(QString::number(animales.size()));
    });
}

// The save behind both Grabar and Aceptar. It returns true only when everything went through, and
// Aceptar closes the dialog on that answer alone.
bool frmDetallePotrero::cmdApply_Click()
{
    // Override cursors are stacked, so each way out has to restore this one exactly once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A grid row still being typed is written first; one refused stops the save.
    if (!confirmarRejilla()) {
        QApplication::restoreOverrideCursor();
        return false;
    }
    DetallePotrero::Descripcion d;
    d.area = m_txtArea->text();
    d.fuentesDeAgua = m_txtFuentes->text();
    d.tipoPasto = m_txtPasto->text();
    d.topografia = m_txtTopografia->text();
    // With nothing selected in the list the grazing type is saved as 0.
    d.idPastoreo = m_cboPastoreo->currentIndex() >= 0 ? m_cboPastoreo->currentData().toInt() : 0;
    QString error;
    DetallePotrero::Guardado g;
    // A failure goes to the central handler; a save that did not happen is
    // not announced, whatever it answers.
    const bool ok = AtraparErrores(QStringLiteral("cmdApply_Click"), QStringLiteral("frmDetallePotrero"), [&] {
        // Emptied inside the step, so a text left by an earlier run is not taken for the result of
        // this one.
        error.clear();
        // The save is told whether the texts changed and whether the description tab is in front.
        // The result reports separately whether the name and the description were stored, and the
        // steps below depend on that.
        g = DetallePotrero::Guardar(conexion(), m_idPotrero, m_cambiado, m_txtPotrero->text(),
                                    m_tabs->currentWidget() == m_paginaResena, d, &error);
    });
    QApplication::restoreOverrideCursor();
    if (!ok)
        return false;
    // A save can be refused without an exception: the reason then comes back as text, and the
    // dialog stays open with what was typed.
    if (!error.isEmpty()) {
        Dialogos::MsgBox(error, Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return false;
    }
    // A new paddock gets its real id here. Until then the member is 0; from now on the grids bind
    // to the stored paddock and a second save refers to it.
    m_idPotrero = g.idPotrero;
    basPotreros::g_IDPotrero = m_idPotrero;
    // Only a changed name matters to the paddocks window, and it is reloaded only if it is already
    // open.
    if (g.nombreGuardado)
        if (auto* espacio = WindowManager::instancia().estaCargada(QStringLiteral("frmPotreros"))
                                ? WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"))
                                : nullptr)
            espacio->CargarPotreros();
    // A single tab is the mark of a dialog opened for a new paddock. Once the tabs are added the
    // count is no longer 1, so a later save does not add them again.
    if (g.descripcionGuardada && m_tabs->count() == 1) {
        m_tabs->addTab(m_paginaPastoreo, QStringLiteral("Pastoreo"));
        m_tabs->addTab(m_paginaLabores, QStringLiteral("Labores"));
        m_tabs->addTab(m_paginaAforos, QStringLiteral("Aforos"));
    }
    Dialogos::MsgBox(QStringLiteral("Creación o modificación realizada."), Dialogos::vbOKOnly | Dialogos::vbInformation);
    // Nothing is left to save until the next change enables the button again.
    m_cmdApply->setEnabled(false);
    // The stored data can no longer be cancelled, so the button now says it closes. It still ends
    // the dialog through reject().
    m_cmdCancel->setText(QStringLiteral("Cerrar"));
    return ok;
}

// The shared key rules for dialogs come first; QDialog handles only the keys they leave, so its
// own treatment of Enter and Esc does not override them.
void frmDetallePotrero::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}
