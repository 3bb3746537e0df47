/*
 * Shows either report wizard as a tool window of stacked pages and hands the user's choices to
 * AsistenteReporte, which does the database work. Siguiente first runs OperacionesAsistente, which
 * loads, stores or checks according to the step being left, and moves only if that allows it. The
 * line grid writes each complete line at once and is then rebuilt from what is stored. Terminar
 * checks, saves, runs the report, opens its page and cleans up. Three flags tie the handlers
 * together: m_cargando silences the tick handlers while code fills a list, m_retener marks a
 * refused save for the next move, and m_corriendo bars a second run.
 */
#include "userlistings/AsistenteReporteVentana.h"

#include "core/DialogService.h"
#include "core/LectorNumero.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/Espera.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmBarra.h"
#include "core/ui/frmInforme.h"
#include "userlistings/CPersonalizado.h"
#include "userlistings/ComboCatalogo.h"
#include "userlistings/PanelesAsistente.h"

#include <QApplication>
#include <QCheckBox>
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
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;
namespace personalizado {

using personalizado::AsistenteReporte;

namespace {

constexpr int kDato = Qt::UserRole;  // the item data the list helpers read
// These numbers must agree with the grid's headings and with the order of `columnas` in
// AlistarRejillaFiltros.
constexpr int kColFiltro = 0, kColCampo = 1, kColOperacion = 2;

void llenar(QListWidget* lista, const QList<AsistenteReporte::Elemento>& elementos)
{
    lista->clear();
    for (const auto& e : elementos) {
        // Built with the list as parent, the item is appended at once and owned by the list. The
        // settings below therefore already emit itemChanged, which the tick handlers ignore for an
        // item that is not checked.
        auto* it = new QListWidgetItem(e.texto, lista);
        it->setData(kDato, e.id);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // An item shows its box only once it has a check state, so the state is set even though it
        // is the unticked one.
        it->setCheckState(Qt::Unchecked);
    }
}

qint32 primeroMarcado(const QListWidget* lista)
{
    // Takes the first ticked item from the top. No tick gives 0, which Seleccionar takes as a new
    // report and ValidarCampoCategorico as a missing category.
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked)
            return lista->item(i)->data(kDato).toInt();
    return 0;
}

QComboBox* combo(QTableWidget* grid, int fila, int col)
{
    // The result is null for a cell without a drop-down, so callers must pass rows that
    // AlistarRejillaFiltros has already filled.
    return qobject_cast<QComboBox*>(grid->cellWidget(fila, col));
}

}  // namespace

AsistenteReporteVentana::AsistenteReporteVentana(Clase clase, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_a(basFunciones::ConexionFinca(), clase)
{
    auto* l = new QVBoxLayout(this);
    picPaso = new QStackedWidget(this);
    picPaso->setObjectName(u"picPaso"_s);
    // The order in which pages are added is the step number. Over time: 0 welcome, 1 parameters, 2
    // lines, 3 save. By category: 0 welcome, 1 category, 2 date, 3 lines, 4 save.
    // OperacionesAsistente tests these numbers, so a page added or moved here must be followed
    // there.
    picPaso->addWidget(construirBienvenida());
    if (porTiempo()) {
        picPaso->addWidget(construirParametros());
    } else {
        picPaso->addWidget(construirCategoria());
        picPaso->addWidget(construirFecha());
    }
    picPaso->addWidget(construirLineas());
    picPaso->addWidget(construirGuardar());
    l->addWidget(picPaso, 1);

    const auto botones = personalizado::paneles::BotonesAsistente(this, l);
    cmdCancel = botones.cancelar;
    cmdPrev = botones.anterior;
    cmdNext = botones.siguiente;
    cmdTerminar = botones.terminar;
    cmdTerminar->setDefault(true);
    resize(620, 420);

    connect(cmdNext, &QPushButton::clicked, this, &AsistenteReporteVentana::cmdNext_Click);
    connect(cmdPrev, &QPushButton::clicked, this, &AsistenteReporteVentana::cmdPrev_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdTerminar, &QPushButton::clicked, this, &AsistenteReporteVentana::cmdTerminar_Click);

    // CargarDatos.
    dtpFechaFinal->setDate(Reloj::Hoy());
    // The lists and the date box can be filled only now, because the page builders above create
    // them.
    CargarInformesGuardados();
    if (!porTiempo())
        llenar(lstVariableCategorica, m_a.VariablesCategoricas());
    picPaso->setCurrentIndex(0);
}

QWidget* AsistenteReporteVentana::construirBienvenida()
{
    QWidget* w = personalizado::paneles::Bienvenida(
        this,
        u"Bienvenido al asistente de informes personalizados. Seleccione el informe que desea generar o haga click en "
        "siguiente, para generar uno nuevo"_s,
        lstInformes, u"lstInformes"_s);
    // Mouse events of an item view reach its viewport and not the list itself, so the filter that
    // catches the right click goes there.
    lstInformes->viewport()->installEventFilter(this);
    // One report ticked at a time (those of the same name go with it).
    connect(lstInformes, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
        if (m_cargando || it->checkState() != Qt::Checked)
            return;
        // Unticking the others emits itemChanged again for each of them; the flag makes those
        // nested calls return at once.
        m_cargando = true;
        for (int i = 0; i < lstInformes->count(); ++i)
            if (lstInformes->item(i)->text() != it->text())
                lstInformes->item(i)->setCheckState(Qt::Unchecked);
        m_cargando = false;
    });
    return w;
}

QWidget* AsistenteReporteVentana::construirParametros()
{
    auto* w = new QWidget(this);
    auto* l = new QGridLayout(w);
    l->addWidget(personalizado::paneles::Texto(u"Seleccione los parámetros del listado personalizado"_s, w), 0, 0, 1, 3);
    dtpFechaFinal = new CajaFecha(w);
    dtpFechaFinal->setObjectName(u"dtpFechaFinal"_s);
    txtNumeroPeriodos = new QLineEdit(u"12"_s, w);
    txtNumeroPeriodos->setObjectName(u"txtNumeroPeriodos"_s);
    txtPeriodicidad = new QLineEdit(u"1"_s, w);
    txtPeriodicidad->setObjectName(u"txtPeriodicidad"_s);
    cboPeriodicidad = new QComboBox(w);
    cboPeriodicidad->setObjectName(u"cboPeriodicidad"_s);
    // The order of the entries is the meaning of Parametros::tipoPeriodo, and MostrarReporte uses
    // the index to pick the unit. Adding or reordering entries means changing its arrays as well.
    cboPeriodicidad->addItems({u"Días"_s, u"Semanas"_s, u"Meses"_s, u"Años"_s});
    cboPeriodicidad->setCurrentIndex(2);
    const auto fila = [&](int r, const QString& titulo, QWidget* caja) {
        auto* e = new QLabel(titulo, w);
        e->setBuddy(caja);
        l->addWidget(e, r, 0);
        l->addWidget(caja, r, 1);
    };
    fila(1, u"Fecha Final :"_s, dtpFechaFinal);
    fila(2, u"Número Columnas :"_s, txtNumeroPeriodos);
    fila(3, u"Periodicidad :"_s, txtPeriodicidad);
    l->addWidget(cboPeriodicidad, 3, 2);
    l->setRowStretch(4, 1);
    return w;
}

QWidget* AsistenteReporteVentana::construirCategoria()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    l->addWidget(personalizado::paneles::Texto(u"Seleccione la variable categórica para el reporte"_s, w));
    lstVariableCategorica = new QListWidget(w);
    lstVariableCategorica->setObjectName(u"lstVariableCategorica"_s);
    l->addWidget(lstVariableCategorica, 1);
    // Ticking a category clears the other ticks, so one category at a time is chosen by hand. The
    // flag keeps this out of the way while SeleccionarListado sets the ticks itself.
    connect(lstVariableCategorica, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
        if (!m_cargando && it->checkState() == Qt::Checked)
            basFunciones::DeseleccionarOtrosItemsLista(lstVariableCategorica, lstVariableCategorica->row(it));
    });
    return w;
}

QWidget* AsistenteReporteVentana::construirFecha()
{
    auto* w = new QWidget(this);
    auto* l = new QGridLayout(w);
    l->addWidget(personalizado::paneles::Texto(u"Seleccione los parámetros del listado personalizado"_s, w), 0, 0, 1, 2);
    // The parameters page sets the same member under the same object name. The constructor builds
    // only one of the two pages, so the rest of the window can use dtpFechaFinal for either kind.
    dtpFechaFinal = new CajaFecha(w);
    dtpFechaFinal->setObjectName(u"dtpFechaFinal"_s);
    auto* e = new QLabel(u"Fecha Final :"_s, w);
    e->setBuddy(dtpFechaFinal);
    l->addWidget(e, 1, 0);
    l->addWidget(dtpFechaFinal, 1, 1);
    l->setRowStretch(2, 1);
    return w;
}

QWidget* AsistenteReporteVentana::construirLineas()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    tbReporte = new QTabBar(w);
    tbReporte->setObjectName(u"tbReporte"_s);
    l->addWidget(tbReporte);
    grdDatos = new QTableWidget(0, 3, w);
    grdDatos->setObjectName(u"grdDatos"_s);
    grdDatos->setHorizontalHeaderLabels({u"Filtro"_s, u"Campo"_s, u"Nº Datos"_s});
    grdDatos->verticalHeader()->hide();
    // Headings stand as the program's grids put them, not centred.
    grdDatos->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Choices are made in the drop-downs alone. The item behind the first column carries the
    // line's key and must not be edited as text.
    grdDatos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDatos->setColumnWidth(kColFiltro, basFunciones::twipsAPixeles(2000));
    grdDatos->setColumnWidth(kColCampo, basFunciones::twipsAPixeles(2000));
    grdDatos->setColumnWidth(kColOperacion, basFunciones::twipsAPixeles(1500));
    grdDatos->horizontalHeader()->setStretchLastSection(true);
    // This catches Delete pressed on the grid itself. The drop-downs take the focus for
    // themselves, so eventFilter looks for their key presses too.
    grdDatos->installEventFilter(this);
    l->addWidget(grdDatos, 1);
    // A click on the tab reads the lines again from the database and rebuilds the grid.
    connect(tbReporte, &QTabBar::tabBarClicked, this, [this](int) { AlistarRejillaFiltros(); });
    return w;
}

QWidget* AsistenteReporteVentana::construirGuardar()
{
    return personalizado::paneles::Guardar(this, u"¿Desea guardar el informe que acaba de generar?"_s,
                                           u"Si deseo guardar este informe"_s, chkGuardarInformePersonalizado,
                                           txtNombreInformePersonalizado, u"txtNombreInformePersonalizado"_s);
}

void AsistenteReporteVentana::CargarInformesGuardados()
{
    // The flag stays up for the whole refill, so changes to items being added are not taken for
    // the user's ticks.
    m_cargando = true;
    llenar(lstInformes, m_a.InformesGuardados());
    m_cargando = false;
}

void AsistenteReporteVentana::mover(int delta)
{
    basFunciones::MoverPasoAsistente(delta, m_paso, m_retener, picPaso);
}

void AsistenteReporteVentana::cmdNext_Click()
{
    // A failed check or save keeps the wizard on its step. Going back, in cmdPrev_Click, neither
    // checks nor stores anything.
    if (OperacionesAsistente())
        mover(+1);
}

void AsistenteReporteVentana::cmdPrev_Click()
{
    mover(-1);
}

bool AsistenteReporteVentana::mostrarTexto(const QString& t)
{
    // An empty text means the check passed, so callers can use the result directly as their
    // condition. The line break that the checks put at the end is trimmed before the message is
    // shown.
    if (t.isEmpty())
        return true;
    Dialogos::MsgBox(t.trimmed(), Dialogos::vbOKOnly);
    return false;
}

qint32 AsistenteReporteVentana::categoria() const
{
    // Over time the category page is not built and there is no list to read, so the answer is 0.
    return lstVariableCategorica ? primeroMarcado(lstVariableCategorica) : 0;
}

bool AsistenteReporteVentana::parametros(AsistenteReporte::Parametros& p)
{
    // An empty or invalid date falls back to today, so the report is given a date in either case.
    p.fecha = dtpFechaFinal->date().isValid() ? dtpFechaFinal->date() : Reloj::Hoy();
    p.nombre = txtNombreInformePersonalizado->text();
    p.campoCategorico = categoria();
    // By category there are no period boxes. The periods in `p` keep their defaults, and
    // GuardarCabecera does not copy them for that kind.
    if (!porTiempo())
        return true;
    LectorNumero::Opciones numero;
    numero.negativos = false;
    // Both boxes go through the same reading, and the first that cannot be read stops it with a
    // message naming its field.
    for (auto [caja, campo, destino] : {std::tuple{txtNumeroPeriodos, u"Número Columnas"_s, &p.periodos},
                                        std::tuple{txtPeriodicidad, u"Periodicidad"_s, &p.periodicidad}}) {
        // The value read is capped at one million before it becomes an int, so a huge figure
        // cannot overflow and is still refused by the period check. With the usual rounding mode
        // 2.5 becomes 2 and 3.5 becomes 4, while 5000000000 becomes 1000000.
        const LectorNumero::Lectura r = LectorNumero::Leer(caja->text(), numero);
        if (!r) {
            Dialogos::MsgBox(LectorNumero::Mensaje(r, caja->text(), campo), Dialogos::vbOKOnly);
            return false;
        }
        // A fraction is rounded to the nearest whole number, a half to the
        // even one; a figure past any period count stays past the bounds.
        *destino = int(std::nearbyint(std::min(r.valor, 1e6)));
    }
    p.tipoPeriodo = cboPeriodicidad->currentIndex();
    return mostrarTexto(AsistenteReporte::ValidarParametros(p));
}

bool AsistenteReporteVentana::guardarCabecera(bool temporal)
{
    AsistenteReporte::Parametros p;
    // The boxes are read first; when one is refused, its message has been shown and the header is
    // not written.
    return parametros(p) && m_a.GuardarCabecera(p, temporal);
}

bool AsistenteReporteVentana::OperacionesAsistente()
{
    const auto prepararLineas = [this] {
        AlistarRejillaFiltros();
        // The old tabs go before the new one is added, or each return to this step would leave one
        // more "Reportes" tab.
        while (tbReporte->count() > 0)
            tbReporte->removeTab(0);
        tbReporte->addTab(u"Reportes"_s);
    };
    if (m_paso == 0) {
        // The choice is loaded on leaving the welcome page, so the following pages already show
        // the chosen report's name and category.
        SeleccionarListado();
        return true;
    }
    if (m_paso == 1) {
        // The header is stored as a working copy before the line grid appears, because
        // GuardarLinea refuses lines while the header has no number. A report already saved under
        // a name keeps that standing.
        if (!guardarCabecera(true))
            return false;
        prepararLineas();
        // By category the header has already been stored when a missing category holds the step.
        // Trying again saves the same header once more.
        return porTiempo() || mostrarTexto(AsistenteReporte::ValidarCampoCategorico(categoria()));
    }
    if (m_paso == pasoLineas()) {
        if (!mostrarTexto(m_a.ValidarGridConDatos()))
            return false;
        // Over time the save page is still to come. By category the line step is number 3, so
        // control goes on into the block below.
        if (porTiempo())
            return true;
    }
    // The save step over time, the line step (its check passed) by category.
    if (m_paso == 3) {
        AsistenteReporte::Parametros p;
        if (!parametros(p))
            return false;
        bool guardar = chkGuardarInformePersonalizado->isChecked();
        // A refused save does not return false here. It sets m_retener, which `mover` hands to the
        // step helper, and the tick is then written back because the question may have changed it.
        if (!m_a.GuardarListado(p, guardar))
            m_retener = true;
        chkGuardarInformePersonalizado->setChecked(guardar);
    }
    return true;
}

void AsistenteReporteVentana::SeleccionarListado()
{
    const qint32 id = primeroMarcado(lstInformes);
    // The call is made for 0 as well: going back and unticking the report must leave a fresh
    // header, not the one loaded before.
    m_a.Seleccionar(id);
    if (id == 0)
        return;
    const personalizado::CPersonalizadoDatos& h = m_a.cabecera();
    txtNombreInformePersonalizado->setText(h.Nombre);
    chkGuardarInformePersonalizado->setChecked(true);
    // Only the name, the save mark and the category come back: the date,
    // the periods and their unit stay as the window shows them, and the
    // next save writes those.
    if (!porTiempo()) {
        // Every item gets its state from the stored category, so a tick left from another report
        // is cleared as well. If the list does not hold that category, none stays ticked and the
        // step's check will ask for one.
        m_cargando = true;
        for (int i = 0; i < lstVariableCategorica->count(); ++i)
            lstVariableCategorica->item(i)->setCheckState(
                lstVariableCategorica->item(i)->data(kDato).toInt() == h.IDCampoCategorico ? Qt::Checked : Qt::Unchecked);
        m_cargando = false;
    }
}

// One row of three drop-downs per line and an empty row below for a new
// one; a line is written once its three choices are made.
void AsistenteReporteVentana::AlistarRejillaFiltros()
{
    // The catalogues are read once for each rebuild and shared by all rows, so the number of lines
    // does not multiply these queries.
    const auto filtros = m_a.CatalogoFiltros();
    const auto campos = m_a.CatalogoCampos();
    const auto operaciones = m_a.Operaciones();
    const auto lineas = m_a.Lineas();
    // Going through zero rows removes the old drop-downs with their rows, so each cell below gets
    // a newly made one. Two stored lines then give three rows: 0 and 1 for the lines and 2, with
    // every value 0, for a new one.
    grdDatos->setRowCount(0);
    grdDatos->setRowCount(int(lineas.size()) + 1);
    for (int i = 0; i <= int(lineas.size()); ++i) {
        const AsistenteReporte::Linea l = i < lineas.size() ? lineas[i] : AsistenteReporte::Linea{};
        const std::pair<const QList<AsistenteReporte::Elemento>*, qint32> columnas[] = {
            {&filtros, l.filtro}, {&campos, l.campo}, {&operaciones, l.operacion}};
        // The handler captures the row number, not the line's key. That holds because the grid is
        // rebuilt whole after a line is written or removed, so a row's number does not change
        // during the life of its drop-downs.
        for (int col = 0; col < 3; ++col)
            personalizado::ComboCatalogo(grdDatos, i, col, u"cboLinea%1_%2"_s.arg(i).arg(col), *columnas[col].first,
                                         columnas[col].second, this, [this, i](qint32) { lineaElegida(i); });
        // The item sits behind the filter's drop-down and keeps the line's key, which lineaElegida
        // and quitarLinea read back. It is 0 in the row for a new line.
        auto* it = new QTableWidgetItem;
        it->setData(kDato, l.id);
        grdDatos->setItem(i, kColFiltro, it);
        if (l.campo != 0 && m_a.EsCategorico(l.campo))
            combo(grdDatos, i, kColOperacion)->setEnabled(false);
    }
}

void AsistenteReporteVentana::lineaElegida(int fila)
{
    AsistenteReporte::Linea l;
    // The whole row is read on any choice, as the three values are written together. A key of 0
    // marks the new line.
    l.id = grdDatos->item(fila, kColFiltro)->data(kDato).toInt();
    l.filtro = combo(grdDatos, fila, kColFiltro)->currentData().toInt();
    l.campo = combo(grdDatos, fila, kColCampo)->currentData().toInt();
    // A categorical field counts its animals: the operation is fixed.
    QComboBox* operacion = combo(grdDatos, fila, kColOperacion);
    const bool categorico = l.campo != 0 && m_a.EsCategorico(l.campo);
    // The entry for operation 1 is selected by its data, not by its place, as the list is sorted
    // by name. When it is not found, findData gives -1 and max turns that into the first entry.
    if (categorico)
        operacion->setCurrentIndex(std::max(0, operacion->findData(1)));
    operacion->setEnabled(!categorico);
    l.operacion = operacion->currentData().toInt();
    const bool completa = l.filtro != 0 && l.campo != 0 && l.operacion != 0;
    if (!completa && l.id == 0)
        return;  // a new line waits for its three choices
    // A stored line is shown again even when its change was refused, which brings back the values
    // in the database. A refused new line stays as chosen, so the user can correct it. The rebuild
    // is queued because it destroys the drop-down whose handler is running now.
    if (m_a.GuardarLinea(l) != 0 || l.id != 0)
        QMetaObject::invokeMethod(this, &AsistenteReporteVentana::AlistarRejillaFiltros, Qt::QueuedConnection);
}

void AsistenteReporteVentana::quitarLinea()
{
    const int fila = grdDatos->currentRow();
    // With no current cell the row is -1. That case and the row for a new line, whose key is 0,
    // have nothing to remove.
    const QTableWidgetItem* it = fila >= 0 ? grdDatos->item(fila, kColFiltro) : nullptr;
    if (!it || it->data(kDato).toInt() == 0)
        return;
    m_a.QuitarLinea(it->data(kDato).toInt());
    // The rebuild waits for the event loop, since the key press may have come from a drop-down
    // that the rebuild deletes.
    QMetaObject::invokeMethod(this, &AsistenteReporteVentana::AlistarRejillaFiltros, Qt::QueuedConnection);
}

void AsistenteReporteVentana::menuInformes(const QPoint& p)
{
    QListWidgetItem* it = lstInformes->itemAt(p);
    QMenu menu(this);
    QAction* eliminar = menu.addAction(u"Eliminar"_s);
    eliminar->setObjectName(u"mnuEliminarPersonalizado"_s);
    // The menu also opens over empty space, but without an item under the pointer its entry does
    // nothing. Dismissing the menu returns null, which differs from the entry and ends here too.
    if (menu.exec(lstInformes->viewport()->mapToGlobal(p)) != eliminar || !it)
        return;
    if (Dialogos::MsgBox(u"¿Está seguro que desea eliminar el listado "_s + it->text() + u"?"_s,
                         Dialogos::vbYesNo | Dialogos::vbInformation) != Dialogos::vbYes)
        return;
    // The key is read before the list is refilled, because the refill deletes the item `it` points
    // to. If the report was the one being edited, the wizard also gets a fresh header.
    m_a.EliminarInforme(it->data(kDato).toInt());
    CargarInformesGuardados();
}

void AsistenteReporteVentana::cmdTerminar_Click()
{
    if (m_corriendo)
        return;
    // The texts are joined so that a missing category and missing lines appear in one message,
    // each on its own line. The checks are repeated because Terminar does not go through
    // OperacionesAsistente.
    const QString faltas =
        (porTiempo() ? QString() : AsistenteReporte::ValidarCampoCategorico(categoria())) + m_a.ValidarGridConDatos();
    if (!mostrarTexto(faltas))
        return;
    AsistenteReporte::Parametros p;
    if (!parametros(p))
        return;
    m_corriendo = true;
    bool mostrado = false;
    {
        // The header is stored again because boxes may have changed since their step, and the run
        // reads the periods from it. Over time its mark stays as it is. By category it is marked
        // as a working copy, unless already saved under a name, so that EliminarTemporales can
        // take it; GuardarListado clears the mark when the user does save.
        m_a.GuardarCabecera(p, porTiempo() ? m_a.cabecera().Temporal : true);
        bool guardar = chkGuardarInformePersonalizado->isChecked();
        if (!m_a.GuardarListado(p, guardar))
            m_retener = true;
        chkGuardarInformePersonalizado->setChecked(guardar);
        // The report over time runs under the hourglass; the one by
        // category shows its bar alone.
        std::optional<CursorEspera> espera;
        // The optional lets the hourglass depend on the kind and still last until the end of the
        // block. It and the progress bar are both gone before the report window opens.
        if (porTiempo())
            espera.emplace();
        frmBarra barra;
        barra.setMaximo(100);
        barra.show();
        mostrado = m_a.MostrarReporte(personalizado::Personalizado(), p, [&barra](int v) { barra.setValor(v); });
    }
    if (mostrado) {
        frmInforme* ventana = nullptr;
        basFunciones::MostrarFrmInforme(ventana, u"Reporte.htm"_s);
        ventana->setWindowTitle(porTiempo() ? u"Informe Personalizado"_s : u"Reporte por categoría"_s);
    }
    // The clean-up comes after the run, which reads the stored lines, and is done even when the
    // run failed, so a failure leaves no working copy behind.
    m_a.EliminarTemporales();
    m_corriendo = false;
    // By category the window closes once the page is shown. After a failure it stays open, as it
    // does over time, so the user can change something and try again.
    if (mostrado && !porTiempo())
        close();
}

void AsistenteReporteVentana::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // "Terminar" is the default button: an Enter that no box takes presses
    // it, unless another button has the focus (that one is pressed).
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Qt gives a default button its Enter key only inside a dialog, and this window is a plain
        // widget, so the press is made by hand. The focused button may belong to another window,
        // hence the ancestor test.
        auto* boton = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (!boton || !isAncestorOf(boton))
            boton = cmdTerminar;
        if (boton->isEnabled() && boton->isVisible())
            boton->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool AsistenteReporteVentana::eventFilter(QObject* o, QEvent* e)
{
    if (o == lstInformes->viewport() && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        // The position is relative to the viewport, which is what itemAt and mapToGlobal expect in
        // menuInformes. The menu is queued so that its own event loop starts after this filter has
        // returned, and returning true keeps the right click from the list.
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        QMetaObject::invokeMethod(this, [this, p] { menuInformes(p); }, Qt::QueuedConnection);
        return true;
    }
    // Drop-downs placed in cells are children of the grid's viewport, so this test covers the grid
    // and each of them.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete &&
        (o == grdDatos || o->parent() == grdDatos->viewport())) {
        if (auto* w = qobject_cast<QWidget*>(o); w && w != grdDatos)
            for (int f = 0; f < grdDatos->rowCount(); ++f)
                for (int c = 0; c < 3; ++c)
                    if (grdDatos->cellWidget(f, c) == w)
                        grdDatos->setCurrentCell(f, c);
        quitarLinea();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace personalizado
