/*
 * Runs the five-panel wizard that composes a custom listing and hands it to the listing pipeline.
 * m_e holds the choices and the current step; the column, group and order lists are a picture of
 * it, redrawn by pintarListas, while the slots set in conectar copy ticks and the name back into
 * it. Mostrar opens the one shared window and Descargar discards it; a window that was merely
 * hidden keeps its choices for the next opening. Terminar builds the listing and then runs code
 * 35, whose writer Instalar has to register beforehand.
 */
#include "listings/frmListados.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/basFuncionesArchivos.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/ui/Espera.h"
#include "listings/MenuListados.h"
#include "listings/custom/ComposicionPersonalizado.h"
#include "listings/custom/ListadosGuardados.h"
#include "listings/custom/PaginaPersonalizado.h"
#include "listings/frmPropListados.h"
#include "listings/frmResumenListados.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/basListados.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace basListados {

namespace {

const QString kModulo = u"frmListados"_s;

// The QPointer turns null by itself when the window is destroyed, for instance along with its
// parent, so Mostrar then builds a new one. It is returned by reference because Mostrar and
// Descargar assign to it.
QPointer<frmListados>& instancia()
{
    static QPointer<frmListados> p;
    return p;
}

QListWidget* lista(QWidget* padre, const QString& nombre, bool varias)
{
    auto* l = new QListWidget(padre);
    l->setObjectName(nombre);
    l->setSelectionMode(varias ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    return l;
}

QLabel* etiqueta(QWidget* padre, const QString& texto)
{
    auto* l = new QLabel(texto, padre);
    l->setWordWrap(true);
    return l;
}

QPushButton* boton(QWidget* padre, const QString& nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    return b;
}

// Callers must hold m_pintando while this runs. setFlags and setCheckState both raise itemChanged,
// and entradas is the very list inside m_e: without the guard, the signal from setFlags would
// store an unticked state in e.marcada before the next line reads it.
void llenarMarcada(QListWidget* w, const QList<EntradaMarcada>& entradas)
{
    w->clear();
    for (const EntradaMarcada& e : entradas) {
        auto* item = new QListWidgetItem(e.nombre, w);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(e.marcada ? Qt::Checked : Qt::Unchecked);
    }
}

void llenar(QListWidget* w, const QStringList& entradas)
{
    w->clear();
    w->addItems(entradas);
}

}  // namespace

frmListados::frmListados(QWidget* parent) : QDialog(parent)
{
    setObjectName(kModulo);
    setWindowTitle(u"Asistente de listados personalizados"_s);
    setModal(true);

    picPaso = new QStackedWidget(this);
    picPaso->setObjectName(u"picPaso"_s);
    // The order here fixes the stack indexes, which have to match m_e.paso from 0 to 4. picPaso
    // must exist already, since the builders use it as the parent of their panels.
    QWidget* pasos[] = {construirAnteriores(), construirColumnas(), construirGrupos(), construirOrden(),
                        construirGuardar()};
    for (QWidget* p : pasos)
        picPaso->addWidget(p);
    construirBotones();
    conectar();
    Form_Load();
}

// Step 0: a saved listing.
QWidget* frmListados::construirAnteriores()
{
    auto* p0 = new QWidget(picPaso);
    p0->setObjectName(u"picPaso(0)"_s);
    lstAnteriores = lista(p0, u"lstAnteriores"_s, false);
    auto* bienvenido = etiqueta(p0, u"Bienvenido"_s);
    QFont grande = bienvenido->font();
    grande.setPointSize(grande.pointSize() + 4);
    grande.setBold(true);
    bienvenido->setFont(grande);
    auto* l0 = new QVBoxLayout(p0);
    l0->addWidget(bienvenido);
    l0->addWidget(etiqueta(p0, u"Al asistente de listados de su aplicación Veskarol"_s));
    l0->addWidget(etiqueta(p0, u"Seleccione uno de los listados que ha creado anteriormente y oprima \"Terminar\"  o "
                               "elija \"Siguiente\" para elaborar uno nuevo."_s));
    l0->addWidget(lstAnteriores);
    l0->addWidget(etiqueta(p0, u"Si desea eliminar o renombrar alguno de sus listados personalizados, señálelo con el "
                               "botón derecho del mouse elija la opción deseada."_s));
    return p0;
}

// Step 1: the columns.
QWidget* frmListados::construirColumnas()
{
    auto* p1 = new QWidget(picPaso);
    p1->setObjectName(u"picPaso(1)"_s);
    // What counts as chosen here is the tick of an entry, not its selection, so single selection
    // is enough.
    lstColumnas = lista(p1, u"lstColumnas"_s, false);
    auto* l1 = new QVBoxLayout(p1);
    l1->addWidget(etiqueta(p1, u"Seleccione las columnas que quiere incluir en el listado"_s));
    l1->addWidget(lstColumnas);
    return p1;
}

// Step 2: the grouping levels.
QWidget* frmListados::construirGrupos()
{
    auto* p2 = new QWidget(picPaso);
    p2->setObjectName(u"picPaso(2)"_s);
    // Several entries can be selected in either list and moved with one click on the arrows.
    lstAgrupables = lista(p2, u"lstAgrupables"_s, true);
    lstGrupos = lista(p2, u"lstGrupos"_s, true);
    cmdAgrega = boton(p2, u"cmdAgrega"_s, u">"_s);
    cmdQuita = boton(p2, u"cmdQuita"_s, u"<"_s);
    auto* flechas = new QVBoxLayout;
    flechas->addStretch();
    flechas->addWidget(cmdAgrega);
    flechas->addWidget(cmdQuita);
    flechas->addStretch();
    auto* numeros = new QVBoxLayout;
    for (const QString& n : {u"1."_s, u"2."_s, u"3."_s})
        numeros->addWidget(new QLabel(n, p2));
    numeros->addStretch();
    auto* listas2 = new QHBoxLayout;
    listas2->addWidget(lstAgrupables);
    listas2->addLayout(flechas);
    listas2->addLayout(numeros);
    listas2->addWidget(lstGrupos);
    auto* l2 = new QVBoxLayout(p2);
    l2->addWidget(etiqueta(p2, u"Establezca los campos que desea usar para agupar los valores en el listado (Máximo "
                               "tres niveles de agrupamiento)."_s));
    l2->addLayout(listas2);
    return p2;
}

// Step 3: the order.
QWidget* frmListados::construirOrden()
{
    auto* p3 = new QWidget(picPaso);
    p3->setObjectName(u"picPaso(3)"_s);
    lstOrden = lista(p3, u"lstOrden"_s, false);
    cmdUP = boton(p3, u"cmdUP"_s, QString());
    cmdUP->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdUP->setToolTip(u"Subir"_s);
    cmdDown = boton(p3, u"cmdDown"_s, QString());
    cmdDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdDown->setToolTip(u"Bajar"_s);
    cmdResumen = boton(p3, u"cmdResumen"_s, u"Resumen..."_s);
    auto* mover = new QVBoxLayout;
    mover->addStretch();
    mover->addWidget(cmdUP);
    mover->addWidget(cmdDown);
    mover->addStretch();
    mover->addWidget(cmdResumen);
    auto* listas3 = new QHBoxLayout;
    listas3->addWidget(lstOrden);
    listas3->addLayout(mover);
    auto* l3 = new QVBoxLayout(p3);
    l3->addWidget(etiqueta(p3, u"Seleccione los campos que desea usar para ordenar el listado e indique la posición de "
                               "los mismos"_s));
    l3->addLayout(listas3);
    return p3;
}

// Step 4: saving.
QWidget* frmListados::construirGuardar()
{
    auto* p4 = new QWidget(picPaso);
    p4->setObjectName(u"picPaso(4)"_s);
    chkGuardar = new QCheckBox(u"Deseo guardar el informe para usarlo en el futuro"_s, p4);
    chkGuardar->setObjectName(u"chkGuardar"_s);
    txtNombre = new QLineEdit(p4);
    txtNombre->setObjectName(u"txtNombre"_s);
    auto* nombre = new QLabel(u"Nombre :"_s, p4);
    nombre->setBuddy(txtNombre);
    auto* filaNombre = new QHBoxLayout;
    filaNombre->addWidget(nombre);
    filaNombre->addWidget(txtNombre);
    auto* l4 = new QVBoxLayout(p4);
    l4->addWidget(chkGuardar);
    l4->addLayout(filaNombre);
    l4->addStretch();
    return p4;
}

void frmListados::construirBotones()
{
    cmdCancel = boton(this, u"cmdCancel"_s, u"Cancelar"_s);
    cmdPrev = boton(this, u"cmdPrev"_s, u"< Anterior"_s);
    cmdNext = boton(this, u"cmdNext"_s, u"Siguiente >"_s);
    cmdTerminar = new QPushButton(u"Terminar"_s, this);
    cmdTerminar->setObjectName(u"cmdTerminar"_s);
    // Enter ends the wizard from any step, unless another button has the focus.
    cmdTerminar->setDefault(true);
    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdCancel);
    botones->addStretch();
    botones->addWidget(cmdPrev);
    botones->addWidget(cmdNext);
    botones->addWidget(cmdTerminar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(picPaso);
    l->addLayout(botones);
    resize(560, 400);
}

void frmListados::conectar()
{
    connect(cmdNext, &QPushButton::clicked, this, &frmListados::cmdNext_Click);
    connect(cmdPrev, &QPushButton::clicked, this, &frmListados::cmdPrev_Click);
    connect(cmdAgrega, &QPushButton::clicked, this, &frmListados::cmdAgrega_Click);
    connect(cmdQuita, &QPushButton::clicked, this, &frmListados::cmdQuita_Click);
    connect(cmdUP, &QPushButton::clicked, this, &frmListados::cmdUP_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmListados::cmdDown_Click);
    connect(cmdResumen, &QPushButton::clicked, this, &frmListados::cmdResumen_Click);
    connect(cmdTerminar, &QPushButton::clicked, this, &frmListados::cmdTerminar_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmListados::cmdCancel_Click);
    // The click that begins the double click has already selected the entry, so the handlers find
    // it through the selection or the current item.
    connect(lstAgrupables, &QListWidget::itemDoubleClicked, this, [this] { cmdAgrega_Click(); });
    connect(lstGrupos, &QListWidget::itemDoubleClicked, this, [this] { cmdQuita_Click(); });
    connect(lstAnteriores, &QListWidget::itemDoubleClicked, this, [this] { cmdTerminar_Click(); });
    connect(lstColumnas, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Rows and entries of m_e.columnas share their index. The range test covers an item that
        // is not in the list, for which row gives -1, and m_pintando leaves out the signals of a
        // repaint.
        const int fila = lstColumnas->row(item);
        if (!m_pintando && fila >= 0 && fila < m_e.columnas.size())
            m_e.columnas[fila].marcada = item->checkState() == Qt::Checked;
    });
    connect(lstOrden, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int fila = lstOrden->row(item);
        if (!m_pintando && fila >= 0 && fila < m_e.orden.size())
            m_e.orden[fila].marcada = item->checkState() == Qt::Checked;
    });
    connect(chkGuardar, &QCheckBox::toggled, this, [this](bool marcado) {
        m_e.guardar = marcado;
        txtNombre->setEnabled(marcado);
    });
    connect(txtNombre, &QLineEdit::textChanged, this, [this](const QString& t) { m_e.nombre = t; });
    // The filter sits on the viewport because the mouse events of an item view arrive there and
    // not at the list itself.
    lstAnteriores->viewport()->installEventFilter(this);
}

frmListados::~frmListados() = default;

void frmListados::Form_Load()
{
    m_e = EleccionPersonalizado{};
    // Offset into the parent by a sixth of its width and a fifth of its height: over a 1200 x 800
    // parent at (100, 50) the wizard opens at (300, 210).
    if (QWidget* p = parentWidget())
        move(p->mapToGlobal(QPoint(p->width() / 6, p->height() / 5)));
    txtNombre->setEnabled(false);
    cmdPrev->setEnabled(false);
    lstAnteriores->clear();
    LLenarAnteriores();
    // When the catalogue cannot be read and the user goes on, the wizard still opens, with no
    // columns; the steps below the trap run either way.
    AtraparErrores(u"Form_Load"_s, kModulo, [this] {
        QStringList columnas = ColumnasCatalogo(*basFunciones::ConexionFinca());
        for (const QString& c : std::as_const(columnas))
            InsertarOrdenado(m_e.columnas, EntradaMarcada{c, false});
    });
    pintarListas();
    mostrarPaso();
}

frmListados* frmListados::Instancia() { return instancia(); }

void frmListados::Mostrar(QWidget* parent, bool habilitarSiguiente)
{
    // A window left hidden by an earlier run is used again with its step and choices; parent
    // matters only when a new one is made.
    if (!instancia())
        instancia() = new frmListados(parent);
    frmListados* w = instancia();
    // A reused window may have stopped on step 4, where Siguiente was disabled.
    if (habilitarSiguiente)
        w->cmdNext->setEnabled(true);
    // Blocks until the wizard is hidden or rejected. It may be waiting for deletion by then, so w
    // is not used afterwards.
    w->exec();
}

void frmListados::Descargar()
{
    if (frmListados* w = instancia()) {
        // Cleared first, so that Instancia reports no window at once and the next Mostrar makes a
        // new one instead of reviving this one. Deletion is deferred because the calls come from
        // the window's own slots, which still have to return.
        instancia() = nullptr;
        w->hide();
        w->deleteLater();
    }
}

void frmListados::LLenarAnteriores()
{
    // Only appends: callers empty the list first, or the names would appear twice.
    lstAnteriores->addItems(ListadosAnteriores());
}

void frmListados::mostrarPaso()
{
    picPaso->setCurrentIndex(m_e.paso);
}

void frmListados::pintarListas()
{
    // The flag covers all four refills. Rebuilding the items also loses the selection and the
    // current row, so callers that need the row set it again.
    m_pintando = true;
    llenarMarcada(lstColumnas, m_e.columnas);
    llenar(lstAgrupables, m_e.agrupables);
    llenar(lstGrupos, m_e.grupos);
    llenarMarcada(lstOrden, m_e.orden);
    m_pintando = false;
}

QStringList frmListados::elegidos(QListWidget* l) const
{
    // Texts are copied out, so the result outlives the items that a later repaint deletes.
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->isSelected())
            r << l->item(i)->text();
    return r;
}

void frmListados::cmdNext_Click()
{
    if (m_e.paso == 1 && !m_e.hayColumnas()) {
        Dialogos::Mensaje m;
        m.titulo = u"Opción inválida"_s;
        m.texto = u"Seleccione algún elemento de la lista \r\no \"Cancelar\" para abandonar este cuadro de diálogo"_s;
        m.icono = Dialogos::vbInformation;
        Dialogos::servicio().MsgBox(m);
        return;
    }
    // Step 4 has no next panel: the step stays where it is.
    if (m_e.paso >= 4)
        return;
    ++m_e.paso;
    mostrarPaso();
    cmdPrev->setEnabled(true);
    // Step 2 is entered forwards only from step 1, so the grouping and order lists are brought up
    // to date with the ticks just made. Coming back to it from step 3 does not refresh them.
    if (m_e.paso == 2) {
        m_e.ActualizaListas2y3();
        pintarListas();
    }
    if (m_e.paso == 4)
        cmdNext->setEnabled(false);
}

void frmListados::cmdPrev_Click()
{
    if (m_e.paso <= 0)
        return;
    --m_e.paso;
    mostrarPaso();
    cmdNext->setEnabled(true);
    if (m_e.paso <= 1)
        cmdPrev->setEnabled(false);
}

void frmListados::cmdAgrega_Click()
{
    const QStringList sel = elegidos(lstAgrupables);
    if (sel.isEmpty())
        return;
    m_e.Agregar(sel);
    pintarListas();
}

void frmListados::cmdQuita_Click()
{
    const QStringList sel = elegidos(lstGrupos);
    if (sel.isEmpty())
        return;
    m_e.Quitar(sel);
    pintarListas();
}

void frmListados::cmdUP_Click()
{
    const int fila = lstOrden->currentRow();
    // Getting the same row back means nothing moved, and the repaint is skipped. Otherwise the
    // selection follows the entry: moved up from row 2 it is made current on row 1, so repeated
    // clicks carry the same entry on.
    const int nueva = m_e.Mover(fila, -1);
    if (nueva == fila)
        return;
    pintarListas();
    lstOrden->setCurrentRow(nueva);
}

void frmListados::cmdDown_Click()
{
    const int fila = lstOrden->currentRow();
    const int nueva = m_e.Mover(fila, +1);
    if (nueva == fila)
        return;
    pintarListas();
    lstOrden->setCurrentRow(nueva);
}

void frmListados::cmdResumen_Click()
{
    frmResumenListados resumen(this);
    resumen.exec();
}

void frmListados::cmdTerminar_Click()
{
    // One build at a time; clicks that arrive meanwhile find the window
    // disabled.
    if (m_construyendo)
        return;
    m_construyendo = true;
    setEnabled(false);
    // Runs on every return path. The zero timer waits until pending clicks have reached the still
    // disabled window, where they have no effect; releasing at once would let them start a second
    // build. With this as its context, the timer is dropped if the window is destroyed first.
    const auto liberar = qScopeGuard([this] {
        QTimer::singleShot(0, this, [this] {
            m_construyendo = false;
            setEnabled(true);
        });
    });
    // Taken from the current item, whatever the step; the name is empty when no saved listing is
    // current.
    const QString nombre = lstAnteriores->currentItem() ? lstAnteriores->currentItem()->text() : QString();
    bool construido = false;
    {
        CursorEspera espera;
        construido = GenerarListadoPersonalizado(m_e, nombre);
    }
    // Done whether or not the build succeeded, so the lists show m_e as the call left it.
    pintarListas();
    if (!construido)
        return;
    EstadoListado& e = estadoListado();
    // 35 is the code under which Instalar registers the writer of the custom page.
    const Salida salida = GenerarListado(35);
    if (salida == Salida::Fallo)
        return;  // the failure was shown; the wizard stays on its step
    // Without an installed window host no window is shown, yet the wizard is hidden and the
    // success message still appears.
    if (salida == Salida::Ventana && ventanas())
        ventanas()->MostrarVentana(e);
    if (salida == Salida::SinVentana)
        Descargar();  // the workbook export unloads the wizard
    else
        hide();       // ends the modal display; the choices stay for the next opening
    Dialogos::Mensaje m;
    m.texto = u"El listado se generó con éxito"_s;
    m.titulo = u"Veskarol"_s;
    Dialogos::servicio().MsgBox(m);
}

void frmListados::cmdCancel_Click()
{
    // The base class is named on purpose: a plain reject() would reach the override below, which
    // calls this method again without end.
    QDialog::reject();
    Descargar();
}

void frmListados::reject()
{
    // Escape and the close box arrive here, so they discard the window and its choices just as
    // Cancelar does.
    cmdCancel_Click();
}

bool frmListados::eventFilter(QObject* o, QEvent* e)
{
    // Acts on the release of the right button and swallows that event; everything else goes on to
    // the dialog.
    if (o == lstAnteriores->viewport() && e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::RightButton) {
            menuAnteriores(me->globalPosition().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmListados::menuAnteriores(const QPoint& global)
{
    // The menu host owns the saved-listing menu: it deletes or renames the
    // chosen listing and refills this list.
    if (IMenuListados* menu = MenuListados::Instalado())
        menu->PopupListados(lstAnteriores, global);
}

void frmListados::ExportarListadoExcel(QWidget* principal)
{
    // The hourglass over the main window from the start to the end, the
    // dialogs and the wizard with their own pointer.
    if (principal)
        principal->setCursor(Qt::WaitCursor);
    const auto reloj = qScopeGuard([principal] {
        if (principal)
            principal->unsetCursor();
    });
    EstadoListado& e = estadoListado();
    // The state is shared by all runs, so a cancellation left from an earlier one has to be
    // cleared before the period dialog can report its own.
    e.bListadoCancelado = false;
    e.iCodigoListado = 35;
    // With no window host there is nobody to ask for the period, which counts as a cancelled run.
    if (ventanas())
        ventanas()->PeriodoProyeccion(e);
    else
        e.bListadoCancelado = true;
    if (e.bListadoCancelado)
        return;
    // The Excel box is ticked and hidden: this command always writes a
    // workbook. Cancelling the file dialog ends it silently.
    if (basFunciones::ElegirLibroDesdePlantilla(QStringLiteral("ExportarListadoExcel")).isEmpty())
        return;
    // Both flags hold only while Mostrar blocks, so the listings built in the wizard during that
    // time see them. They are cleared afterwards because the state outlives this command and a
    // later listing would find them set.
    e.bUsarExcel = e.bExportarExcel = true;
    Mostrar(principal, true);
    e.bUsarExcel = e.bExportarExcel = false;
}

void frmListados::Instalar()
{
    // A listing renamed in its properties: the wizard's list emptied and filled again.
    frmPropListados::setAlRenombrar([] {
        // With no wizard alive there is nothing to refresh; the next one reads the names when it
        // loads.
        if (frmListados* asistente = Instancia()) {
            asistente->lstAnteriores->clear();
            asistente->LLenarAnteriores();
        }
    });
    RegistrarEscritor(35, [](int) {
        const EstadoListado& e = estadoListado();
        // Turns true only after the page is written, so a failure that the trap has already told
        // still comes back as false.
        bool escrito = false;
        // A page file that cannot be written is the handler's too.
        AtraparErrores(u"Imprimir"_s, u"CPersonalizado"_s, [&] {
            QString error;
            // The writer reports failure by its result and a text; throwing turns that into the
            // same path as a database error.
            if (!EscribirPaginaPersonalizado(*basFunciones::ConexionFinca(), e.gruposExcel, e.ordenExcel, &error))
                throw db::Error(ControlErrores::Err::ErrorAccesoRuta, u"No se pudo escribir el listado: "_s + error);
            escrito = true;
        });
        return escrito;
    });
}

}  // namespace basListados
