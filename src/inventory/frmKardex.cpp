#include "inventory/frmKardex.h"

#include "inventory/CKardexEntrada.h"
#include "inventory/CKardexInventario.h"
#include "inventory/CKardexSalida.h"
#include "inventory/CListasKardex.h"
#include "inventory/ReglasVentanaKardex.h"
#include "inventory/frmKardexMovimiento.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/grid/Twips.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridFormat.h"
#include "core/grid/basFuncionesGrilla.h"
#include "core/ui/CajaFecha.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

namespace R = ReglasVentanaKardex;

struct Tabla {
    const char* tabla;
    const char* clave;
    const char* tercera;
    const char* titulo;
    R::Ventana ventana;
};
const Tabla kTablas[] = {
    {"InventarioKardex", "IDInventarioKardex", "Observaciones", "Observaciones", R::Ventana::Inventario},
    {"EntradasKardex", "IDEntradaKardex", "Proveedor", "Proveedor", R::Ventana::Entradas},
    {"SalidasKardex", "IDSalidaKardex", "Motivo", "Motivo", R::Ventana::Salidas},
};

}  // namespace

frmKardex::frmKardex(QWidget* parent) : QWidget(parent)
{
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Kardex"));
    auto* l = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    arriba->addStretch(1);
    dtpKardex = new CajaFecha(Reloj::Hoy(), this);
    dtpKardex->setObjectName(QStringLiteral("dtpKardex"));
    arriba->addWidget(dtpKardex);
    l->addLayout(arriba);
    tabKardex = new QTabBar(this);
    tabKardex->setObjectName(QStringLiteral("tabKardex"));
    for (const char* t : {"Inventario", "Entradas", "Salidas"})
        tabKardex->addTab(QString::fromLatin1(t));
    l->addWidget(tabKardex);
    GrillaKardexConPie(this, l, grdKardex, lblDisponible, cmdOK);

    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);
    // The date is taken at every loss of focus of the picker.
    dtpKardex->installEventFilter(this);
    // A QTabBar cannot cancel a change: the pending row is checked on the
    // click, before the tab moves.
    tabKardex->installEventFilter(this);
    grdKardex->installEventFilter(this);
    connect(tabKardex, &QTabBar::currentChanged, this, [this](int i) {
        AlistarRejilla(i);
        lblDisponible->setVisible(i == Salidas);
        if (i == Salidas)
            lblDisponible->setText(QStringLiteral("Cantidad Disponible: "));
    });
    connect(grdKardex, &DataGrid::ComboSelect, this, [this](int) { m_comboSeleccion = true; });
    connect(grdKardex, &DataGrid::Error, this, [this](DataErrorArgs& a) {
        if (a.DataError == db::err::kOwnerRefused)
            a.Response = 0;
    });
    connect(grdKardex, &DataGrid::HeadClick, this, [this](int i) {
        if (i >= 0 && i < grdKardex->Columns().Count())
            AlistarRejilla(m_pestana, grdKardex->Columns()[i].DataField());
    });
    connect(grdKardex, &DataGrid::BeforeColUpdate, this, [this](ColUpdateArgs& a) { BeforeColUpdate(a); });
    connect(grdKardex, &DataGrid::AfterColEdit, this, [this](int) {
        if (m_pestana == Salidas && !texto(QStringLiteral("Fecha")).isEmpty() && !texto(QStringLiteral("Elemento")).isEmpty())
            CargarDisponible();
    });
    connect(grdKardex, &DataGrid::BeforeUpdate, this, [this](CancelArgs& a) { BeforeUpdate(a); });
    AlistarRejilla(Inventario);
    // Sizable; 5160 x 4365 twips inside when it is made, more only where its controls need it.
    resize(QSize(Twips::toPixels(5160), Twips::toPixels(4365)).expandedTo(minimumSizeHint()));
}

frmKardex::~frmKardex() = default;

db::Connection& frmKardex::c() const
{
    return *FarmHandles::connection()->connection();
}

void frmKardex::CambioFecha()
{
    if (m_corrigiendo)
        return;
    if (dtpKardex->date() > Reloj::Hoy()) {
        m_corrigiendo = true;
        dtpKardex->setDate(Reloj::Hoy());
        m_corrigiendo = false;
        Dialogos::MsgBox(QStringLiteral("La fecha no debe ser mayor a la fecha actual"), Dialogos::vbOKOnly,
                         QStringLiteral("Veskarol"));
        return;
    }
    AlistarRejilla(m_pestana);
}

QString frmKardex::clave() const
{
    return QString::fromLatin1(kTablas[m_pestana].clave);
}

void frmKardex::AlistarRejilla(int pestana, const QString& orden)
{
    if (pestana < Inventario || pestana > Salidas)
        return;
    if (grdKardex->DataSource() && grdKardex->DataChanged())
        return;
    m_pestana = pestana;
    const Tabla& t = kTablas[pestana];
    const QDate d = dtpKardex->date();
    QString sql = QStringLiteral("SELECT Fecha, IDElemento AS Elemento, %1, Cantidad, %2%3 FROM %4 WHERE ")
                      .arg(QLatin1String(t.tercera), QLatin1String(t.clave),
                           QStringLiteral(", Modificado"),
                           QLatin1String(t.tabla));
    QVariantList p;
    if (pestana == Inventario) {
        // The counts of the latest count day on or before the date.
        sql += QStringLiteral("Fecha >= (SELECT date(max(Fecha)) FROM InventarioKardex WHERE Fecha < ?) AND Fecha < "
                              "date((SELECT date(max(Fecha)) FROM InventarioKardex WHERE Fecha < ?), '+1 day')");
        p = {d.addDays(1), d.addDays(1)};
    } else {
        sql += QStringLiteral("Fecha >= ? AND Fecha < ?");
        p = {R::MesAntes(d), d.addDays(1)};
    }
    // Only the four shown columns sort.
    static const QStringList kOrden{QStringLiteral("Fecha"), QStringLiteral("Elemento"), QStringLiteral("Observaciones"),
                                    QStringLiteral("Proveedor"), QStringLiteral("Motivo"), QStringLiteral("Cantidad")};
    if (kOrden.contains(orden))
        sql += QStringLiteral(" ORDER BY %1 COLLATE NOCASE_ES").arg(orden);
    std::shared_ptr<adodb::Recordset> rs;
    std::shared_ptr<PropietarioFilas> dueno;
    if (pestana == Inventario)
        dueno = std::make_shared<CKardexInventario::Filas>();
    else if (pestana == Entradas)
        dueno = std::make_shared<CKardexEntrada::Filas>();
    else
        dueno = std::make_shared<CKardexSalida::Filas>();
    if (!AtraparErrores(QStringLiteral("AlistarRejilla"), kNombreVentana, [&] {
            rs = FarmHandles::connection()->OpenRecordset(sql, p, QString::fromLatin1(t.tabla));
        }))
        return;
    grdKardex->ClearFields();
    while (grdKardex->Columns().Count() > 0)
        grdKardex->Columns().Remove(0);
    grdKardex->setDataSource(rs, dueno);
    auto& cols = grdKardex->Columns();
    cols[0].setCaption(QStringLiteral("Fecha"));
    cols[0].setWidth(1500);
    cols[0].setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
    cols[1].setCaption(QStringLiteral("Elemento"));
    cols[1].setAlignment(dbgLeft);
    cols[1].setDataWidth(60);
    // The item list is the window's own fill: a failed read is its failure.
    basFunciones::CargarComboColumnaGrilla(*grdKardex, 1, QStringLiteral("ListaElementos"), QStringLiteral("IDElemento"),
                                           QStringLiteral("Descripcion"), 2000, QStringLiteral("1"), QString(), QString(),
                                           0, dbgSortedComboBox, QStringLiteral("CargarComboElementos"), kNombreVentana);
    cols[2].setCaption(QString::fromLatin1(t.titulo));
    cols[2].setWidth(2000);
    cols[2].setAlignment(dbgLeft);
    cols[3].setCaption(QStringLiteral("Cantidad (Und o Kg)"));
    cols[3].setWidth(1800);
    cols[3].setAlignment(dbgRight);
    for (int i = 4; i < cols.Count(); ++i)
        cols[i].setVisible(false);
    grdKardex->HoldFields();
    grdKardex->ReBind();
}

int frmKardex::col(const QString& campo) const
{
    return grdKardex->Columns().indexOf(campo);
}

QVariant frmKardex::valor(const QString& campo) const
{
    const int i = col(campo);
    return i >= 0 ? grdKardex->Columns()[i].Value() : QVariant();
}

QString frmKardex::texto(const QString& campo) const
{
    const int i = col(campo);
    return i >= 0 ? grdKardex->Columns()[i].Text() : QString();
}

void frmKardex::setValor(const QString& campo, const QVariant& v)
{
    if (const int i = col(campo); i >= 0)
        grdKardex->Columns()[i].setValue(v);
}

void frmKardex::BeforeColUpdate(ColUpdateArgs& a)
{
    // This compact editor writes the four columns it shows: no closed month
    // refuses a cell here.
    const QString campo = grdKardex->Columns()[a.ColIndex].DataField();
    if (a.ColIndex != 1)
        return;
    if (std::exchange(m_comboSeleccion, false)) {
        grdKardex->setFocus();
        return;
    }
    const QString escrito = valor(campo).toString();
    if (escrito.isEmpty())
        return;
    // An item typed, not picked from the list, is taken as one that does not
    // exist, even when its text is an item's: creating it adds a second item
    // of that text, as typed, and nothing else (no treatment of its text).
    if (m_pestana == Salidas) {
        Dialogos::MsgBox(QStringLiteral("El registro no existe. Si desea registrarlo debe hacerlo con una entrada a kardex."),
                         Dialogos::vbOKOnly);
        setValor(campo, QVariant());
    } else if (Dialogos::MsgBox(QStringLiteral("El registro no existe. Desea crearlo?."), Dialogos::vbYesNo) ==
               Dialogos::vbYes) {
        qint64 nuevo = 0;
        if (AtraparErrores(QStringLiteral("grdKardex_BeforeColUpdate"), kNombreVentana, [&] {
                nuevo = CElementoKardex::Agregar(c(), escrito);
            }) &&
            nuevo > 0) {
            grdKardex->Columns()[1].ValueItems().Add(nuevo, escrito);
            setValor(campo, nuevo);
        }
    }
    grdKardex->setFocus();
}

bool frmKardex::ValidaKardex()
{
    if (!grdKardex->DataChanged() && !grdKardex->isPendingNewRow(grdKardex->Row()))
        return true;
    R::Fila f;
    f.fecha = valor(QStringLiteral("Fecha"));
    f.fechaTexto = f.fecha.isNull() ? QString() : texto(QStringLiteral("Fecha"));
    bool ok = false;
    f.idElemento = valor(QStringLiteral("Elemento")).toLongLong(&ok);
    if (!ok)
        f.idElemento = 0;
    f.elementoTexto = f.idElemento > 0 ? texto(QStringLiteral("Elemento")) : QString();
    f.cantidad = valor(QStringLiteral("Cantidad"));
    f.cantidadTexto = f.cantidad.isNull() ? QString() : texto(QStringLiteral("Cantidad"));
    // The entries' row check: no stock check and no reason in this editor.
    const auto r = R::RevisarFila(c(), R::Ventana::Entradas, f);
    if (r.valida())
        return true;
    grdKardex->setCol(r.columna);
    // One reason, as a box of its own: without the line break that joins
    // the reasons of the supplies windows.
    QString motivo = r.lineas;
    while (motivo.endsWith(QLatin1Char('\n')) || motivo.endsWith(QLatin1Char('\r')))
        motivo.chop(1);
    Dialogos::MsgBox(motivo, Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Kardex"));
    return false;
}

void frmKardex::BeforeUpdate(CancelArgs& a)
{
    if (!ValidaKardex()) {
        a.Cancel = 1;
        m_filaRechazada = true;
        return;
    }
    m_filaRechazada = false;
    setValor(QStringLiteral("Modificado"), Reloj::Ahora());
}

void frmKardex::CargarDisponible()
{
    bool ok = false;
    const qint64 item = valor(QStringLiteral("Elemento")).toLongLong(&ok);
    const auto dia = R::Dia(valor(QStringLiteral("Fecha")), texto(QStringLiteral("Fecha")));
    if (!ok || item <= 0 || !dia)
        return;
    // The item's own stock, as the exits window shows it: a count of another
    // item on a later day never drops this one's counted units. A failed
    // read is this routine's for the handler, and the label keeps what it
    // showed rather than a figure never read.
    double disponible = 0;
    if (AtraparErrores(QStringLiteral("CargarDisponible"), kNombreVentana,
                       [&] { disponible = LibroInsumos::Disponible(c(), item, *dia, false); }))
        lblDisponible->setText(R::TextoCantidadDisponible(disponible));
}

bool frmKardex::PendienteEscrita()
{
    if (!grdKardex->DataSource() || !grdKardex->DataChanged())
        return true;
    if (!ValidaKardex())
        return false;
    return grdKardex->Update() && !grdKardex->DataChanged();
}

bool frmKardex::eventFilter(QObject* o, QEvent* e)
{
    if (o == grdKardex && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
        m_filaRechazada = false;
    if (o == dtpKardex && e->type() == QEvent::FocusOut) {
        const auto razon = static_cast<QFocusEvent*>(e)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
            // Checked once the focus has moved: its message must not hand the
            // focus back to the picker and run the check twice.
            dtpKardex->Comprobar();
            QMetaObject::invokeMethod(this, &frmKardex::CambioFecha, Qt::QueuedConnection);
        }
    }
    if (o == tabKardex && e->type() == QEvent::MouseButtonPress) {
        const int i = tabKardex->tabAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        // The pending row is checked again, a refused one too: corrected in
        // place, it is written and the tab changes.
        if (i >= 0 && i != tabKardex->currentIndex() && !PendienteEscrita())
            return true;  // the row stays; the tab does not change
    }
    return QWidget::eventFilter(o, e);
}

void frmKardex::closeEvent(QCloseEvent* e)
{
    if (m_cerrando) {
        e->accept();
        return;
    }
    if (FarmHandles::connection() && (m_filaRechazada || !PendienteEscrita())) {
        e->ignore();
        return;
    }
    m_cerrando = true;
    e->accept();
}
