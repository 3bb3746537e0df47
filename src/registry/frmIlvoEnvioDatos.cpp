/*
 * Shows the rows of SeleccionIlvo in an editable grid and keeps table, grid and sort order in
 * step. Opening fills the table and binds the grid by nombre; the tick boxes, a sortable heading
 * and the chip capture write the pending row through Grabar first, and the boxes and headings then
 * bind again through enlazar, which also hands the sort field to the listings. Typed and captured
 * chips pass the same formatting and duplicate check. The static methods load the producer record
 * and wait on the farm window when it is incomplete.
 */
#include "registry/frmIlvoEnvioDatos.h"
#include "core/grid/Twips.h"

#include "capture/frmMicrochipCaptura.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basDatos.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/ui/WindowManager.h"
#include "registry/CSeleccionIlvo.h"
#include "registry/ListadosIlvo.h"
#include "registry/ProductorIlvo.h"
#include "registry/frmIlvoImprimir.h"

#include <QCheckBox>
#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kModulo = u"frmIlvoEnvioDatos"_s;
// The grid's own traps report under the window's older name.
const QString kModuloGrilla = u"frmIlvoEnviaDatos"_s;

// Ends a local loop when the watched window is hidden or goes.
class AlCerrar : public QObject {
public:
    AlCerrar(QWidget* w, QEventLoop* loop) : m_loop(loop) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide || e->type() == QEvent::Close || e->type() == QEvent::Destroy)
            m_loop->quit();
        // False lets the window handle the event itself; the filter only watches.
        return false;
    }

private:
    // Not owned; the loop must outlive this filter.
    QEventLoop* m_loop;
};

}  // namespace

frmIlvoEnvioDatos::frmIlvoEnvioDatos(int iAsociacion, QWidget* parent) : QWidget(parent), m_asociacion(iAsociacion)
{
    setObjectName(QString::fromLatin1(kNombre));
    setWindowTitle(u"Envío datos I.L.V.O."_s);
    m_todo = new QCheckBox(u"Seleccionar todo"_s, this);
    m_todo->setObjectName(u"chkSeleccionarTodo"_s);
    m_invertir = new QCheckBox(u"Invertir selección"_s, this);
    m_invertir->setObjectName(u"chkInvertir"_s);
    auto* titulo = new QLabel(u"Lista de Chequeo Animales a Registrar en la Ilvo"_s, this);
    titulo->setAlignment(Qt::AlignCenter);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"grdDatosIlvo"_s);
    m_grabar = new QPushButton(u"Imprimir/Exportar"_s, this);
    m_grabar->setObjectName(u"cmdGrabar"_s);

    // The designed places, in twips; resizing moves the grid, the button
    // and the title as below.
    m_titulo = titulo;
    Twips::place(m_todo, 240, 120, 1935, 255);
    Twips::place(m_invertir, 240, 480, 1935, 255);
    Twips::place(titulo, 0, 240, 11880, 375);
    // The title spans the full width and was created after the two boxes, so it lies over them;
    // without raising them it would take their clicks.
    m_todo->raise();
    m_invertir->raise();
    Twips::place(m_grid, 120, 840, 11685, 3975);
    Twips::place(m_grabar, 5280, 5520, 1455, 495);
    resize(Twips::toPixels(11880), Twips::toPixels(6210));

    // The signal is clicked, not toggled, so setting the box from code does not rewrite the table.
    // The pending row is saved before the bulk change, and the grid is then bound again in the
    // current order to show the new ticks.
    connect(m_todo, &QCheckBox::clicked, this, [this](bool marcado) {
        Grabar();
        AtraparErrores(u"chkSelTodo_Click"_s, kModulo,
                       [&] { CSeleccionIlvo(FarmHandles::farmConnection()).SeleccionarTodo(marcado); });
        enlazar(m_orden, u"chkSelTodo_Click"_s, kModulo);
    });
    connect(m_invertir, &QCheckBox::clicked, this, [this] {
        Grabar();
        AtraparErrores(u"chkInvSel_Click"_s, kModulo,
                       [&] { CSeleccionIlvo(FarmHandles::farmConnection()).InvertirSeleccion(); });
        enlazar(m_orden, u"chkInvSel_Click"_s, kModulo);
    });
    connect(m_grabar, &QPushButton::clicked, this, [this] {
        Grabar();
        frmIlvoImprimir::Mostrar(window());
    });
    connect(m_grid, &DataGrid::HeadClick, this, [this](int columna) {
        // A heading without a sort field ends here, before Grabar, so clicking it leaves a pending
        // edit untouched.
        const auto campo = CSeleccionIlvo(FarmHandles::farmConnection()).CampoDeOrden(columna);
        if (!campo)
            return;
        Grabar();
        enlazar(*campo, u"grdDatosIlvo_HeadClick"_s, kModuloGrilla);
    });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.column() == CSeleccionIlvo::kColumnaChip)
            capturarChip(i.row());
    });
    connect(m_grid, &DataGrid::BeforeColUpdate, this, [this](ColUpdateArgs& a) {
        if (a.ColIndex != CSeleccionIlvo::kColumnaChip)
            return;
        auto& col = m_grid->Columns()[CSeleccionIlvo::kColumnaChip];
        // The chip is formatted before the comparison, so the duplicate check sees the same form
        // that is stored.
        const QString chip = basDatos::FormatearCodigoChip(col.Value().toString().trimmed());
        if (chipRepetido(m_grid->Row(), chip)) {
            col.setValue(a.OldValue);  // the chip it had comes back
            return;
        }
        // A cleared chip is stored as null, not as an empty text.
        col.setValue(chip.isEmpty() ? QVariant() : QVariant(chip));
    });
    connect(m_grid, &DataGrid::Error, this, [](DataErrorArgs& a) {
        a.Response = 0;
        // Only a refusal by the data's owner is told to the user here, with its own description;
        // other grid errors get no message from this handler.
        if (a.DataError == db::err::kOwnerRefused)
            Dialogos::MsgBox(a.Description, Dialogos::vbOKOnly | Dialogos::vbInformation);
    });

    AlistrarGrilla();
}

void frmIlvoEnvioDatos::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int alto = height();
    const int ancho = width();
    // The grid starts at 840 twips and the button sits 600 above the bottom edge. At the designed
    // height of 6210 the grid becomes 4210 high and ends at 5050, clear of the button at 5610. At
    // 2000 or less the grid keeps its last height, as the subtraction would leave nothing or a
    // negative size.
    if (alto > Twips::toPixels(2000))
        m_grid->resize(m_grid->width(), alto - Twips::toPixels(2000));
    m_grid->resize(std::max(0, ancho - Twips::toPixels(200)), m_grid->height());
    m_grabar->move(m_grabar->x(), alto - Twips::toPixels(600));
    m_titulo->resize(ancho, m_titulo->height());
}

void frmIlvoEnvioDatos::AlistrarGrilla()
{
    AtraparErrores(u"AlistrarGrilla"_s, kModuloGrilla, [&] {
        CSeleccionIlvo(FarmHandles::farmConnection()).Llenar(m_asociacion, Reloj::Hoy());
    });
    // Refilling goes back to the order by name, whatever heading was clicked before. A failed fill
    // has been reported by now, and the grid is still bound to what the table holds.
    m_orden = u"nombre"_s;
    enlazar(m_orden, u"AlistrarGrilla"_s, kModuloGrilla);
}

void frmIlvoEnvioDatos::enlazar(const QString& campo, const QString& procedimiento, const QString& modulo)
{
    m_orden = campo;
    // The export dialog reads this order back through ListadosIlvo::Orden, so the request files
    // list the rows as the grid shows them.
    ListadosIlvo::FijarOrden(campo);
    AtraparErrores(procedimiento, modulo, [&] {
        const auto ado = FarmHandles::connection();
        // Thrown inside the trap, so a missing connection is reported under the caller's procedure
        // like a failed query.
        if (!ado)
            throw db::makeError(db::err::kInvalidObject);
        // The 35 columns but the second name column, added below.
        QStringList campos = CSeleccionIlvo::Campos();
        // Index 9 is left out of the query and put back below as a grid column bound to Nombre.
        // Both steps must use the same index: the captions, number formats and kColumna constants
        // count over the full list, and column 10 onwards would otherwise be off by one.
        campos.removeAt(9);
        m_rs = ado->OpenRecordset(u"SELECT %1 FROM SeleccionIlvo ORDER BY %2, rowid"_s.arg(campos.join(u", "_s),
                                                                                           db::quoteIdentifier(campo)),
                                  {}, u"SeleccionIlvo"_s);
        // Each call starts from an empty column set; columns left from the last binding would
        // shift the indexes used below.
        m_grid->ClearFields();
        while (m_grid->Columns().Count() > 0)
            m_grid->Columns().Remove(0);
        m_grid->setDataSource(m_rs, std::make_shared<CSeleccionIlvo::FilasGrilla>());
        auto& cols = m_grid->Columns();
        cols.Add(9).setDataField(u"Nombre"_s);
        for (int i = 0; i < cols.Count(); ++i) {
            cols[i].setCaption(CSeleccionIlvo::Titulos().value(i));
            cols[i].setWidth(1200);
        }
        cols[0].ValueItems().setPresentation(dbgCheckBox);
        cols[0].setAlignment(dbgCenter);
        cols[0].setDefaultValue(true);
        cols[0].setWidth(800);
        cols[1].setWidth(1800);
        for (int i : {17, 18, 19, 21, 23, 26, 28})
            cols[i].setNumberFormat(u"General Number"_s);
        cols[CSeleccionIlvo::kColumnaAnimal].setVisible(false);
        // Rows may be added (ticked) and deleted, every column edited: the
        // list is the user's to shape before it is sent.
        m_grid->setAllowAddNew(true);
        m_grid->setAllowDelete(true);
        m_grid->HoldFields();
        m_grid->ReBind();
    });
}

void frmIlvoEnvioDatos::Grabar()
{
    // The open cell is left first, so that its text has reached the row when DataChanged is asked.
    if (m_grid->EditActive())
        m_grid->leaveCell();
    if (m_grid->DataChanged())
        m_grid->Update();
}

bool frmIlvoEnvioDatos::chipRepetido(int fila, const QString& chip)
{
    // The row's own id goes along with the chip, and 0 stands for a row not stored yet. If the
    // lookup fails, the error is reported and the chip counts as not repeated.
    const auto clave = m_grid->storedRowId(fila);
    bool repetido = false;
    AtraparErrores(u"ERRValidarChipGrilla"_s, kModuloGrilla, [&] {
        repetido = CSeleccionIlvo(FarmHandles::farmConnection()).FilaConChip(chip, clave.value_or(0)) != 0;
    });
    if (repetido)
        Dialogos::MsgBox(QString::fromUtf8(CSeleccionIlvo::kChipRepetido), Dialogos::vbOKOnly);
    return repetido;
}

void frmIlvoEnvioDatos::capturarChip(int fila)
{
    // Pending edits are written before the capture window opens, so the later Update concerns the
    // chip alone.
    Grabar();
    const auto codigo = frmMicrochipCaptura::Capturar(this);
    // A cancelled capture and an empty reading both leave the cell as it is.
    if (!codigo || codigo->isEmpty())
        return;
    const QString chip = basDatos::FormatearCodigoChip(*codigo);
    if (chipRepetido(fila, chip))
        return;  // the old value stays
    m_grid->moveTo(fila, CSeleccionIlvo::kColumnaChip);
    m_grid->setCellValue(fila, CSeleccionIlvo::kColumnaChip, chip);
    m_grid->Update();
}

void frmIlvoEnvioDatos::CompletarDatosFinca()
{
    Dialogos::MsgBox(QString::fromUtf8(ProductorIlvo::kFaltanDatos), Dialogos::vbOKOnly);
    QPointer<QWidget> granja = WindowManager::instancia().mostrar(u"frmGranja"_s);
    // Without a visible window no hide or close event would come, and the loop below would not
    // end.
    if (!granja || !granja->isVisible())
        return;
    // The farm window as a modal step: the load goes on once it closes.
    QEventLoop espera;
    // Declared after the loop, so it is destroyed first and never holds a pointer to a loop that
    // is gone.
    AlCerrar filtro(granja, &espera);
    espera.exec();
}

void frmIlvoEnvioDatos::CargarDatosProductor()
{
    // Errors stop at this trap, so callers go on with whatever the shared record holds.
    AtraparErrores(u"CargarDatosProductor"_s, u"frmPrincipal"_s,
                   [] { ProductorIlvo::Compartido().Cargar(*FarmHandles::farmConnection(), &CompletarDatosFinca); });
}
