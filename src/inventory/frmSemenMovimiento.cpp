#include "inventory/frmSemenMovimiento.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/PropietarioFilas.h"
#include "core/Reloj.h"
#include "core/VariablesGlobales.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/grid/Twips.h"
#include "core/grid/basFuncionesGrilla.h"
#include "core/ui/CajaFecha.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ms = MovimientoSemen;

namespace {

enum Columna { kFecha = 0, kElemento = 1, kTercero = 2, kCantidad = 3 };

db::Connection& conexion()
{
    return *FarmHandles::gridConnection();
}

void avisoFila(const QString& texto)
{
    Dialogos::MsgBox(texto, Dialogos::vbOKOnly | Dialogos::vbExclamation, ms::kTituloFila);
}

}  // namespace

frmSemenMovimiento::frmSemenMovimiento(ms::Modo modo, std::shared_ptr<PropietarioFilas> filas, QWidget* parent)
    : QWidget(parent), m_modo(modo), m_filas(std::move(filas))
{
    const ms::Definicion& d = ms::De(modo);
    setObjectName(d.ventana);
    setWindowTitle(d.caption);
    setAttribute(Qt::WA_DeleteOnClose);

    tabSemen = new QTabWidget(this);
    tabSemen->setObjectName(QStringLiteral("tabSemen"));
    grdSemen = new DataGrid;
    grdSemen->setObjectName(QStringLiteral("grdSemen"));
    grdSemen->installEventFilter(this);
    tabSemen->addTab(grdSemen, d.pestana);
    // The grid takes the focus first; the picker follows it.
    dtpSemen = new CajaFecha(this);
    dtpSemen->setObjectName(QStringLiteral("dtpSemen"));
    dtpSemen->setCampo(QStringLiteral("Fecha"));
    dtpSemen->installEventFilter(this);
    lblDisponible = new QLabel(QStringLiteral("Cantidad disponible:"), this);
    lblDisponible->setObjectName(QStringLiteral("lblDisponible"));
    cmdOK = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));

    auto* arriba = new QHBoxLayout;
    arriba->addStretch(1);
    arriba->addWidget(dtpSemen);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(lblDisponible);
    abajo->addStretch(1);
    abajo->addWidget(cmdOK);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(arriba);
    capa->addWidget(tabSemen, 1);
    capa->addLayout(abajo);
    // Sizable; 5895 x 4650 twips inside when it is made, more only where its controls need it.
    resize(QSize(Twips::toPixels(5895), Twips::toPixels(4650)).expandedTo(minimumSizeHint()));

    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);
    connect(tabSemen->tabBar(), &QTabBar::tabBarClicked, this, [this] {
        // Laying the grid out again drops a row not yet written: the row
        // being typed is written first, and a refused one keeps the grid.
        if (grdSemen->DataChanged() && (!grdSemen->Update() || m_filaInvalida))
            return;
        AlistarRejilla();
        EtiquetaInicial();
    });
    connect(grdSemen, &DataGrid::BeforeColUpdate, this, [this](ColUpdateArgs& a) { alActualizarColumna(a); });
    connect(grdSemen, &DataGrid::ComboSelect, this, [this](int col) {
        if (col == kElemento)
            m_eleccionLista = true;
    });
    connect(grdSemen, &DataGrid::BeforeUpdate, this, [this](CancelArgs& a) { antesDeGuardar(a); });
    connect(grdSemen, &DataGrid::KeyPress, this, [this](KeyPressArgs& a) {
        if (a.KeyAscii == 27)
            m_filaInvalida = false;
    });
    connect(grdSemen, &DataGrid::Error, this, [this](DataErrorArgs& a) { alFallar(a); });
    connect(grdSemen, &DataGrid::HeadClick, this, [this](int col) {
        const QStringList campos = ms::Campos(m_modo);
        // The sorted reload is the sort's step 2, 3 or 4 by mode.
        const int paso = m_modo == ms::Modo::Inventario ? 2 : m_modo == ms::Modo::Entradas ? 3 : 4;
        if (col >= 0 && col < campos.size())
            Recargar(campos[col], QStringLiteral("grdSemen_HeadClick"), paso);
    });
    if (d.disponible)
        connect(grdSemen, &DataGrid::AfterColEdit, this, [this](int) { CargarDisponible(); });

    // Opening: today's period.
    grdSemen->setTabletMode(ModoPantalla::EsTableta());
    dtpSemen->setDate(Reloj::Hoy());
    Recargar();
    m_filaInvalida = false;
    m_eleccionLista = false;
    EtiquetaInicial();
}

void frmSemenMovimiento::EtiquetaInicial()
{
    const bool mostrar = ms::De(m_modo).disponible;
    lblDisponible->setText(mostrar ? ms::kDisponible : QStringLiteral("Cantidad disponible:"));
    lblDisponible->setVisible(mostrar);
}

void frmSemenMovimiento::Recargar(const QString& orden, const QString& procedimiento, int paso)
{
    // A row being typed is written (or refused) first, never dropped by a reload.
    if (grdSemen->DataSource() && grdSemen->DataChanged() && (!grdSemen->Update() || m_filaInvalida))
        return;
    const ms::Consulta q = ms::Periodo(m_modo, dtpSemen->date(), orden);
    std::shared_ptr<adodb::Recordset> rs;
    if (!AtraparErrores(procedimiento, ms::De(m_modo).modulo, [&] {
            rs = FarmHandles::connection()->OpenRecordset(q.sql, q.params, ms::De(m_modo).tabla);
        }, paso))
        return;
    grdSemen->ClearFields();
    grdSemen->setDataSource(rs, m_filas);
    AlistarRejilla();
}

void frmSemenMovimiento::AlistarRejilla()
{
    if (grdSemen->Columns().Count() < 4)
        return;
    const ms::Definicion& d = ms::De(m_modo);
    DataGridColumn& fecha = grdSemen->Columns()[kFecha];
    fecha.setCaption(QStringLiteral("Fecha"));
    fecha.setWidth(1500);
    fecha.setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
    DataGridColumn& elemento = grdSemen->Columns()[kElemento];
    elemento.setAlignment(dbgLeft);
    elemento.setCaption(QStringLiteral("Reproductor"));
    elemento.setDataWidth(60);
    elemento.setWidth(2000);
    CargarComboElementos();
    DataGridColumn& tercero = grdSemen->Columns()[kTercero];
    tercero.setAlignment(dbgLeft);
    tercero.setCaption(d.tercerCaption);
    tercero.setWidth(2000);
    DataGridColumn& cantidad = grdSemen->Columns()[kCantidad];
    cantidad.setAlignment(dbgRight);
    cantidad.setCaption(QStringLiteral("Cantidad"));
    cantidad.setWidth(1800);
    grdSemen->HoldFields();
    grdSemen->ReBind();
}

void frmSemenMovimiento::CargarComboElementos()
{
    GridValueItems& items = grdSemen->Columns()[kElemento].ValueItems();
    AtraparErrores(QStringLiteral("CargarComboElementos"), ms::De(m_modo).modulo, [&] {
        const auto pajillas = ms::Pajillas(conexion());
        items.Clear();
        items.setTranslate(true);
        items.setPresentation(dbgSortedComboBox);
        for (const auto& p : pajillas)
            items.Add(p.id, p.nombre);
    });
}

bool frmSemenMovimiento::eventFilter(QObject* o, QEvent* e)
{
    // The box takes what was typed, and the rows are read again before the
    // click that took the focus reaches the grid, so no edit starts on rows
    // about to go.
    if (o == dtpSemen && e->type() == QEvent::FocusOut) {
        dtpSemen->Comprobar();
        dtpSemen_LostFocus();
    }
    // Esc drops the refused row: the window may close again.
    if (o == grdSemen && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
        m_filaInvalida = false;
    return QWidget::eventFilter(o, e);
}

void frmSemenMovimiento::dtpSemen_LostFocus()
{
    const QDate hoy = Reloj::Hoy();
    if (dtpSemen->date() > hoy) {
        dtpSemen->setDate(hoy);
        Dialogos::MsgBox(ms::kFechaFutura, Dialogos::vbOKOnly);
        return;
    }
    Recargar({}, QStringLiteral("dtpSemen_LostFocus"));
}

void frmSemenMovimiento::alActualizarColumna(ColUpdateArgs& a)
{
    if (a.ColIndex != kElemento)
        return;
    DataGridColumn& col = grdSemen->Columns()[kElemento];
    GridValueItems& items = col.ValueItems();
    if (std::exchange(m_eleccionLista, false))
        return;
    const QVariant propuesto = col.Value();
    if (propuesto.isNull() || items.indexOfValue(propuesto) >= 0)
        return;
    // Blanks are a typed name like any other; an empty cell names no sire.
    const QString texto = propuesto.toString();
    if (texto.isEmpty()) {
        col.setValue(QVariant());
        return;
    }
    // Only the very text of an entry is that entry, as a pick would be;
    // another spelling is a new name.
    for (int i = 0; i < items.Count(); ++i)
        if (items.Item(i).DisplayValue == texto) {
            col.setValue(items.Item(i).Value);
            return;
        }
    // A name that is no straw sire never stays in the cell: the row is
    // stored only with a sire of the list.
    col.setValue(QVariant());
    if (!ms::De(m_modo).creaElementos) {
        Dialogos::MsgBox(ms::kNoExisteSalida, Dialogos::vbOKOnly);
        return;
    }
    if (Dialogos::MsgBox(ms::kPreguntaCrear, Dialogos::vbYesNo) != Dialogos::vbYes)
        return;
    // The cell's check handler, under the window's module.
    if (const auto id =
            ms::CrearPajilla(conexion(), texto, QStringLiteral("grdSemen_ValueItemError"), ms::De(m_modo).modulo)) {
        items.Add(*id, texto);
        col.setValue(*id);
    }
}

bool frmSemenMovimiento::ValidaSemen()
{
    const int fila = grdSemen->Row();
    if (grdSemen->isAddNewLine(fila))
        return true;
    // The date as the cell holds it: a day, or the text the reader refused.
    const QVariant valorFecha = grdSemen->cellValue(fila, kFecha);
    QString textoFecha = valorFecha.toString();
    if (valorFecha.typeId() == QMetaType::QDate || valorFecha.typeId() == QMetaType::QDateTime)
        textoFecha = valorFecha.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QVariant cantidad = grdSemen->cellValue(fila, kCantidad);
    const QString elemento = grdSemen->cellValue(fila, kElemento).isNull() ? QString() : grdSemen->cellText(fila, kElemento);
    if (const auto fallo = ms::RevisarFila(textoFecha, elemento, cantidad.isNull() ? QString() : cantidad.toString())) {
        avisoFila(fallo->mensaje);
        grdSemen->setCol(fallo->columna);
        return false;
    }
    return true;
}

void frmSemenMovimiento::antesDeGuardar(CancelArgs& a)
{
    if (!ValidaSemen()) {
        a.Cancel = 1;
        m_filaInvalida = true;
        return;
    }
    m_filaInvalida = false;
    const int fila = grdSemen->Row();
    // The day and the whole number, as the ledger keeps them.
    const QVariant f = grdSemen->cellValue(fila, kFecha);
    if (f.typeId() != QMetaType::QDate)
        if (const auto dia = ms::LeerFecha(f.typeId() == QMetaType::QDateTime ? f.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                                             : f.toString()))
            grdSemen->setCellValue(fila, kFecha, *dia);
    if (const auto q = ms::LeerCantidad(grdSemen->cellValue(fila, kCantidad).toString()))
        grdSemen->setCellValue(fila, kCantidad, *q);
}

void frmSemenMovimiento::alFallar(DataErrorArgs& a)
{
    // A cell the reader refused gets the row check's own words, and so does
    // the owner's refusal (its checks are the row check's); a write the file
    // itself refused leaves the row in edit with no message.
    a.Response = 0;
    if (a.DataError == int(db::err::kConversion) && grdSemen->Col() == kCantidad)
        avisoFila(ms::kCantidadMala);
    else if (a.DataError == int(db::err::kConversion) && grdSemen->Col() == kFecha)
        avisoFila(ms::kSinFecha);
    else if (a.DataError == int(db::err::kOwnerRefused))
        Dialogos::MsgBox(a.Description, Dialogos::vbOKOnly | Dialogos::vbExclamation);
}

void frmSemenMovimiento::CargarDisponible()
{
    const int fila = grdSemen->Row();
    // Any text counts: a sire named by a blank has its straws too.
    if (grdSemen->cellText(fila, kFecha).isEmpty() || grdSemen->cellText(fila, kElemento).isEmpty())
        return;
    const QVariant v = grdSemen->cellValue(fila, kFecha);
    std::optional<QDate> dia;
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        dia = v.toDate();
    else
        dia = ms::LeerFecha(v.toString());
    bool ok = false;
    const qint64 toro = grdSemen->cellValue(fila, kElemento).toLongLong(&ok);
    if (!dia || !ok)
        return;
    // The count day is read at step 2, the straws are summed at step 8 (the
    // available query's run); a failure left or gone past keeps the caption.
    const QString procedimiento = QStringLiteral("CargarDisponible");
    const QString& modulo = ms::De(m_modo).modulo;
    if (!AtraparErrores(procedimiento, modulo, [&] { ms::DiaInventario(conexion(), toro, *dia); }, 2).siguio())
        return;
    qint64 pajillas = 0;
    if (!AtraparErrores(procedimiento, modulo, [&] { pajillas = ms::Disponible(conexion(), toro, *dia); }, 8))
        return;
    lblDisponible->setText(ms::kDisponible + QString::number(pajillas));
}

void frmSemenMovimiento::closeEvent(QCloseEvent* e)
{
    if (!FarmHandles::isFarmOpen()) {
        e->accept();
        return;
    }
    // A row refused and still in edit keeps the window until it is corrected
    // or dropped with Esc.
    if (m_filaInvalida && grdSemen->DataChanged()) {
        e->ignore();
        return;
    }
    if (grdSemen->DataChanged() && (!grdSemen->Update() || m_filaInvalida)) {
        e->ignore();
        return;
    }
    e->accept();
}
