#include "inventory/frmKardexMovimiento.h"

#include "core/AtraparErrores.h"
#include "core/CLoginInterno.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/PropietarioFilas.h"
#include "core/Reloj.h"
#include "core/basLoginInterno.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/grid/Twips.h"
#include "core/grid/GridFormat.h"
#include "core/grid/basFuncionesGrilla.h"
#include "core/grid/basFuncionesGrillaFinca.h"
#include "core/ui/CajaFecha.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

void GrillaKardexConPie(QWidget* ventana, QVBoxLayout* capa, DataGrid*& grilla, QLabel*& disponible, QPushButton*& aceptar)
{
    grilla = new DataGrid(ventana);
    grilla->setObjectName(QStringLiteral("grdKardex"));
    grilla->setAllowAddNew(true);
    grilla->setAllowDelete(true);
    grilla->setAllowUpdate(true);
    capa->addWidget(grilla, 1);
    auto* pie = new QHBoxLayout;
    disponible = new QLabel(QStringLiteral("Cantidad disponible:"), ventana);
    disponible->setObjectName(QStringLiteral("lblDisponible"));
    disponible->hide();
    pie->addWidget(disponible);
    pie->addStretch(1);
    aceptar = new QPushButton(QStringLiteral("Aceptar"), ventana);
    aceptar->setObjectName(QStringLiteral("cmdOK"));
    pie->addWidget(aceptar);
    capa->addLayout(pie);
}

frmKardexMovimiento::frmKardexMovimiento(ReglasVentanaKardex::Ventana ventana, const QString& nombre,
                                         const QString& titulo, const QString& tab, QWidget* parent)
    : QWidget(parent), m_ventana(ventana)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    auto* l = new QVBoxLayout(this);
    auto* fechas = new QHBoxLayout;
    fechas->addStretch(1);
    auto* lblDesde = new QLabel(QStringLiteral("Desde"), this);
    lblDesde->setObjectName(QStringLiteral("lblDesde"));
    dtpKardexDesde = new CajaFecha(this);
    dtpKardexDesde->setObjectName(QStringLiteral("dtpKardexDesde"));
    lblDesde->setBuddy(dtpKardexDesde);
    auto* lblHasta = new QLabel(QStringLiteral("Hasta"), this);
    lblHasta->setObjectName(QStringLiteral("lblHasta"));
    dtpKardexHasta = new CajaFecha(this);
    dtpKardexHasta->setObjectName(QStringLiteral("dtpKardexHasta"));
    lblHasta->setBuddy(dtpKardexHasta);
    fechas->addWidget(lblDesde);
    fechas->addWidget(dtpKardexDesde);
    fechas->addWidget(lblHasta);
    fechas->addWidget(dtpKardexHasta);
    l->addLayout(fechas);

    tabKardex = new QTabBar(this);
    tabKardex->setObjectName(QStringLiteral("tabKardex"));
    tabKardex->addTab(tab);
    l->addWidget(tabKardex);
    GrillaKardexConPie(this, l, grdKardex, lblDisponible, cmdOK);

    const QDate hoy = Reloj::Hoy();
    dtpKardexHasta->setDate(hoy);
    dtpKardexDesde->setDate(ReglasVentanaKardex::MesAntes(hoy));

    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);
    // The range is checked at every loss of focus of a picker, whether its
    // date changed or not; the stock-count window checks its "Desde" when
    // its value changes instead.
    dtpKardexDesde->installEventFilter(this);
    dtpKardexHasta->installEventFilter(this);
    if (m_ventana == ReglasVentanaKardex::Ventana::Inventario)
        connect(dtpKardexDesde, &CajaFecha::dateChanged, this, [this] { ActualizarGrilla(); });
    connect(tabKardex, &QTabBar::tabBarClicked, this, &frmKardexMovimiento::tabClick);

    connect(grdKardex, &DataGrid::BeforeColEdit, this, [this](ColEditArgs& a) {
        if (a.Cancel == 0 && a.ColIndex == 0)
            m_teclaEdicion = std::exchange(m_espacioEnFecha, false) ? 32 : a.KeyAscii;
    });
    connect(grdKardex, &DataGrid::ComboSelect, this, [this](int) { m_comboSeleccion = true; });
    connect(grdKardex, &DataGrid::Error, this, [this](DataErrorArgs& a) {
        // The windows tell what they check; the grid's own words stay unsaid.
        if (a.DataError == db::err::kOwnerRefused || m_ventana == ReglasVentanaKardex::Ventana::Salidas)
            m_filaRechazada = false;
        if (a.DataError == db::err::kOwnerRefused)
            a.Response = 0;
    });
    connect(grdKardex, &DataGrid::HeadClick, this, [this](int i) {
        if (i >= 0 && i < grdKardex->Columns().Count())
            AlistarRejilla(grdKardex->Columns()[i].DataField());
    });
    connect(grdKardex, &DataGrid::KeyPress, this, [this](KeyPressArgs& a) {
        if (a.KeyAscii == 27)
            m_filaRechazada = false;
        // The space bar on the empty line's date starts the row on its date,
        // the whole date selected so that typing replaces it; left to the
        // grid, the blank would be typed over the date.
        if (a.KeyAscii != 32 || grdKardex->EditActive() || grdKardex->Col() != 0
            || !grdKardex->isAddNewLine(grdKardex->Row()))
            return;
        a.KeyAscii = 0;
        QTimer::singleShot(0, this, [this, fila = grdKardex->Row()] {
            // The view's search by the key may have moved the cursor: back.
            if (grdKardex->EditActive() || !grdKardex->isAddNewLine(fila)
                || ((grdKardex->Row() != fila || grdKardex->Col() != 0) && !grdKardex->moveTo(fila, 0)))
                return;
            m_espacioEnFecha = true;
            static_cast<QAbstractItemView*>(grdKardex)->edit(grdKardex->currentIndex());
            m_espacioEnFecha = false;
        });
    });
    // Esc on the grid itself abandons the row without a key event of its own.
    grdKardex->installEventFilter(this);
    connect(grdKardex, &DataGrid::BeforeColUpdate, this, [this](ColUpdateArgs& a) {
        const QVariant espacio = std::exchange(m_fechaPorEspacio, QVariant());
        if (a.ColIndex == 0 && espacio.isValid() && valor(QStringLiteral("Fecha")).toString().trimmed().isEmpty())
            setValor(QStringLiteral("Fecha"), espacio);
        BeforeColUpdate(a);
    });
    connect(grdKardex, &DataGrid::AfterColEdit, this, [this](int i) { AfterColEdit(i); });
    connect(grdKardex, &DataGrid::OnAddNew, this, [this] { OnAddNew(); });
    connect(grdKardex, &DataGrid::BeforeUpdate, this, [this](CancelArgs& a) { BeforeUpdate(a); });
    connect(grdKardex, &DataGrid::BeforeDelete, this, [this](CancelArgs& a) { BeforeDelete(a); });
    // Sizable; made at its kind's designed inner size in twips, more only
    // where its controls need it.
    using ReglasVentanaKardex::Ventana;
    const QSize disenado = ventana == Ventana::Entradas     ? QSize(8310, 4725)
                           : ventana == Ventana::Inventario ? QSize(8175, 4815)
                                                            : QSize(5160, 4500);
    resize(QSize(Twips::toPixels(disenado.width()), Twips::toPixels(disenado.height())).expandedTo(minimumSizeHint()));
}

frmKardexMovimiento::~frmKardexMovimiento() = default;

db::Connection& frmKardexMovimiento::c() const
{
    return *FarmHandles::connection()->connection();
}

void frmKardexMovimiento::ActualizarGrilla()
{
    if (m_corrigiendo)
        return;
    const auto r = ReglasVentanaKardex::RevisarRango(m_ventana, dtpKardexDesde->date(), dtpKardexHasta->date(),
                                                     Reloj::Hoy());
    if (!r.recargar) {
        // The correction neither re-enters the check nor reloads.
        m_corrigiendo = true;
        dtpKardexDesde->setDate(r.desde);
        dtpKardexHasta->setDate(r.hasta);
        m_corrigiendo = false;
        Dialogos::MsgBox(r.mensaje, Dialogos::vbOKOnly, QStringLiteral("Veskarol"));
        return;
    }
    AlistarRejilla(QString());
}

QString frmKardexMovimiento::ClaveOrden(const QString& campo) const
{
    return campo;
}

void frmKardexMovimiento::AlistarRejilla(const QString& orden)
{
    // A row still pending keeps the rows shown; its check comes first.
    if (grdKardex->DataSource() && grdKardex->DataChanged())
        return;
    QString clave;
    if (!orden.isEmpty()) {
        const QString k = ClaveOrden(orden);
        // Only a column of the grid's own query sorts it.
        if (col(orden) >= 0 || col(k) >= 0)
            clave = k;
    }
    std::shared_ptr<adodb::Recordset> rs;
    const QDate desde = dtpKardexDesde->date();
    const QDate hasta = dtpKardexHasta->date();
    // The stock-count window reports its load as step 2, the others as 0.
    const int paso = m_ventana == ReglasVentanaKardex::Ventana::Inventario ? 2 : 0;
    if (!AtraparErrores(QStringLiteral("AlistarRejilla"), objectName(), [&] {
            rs = FarmHandles::connection()->OpenRecordset(Consulta(clave), {desde, hasta.addDays(1)}, TablaBase());
        }, paso))
        return;
    grdKardex->ClearFields();
    while (grdKardex->Columns().Count() > 0)
        grdKardex->Columns().Remove(0);
    grdKardex->setDataSource(rs, Propietario());
    DisenarColumnas();
    basFunciones::ModificarDisenoGrid(*grdKardex);
    grdKardex->HoldFields();
    grdKardex->ReBind();
    AlRecargar();
}

bool frmKardexMovimiento::PendienteEscrita()
{
    if (!grdKardex->DataSource() || !grdKardex->DataChanged())
        return true;
    if (!ValidaKardex())
        return false;
    return grdKardex->Update() && !grdKardex->DataChanged();
}

void frmKardexMovimiento::tabClick(int)
{
    if (!PendienteEscrita())
        return;
    AlistarRejilla(QString());
    if (m_ventana == ReglasVentanaKardex::Ventana::Salidas) {
        lblDisponible->setText(QStringLiteral("Cantidad Disponible: "));
        lblDisponible->show();
    } else {
        lblDisponible->hide();
    }
}

void frmKardexMovimiento::closeEvent(QCloseEvent* e)
{
    if (m_cerrando) {
        e->accept();
        return;
    }
    const bool puede = FarmHandles::connection() == nullptr || (!m_filaRechazada && PendienteEscrita());
    // A refused close drops the login too: the next save asks again.
    m_login.reset();
    if (!puede) {
        e->ignore();
        return;
    }
    m_cerrando = true;
    e->accept();
}

bool frmKardexMovimiento::eventFilter(QObject* o, QEvent* e)
{
    if (o == grdKardex && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
        m_filaRechazada = false;
    // A picker left for another control (not for a box or its calendar).
    auto* fecha = qobject_cast<CajaFecha*>(o);
    if (fecha && (fecha == dtpKardexHasta || m_ventana != ReglasVentanaKardex::Ventana::Inventario)
        && e->type() == QEvent::FocusOut) {
        const auto razon = static_cast<QFocusEvent*>(e)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
            // What was typed is taken first, as the box does when it is left;
            // the check runs once the focus has moved, so that its message
            // does not hand the focus back to the box and run it twice.
            fecha->Comprobar();
            QMetaObject::invokeMethod(this, &frmKardexMovimiento::ActualizarGrilla, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(o, e);
}

int frmKardexMovimiento::col(const QString& campo) const
{
    for (int i = 0; i < grdKardex->Columns().Count(); ++i)
        if (grdKardex->Columns()[i].DataField().compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant frmKardexMovimiento::valor(const QString& campo) const
{
    const int i = col(campo);
    return i >= 0 ? grdKardex->Columns()[i].Value() : QVariant();
}

QString frmKardexMovimiento::texto(const QString& campo) const
{
    const int i = col(campo);
    return i >= 0 ? grdKardex->Columns()[i].Text() : QString();
}

void frmKardexMovimiento::setValor(const QString& campo, const QVariant& v)
{
    const int i = col(campo);
    if (i >= 0)
        grdKardex->Columns()[i].setValue(v);
}

qint64 frmKardexMovimiento::idFila(const QString& campoClave) const
{
    bool ok = false;
    const qint64 id = valor(campoClave).toLongLong(&ok);
    return ok ? id : 0;
}

void frmKardexMovimiento::columna(const QString& campo, const QString& caption, int ancho, int alineacion,
                                  const QString& formato)
{
    const int i = col(campo);
    if (i < 0)
        return;
    DataGridColumn& c = grdKardex->Columns()[i];
    c.setCaption(caption);
    if (ancho > 0)
        c.setWidth(ancho);
    if (alineacion >= 0)
        c.setAlignment(alineacion);
    if (!formato.isEmpty())
        c.setNumberFormat(formato);
}

void frmKardexMovimiento::ocultar(const QStringList& campos)
{
    for (const QString& campo : campos)
        if (const int i = col(campo); i >= 0)
            grdKardex->Columns()[i].setVisible(false);
}

void frmKardexMovimiento::CargarComboElementos(int ancho)
{
    // The item list is the window's own fill: a failed read is its failure.
    lista(QStringLiteral("Elemento"), QStringLiteral("ListaElementos"), QStringLiteral("IDElemento"),
          QStringLiteral("Descripcion"), ancho, QStringLiteral("CargarComboElementos"));
}

void frmKardexMovimiento::lista(const QString& campo, const QString& tabla, const QString& clave,
                                const QString& textoCampo, int ancho, const QString& procedimiento, int alineacion)
{
    const int i = col(campo);
    if (i < 0)
        return;
    if (procedimiento.isEmpty())
        basFunciones::CargarComboColumnaGrilla(*grdKardex, i, tabla, clave, textoCampo, ancho, QStringLiteral("1"),
                                               QString(), QString(), 0, dbgSortedComboBox);
    else
        basFunciones::CargarComboColumnaGrilla(*grdKardex, i, tabla, clave, textoCampo, ancho, QStringLiteral("1"),
                                               QString(), QString(), 0, dbgSortedComboBox, procedimiento, objectName());
    grdKardex->Columns()[i].setAlignment(alineacion);
}

bool frmKardexMovimiento::SeleccionarEscrito(const QString& campo)
{
    const int i = col(campo);
    if (i < 0)
        return false;
    const QVariant v = valor(campo);
    if (v.typeId() != QMetaType::QString || v.toString().isEmpty())
        return false;
    // The list read when the grid was loaded, spelled as it holds it: a
    // supplier stored since then is listed from the next reload on.
    const GridValueItems& items = grdKardex->Columns()[i].ValueItems();
    for (int k = 0; k < items.Count(); ++k) {
        if (items.Item(k).DisplayValue == v.toString()) {
            setValor(campo, items.Item(k).Value);
            return true;
        }
    }
    return false;
}

bool frmKardexMovimiento::TomarSeleccion()
{
    return std::exchange(m_comboSeleccion, false);
}

ReglasVentanaKardex::Fila frmKardexMovimiento::FilaActual(const QString& campoClave) const
{
    ReglasVentanaKardex::Fila f;
    f.idFila = idFila(campoClave);
    f.fecha = valor(QStringLiteral("Fecha"));
    f.fechaTexto = texto(QStringLiteral("Fecha"));
    if (f.fechaTexto.isEmpty() && !f.fecha.isNull())
        f.fechaTexto = f.fecha.toString();
    const QVariant elemento = valor(QStringLiteral("Elemento"));
    bool numero = false;
    f.idElemento = elemento.toLongLong(&numero);
    if (!numero)
        f.idElemento = 0;
    // A number that names no item shows as itself: no item either.
    f.elementoTexto = f.idElemento > 0 ? texto(QStringLiteral("Elemento")) : QString();
    if (f.idElemento > 0 && f.elementoTexto == elemento.toString())
        f.elementoTexto.clear();
    f.cantidad = valor(QStringLiteral("Cantidad"));
    f.cantidadTexto = f.cantidad.isNull() ? QString() : texto(QStringLiteral("Cantidad"));
    f.motivo = valor(QStringLiteral("IDMotivoSalidaKardex"));
    f.cuenta = valor(QStringLiteral("IDListaCuentasKardex"));
    return f;
}

bool frmKardexMovimiento::Login()
{
    return basLoginInterno::ValidarLoginInterno(m_login);
}

QString frmKardexMovimiento::UsuarioLogin() const
{
    return m_login && m_login->Aceptar() ? m_login->Usuario() : QString();
}

QString frmKardexMovimiento::RevisarCeldaAtrapada(const QString& campoClave, const QString& campo, int paso)
{
    const qint64 id = idFila(campoClave);
    QString r;
    if (!AtraparErrores(QStringLiteral("ValidarEntradaKardex"), objectName(), [&] {
            r = ReglasVentanaKardex::RevisarCelda(c(), m_ventana, {id, QString(), QVariant()});
        }, paso))
        return QStringLiteral("No se puede modificar el registro, pues ya está cerrado.") + QStringLiteral("\r\n");
    if (!r.isEmpty() || campo.isEmpty())
        return r;
    if (!AtraparErrores(QStringLiteral("ValidarEntradaKardex"), objectName(), [&] {
            r = ReglasVentanaKardex::RevisarCelda(c(), m_ventana, {id, campo, valor(campo)});
        }, paso))
        return (campo == QLatin1String("Fecha")
                    ? QStringLiteral("No se puede crear el registro, pues la fecha que intenta ingresar ya está cerrada.")
                    : QStringLiteral("No se puede modificar el registro, pues ya está cerrado."))
               + QStringLiteral("\r\n");
    return r;
}
