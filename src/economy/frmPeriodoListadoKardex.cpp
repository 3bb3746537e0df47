/*
 * Runs the modal filter of the supplies listings. A listing code becomes a kind, and the kind
 * decides which queries fill the lists, which controls show and which choices are read. Accepting
 * copies the ticked entries into the object that ListadosKardex::Programa() returns, has it write
 * the page and opens a window on that page only if it was written. The second and third lists hold
 * different data by kind, so loading, visibility and reading have to agree on what each one
 * contains.
 */
#include "economy/frmPeriodoListadoKardex.h"

#include "economy/frmEconoWeb.h"
#include "inventory/ListadosKardex.h"
#include "listings/pipeline/TotalesFilas.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/grid/Twips.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/TeclasDialogo.h"
#include "core/ui/basFuncionesCombos.h"
#include "core/ui/basFuncionesVentanas.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using basFunciones::CargarComboGralTipoConexion;
using basFunciones::CentrarFormulario;
using basFunciones::DeseleccionarItemsListaExcepto;
using basFunciones::ObtenerArregloIdsSeleccionados;

namespace {

const QString kModulo = u"frmPeriodoListadoKardex"_s;

// Costeo has no case of its own, so code 100 opens under the caption "Movimientos", the same as
// code 91.
QString caption(int tipo)
{
    switch (tipo) {
    case ListadosKardex::Saldos: return u"Saldos"_s;
    case ListadosKardex::Entradas: return u"Entradas"_s;
    case ListadosKardex::Salidas: return u"Salidas"_s;
    case ListadosKardex::Ficha: return u"Ficha Insumo"_s;
    default: return u"Movimientos"_s;
    }
}

// The ticked entries' numbers, or their texts as shown, in list order.
QStringList textos(const QListWidget* l)
{
    QStringList r;
    // isHidden() is true only for a list hidden in its own right, so the result does not depend on
    // the dialog being on screen. A list the kind does not use gives nothing even when it has
    // rows: for Ficha the accounts are loaded but hidden, and none is returned.
    if (l && !l->isHidden())
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->checkState() == Qt::Checked)
                r << l->item(i)->text();
    return r;
}

QList<qint64> ids(const QListWidget* l)
{
    // The helper is called only for a list that is shown and has a tick; otherwise the answer is
    // an empty list, whatever the helper would give.
    return textos(l).isEmpty() ? QList<qint64>() : ObtenerArregloIdsSeleccionados(l);
}

}  // namespace

// Zero is what AbrirListadoKardex takes as "no listing", so a kind whose value was 0 could not be
// opened from a code.
int frmPeriodoListadoKardex::TipoDeCodigo(int codigo)
{
    switch (codigo) {
    case 33: return ListadosKardex::Saldos;
    case 31: return ListadosKardex::Entradas;
    case 32: return ListadosKardex::Salidas;
    case 91: return ListadosKardex::Movimientos;
    case 92: return ListadosKardex::Ficha;
    case 100: return ListadosKardex::Costeo;
    default: return 0;
    }
}

// The connection is kept by reference and has to outlive the dialog, since both the loads and the
// page use it.
frmPeriodoListadoKardex::frmPeriodoListadoKardex(db::Connection& c, int tipoListado, QWidget* principal)
    : QDialog(principal), m_c(c), m_tipo(tipoListado), m_principal(principal)
{
    setObjectName(kModulo);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Done before the dialog can be accepted, so the totals function is in place when cmdOK_Click
    // calls Escribir.
    ListadosKardex::InstalarTotales(basListados::TotalesDeFilas);
    setWindowTitle(caption(m_tipo));
    crearControles();
    distribuir();
    cargarListas();
    mostrarSegunTipo();

    const QDate hoy = Reloj::Hoy();
    // addMonths stops at the end of a shorter month: opened on 31 March, the period starts on 28
    // February, or on the 29th in a leap year.
    dtpFechaIni->setDate(hoy.addMonths(-1));
    dtpFechaFin->setDate(hoy);

    // Connected after the lists are filled, so adding the entries does not run the handler.
    connect(lstElementos, &QListWidget::itemChanged, this, &frmPeriodoListadoKardex::lstElementos_ItemCheck);
    connect(cmdOK, &QPushButton::clicked, this, &frmPeriodoListadoKardex::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A fixed border of 7350 x 4110 twips, grown where the controls of the
    // kind need more.
    Twips::fixAtLeast(this, 7350, 4110);
    // Comes after the size is fixed, because the centre depends on it.
    CentrarFormulario(this);
}

void frmPeriodoListadoKardex::crearControles()
{
    lblFechaInicial = new QLabel(u"Fecha inicial"_s, this);
    dtpFechaIni = new CajaFecha(Reloj::Hoy(), this);
    dtpFechaIni->setObjectName(u"dtpFechaIni"_s);
    lblFechaInicial->setBuddy(dtpFechaIni);
    lblFechaCorte = new QLabel(u"Fecha de corte:"_s, this);
    dtpFechaFin = new CajaFecha(Reloj::Hoy(), this);
    dtpFechaFin->setObjectName(u"dtpFechaFin"_s);
    lblFechaCorte->setBuddy(dtpFechaFin);
    imgLogo = new QLabel(this);
    imgLogo->setPixmap(QPixmap(QDir(AppPaths::shareDir()).filePath(u"res/KardexSaldoList32.png"_s)));
    imgLogo->setAlignment(Qt::AlignCenter);
    chkExcluirNulos = new QCheckBox(u"Excluir elementos sin inventario"_s, this);
    chkExcluirNulos->setObjectName(u"chkExcluirNulos"_s);
    Label3 = new QLabel(u"Elementos"_s, this);
    lstElementos = new QListWidget(this);
    lstElementos->setObjectName(u"lstElementos"_s);
    // This caption and "Factura" below are the ones for Entradas; cargarListas replaces them for
    // the kinds that fill these lists with reasons or accounts.
    lblProveedorMotivo = new QLabel(u"Proveedores"_s, this);
    lstProveedorMotivo = new QListWidget(this);
    lstProveedorMotivo->setObjectName(u"lstProveedorMotivo"_s);
    lblFacturaCuenta = new QLabel(u"Factura"_s, this);
    lstFacturaCuenta = new QListWidget(this);
    lstFacturaCuenta->setObjectName(u"lstFacturaCuenta"_s);
    for (auto* l : {lstElementos, lstProveedorMotivo, lstFacturaCuenta})
        l->setMinimumSize(150, 94);
    cmdOK = new QPushButton(u"&Aceptar"_s, this);
    cmdCancel = new QPushButton(u"&Cancelar"_s, this);
    // No default button: Enter presses a button only where it has the focus.
    for (QPushButton* b : {cmdOK, cmdCancel})
        b->setAutoDefault(false);
}

// The dates and the logo over the three lists, the buttons under them.
void frmPeriodoListadoKardex::distribuir()
{
    // Every control is placed whatever the kind. Qt layouts give no room to hidden widgets, so
    // mostrarSegunTipo only has to hide what is not wanted.
    auto* fechas = new QGridLayout;
    fechas->addWidget(lblFechaInicial, 0, 0);
    fechas->addWidget(dtpFechaIni, 0, 1);
    fechas->addWidget(lblFechaCorte, 1, 0);
    fechas->addWidget(dtpFechaFin, 1, 1);
    fechas->addWidget(chkExcluirNulos, 2, 0, 1, 2);
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(fechas);
    arriba->addWidget(imgLogo);
    arriba->addStretch(1);
    auto* listas = new QGridLayout;
    listas->addWidget(Label3, 0, 0);
    listas->addWidget(lstElementos, 1, 0);
    listas->addWidget(lblProveedorMotivo, 0, 1);
    listas->addWidget(lstProveedorMotivo, 1, 1);
    listas->addWidget(lblFacturaCuenta, 0, 2);
    listas->addWidget(lstFacturaCuenta, 1, 2);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdOK);
    botones->addWidget(cmdCancel);
    botones->addStretch(1);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(arriba);
    capa->addLayout(listas, 1);
    capa->addLayout(botones);
}

// All the loads share one handler: one that throws ends the block, and the loads and captions
// after it are skipped.
void frmPeriodoListadoKardex::cargarListas()
{
    // Load: the lists of the kind, each with check boxes and ordered by its text.
    AtraparErrores(u"Form_Load"_s, kModulo, [&] {
        CargarComboGralTipoConexion(lstElementos, u"ListaElementos"_s, u"Descripcion"_s, u"IDElemento"_s,
                                    u"Descripcion"_s, false, u"1"_s, 0, true);
        if (m_tipo == ListadosKardex::Entradas) {
            CargarComboGralTipoConexion(lstProveedorMotivo, u"Proveedores"_s, u"Nombre"_s, u"IDProveedores"_s,
                                        u"Nombre"_s, false, u"1"_s, 0, true);
            // The invoice is both text and id here, because cmdOK_Click reads this list by its
            // texts through textos.
            CargarComboGralTipoConexion(lstFacturaCuenta, u"EntradasKardex"_s, u"Factura"_s, u"Factura"_s,
                                        u"Factura"_s, false, u"1"_s, 0, true);
        } else if (m_tipo == ListadosKardex::Salidas) {
            lblProveedorMotivo->setText(u"Motivos"_s);
            CargarComboGralTipoConexion(lstProveedorMotivo, u"ListaMotivosSalidaKardex"_s, u"Descripcion"_s,
                                        u"IDListaMotivosSalidaKardex"_s, u"Descripcion"_s, false, u"1"_s, 0, true);
        }
        if (m_tipo != ListadosKardex::Saldos && m_tipo != ListadosKardex::Entradas) {
            lblFacturaCuenta->setText(u"Cuenta kardex"_s);
            CargarComboGralTipoConexion(lstFacturaCuenta, u"ListaCuentasKardex"_s, u"Descripcion"_s,
                                        u"IDListaCuentasKardex"_s, u"Descripcion"_s, false, u"1"_s, 0, true);
        }
    });
}

// Only the dates and lists the kind of listing reads are shown.
void frmPeriodoListadoKardex::mostrarSegunTipo()
{
    // The items and the cut-off date show for every kind. Saldos adds only the check box; Ficha
    // adds the start date to that; Movimientos and Costeo add the accounts as well. Entradas and
    // Salidas show all three lists and both dates, without the check box.
    const bool soloElementos = m_tipo == ListadosKardex::Saldos || m_tipo == ListadosKardex::Ficha;
    const bool periodo = m_tipo == ListadosKardex::Movimientos || m_tipo == ListadosKardex::Costeo;
    chkExcluirNulos->setVisible(soloElementos || periodo);
    lblProveedorMotivo->setVisible(!soloElementos && !periodo);
    lstProveedorMotivo->setVisible(!soloElementos && !periodo);
    lblFacturaCuenta->setVisible(!soloElementos);
    lstFacturaCuenta->setVisible(!soloElementos);
    lblFechaInicial->setVisible(m_tipo != ListadosKardex::Saldos);
    dtpFechaIni->setVisible(m_tipo != ListadosKardex::Saldos);
}

// Only a new tick acts. Unticking the single item is allowed and leaves none, which cmdOK_Click
// then refuses for Ficha.
void frmPeriodoListadoKardex::lstElementos_ItemCheck(QListWidgetItem* item)
{
    // The product card is of one item: ticking one unticks the others.
    if (m_tipo != ListadosKardex::Ficha || !item || item->checkState() != Qt::Checked)
        return;
    // Unticking the others would emit itemChanged again and re-enter this handler. Only the list
    // widget's signals are blocked, not its model's, so the view still repaints.
    const QSignalBlocker quieto(lstElementos);
    DeseleccionarItemsListaExcepto(lstElementos, lstElementos->row(item));
}

void frmPeriodoListadoKardex::AbrirListadoKardex(db::Connection& c, QWidget* principal, int codigo)
{
    const int tipo = TipoDeCodigo(codigo);
    if (!tipo)
        return;
    frmPeriodoListadoKardex dialogo(c, tipo, principal);
    dialogo.exec();
}

void frmPeriodoListadoKardex::cmdOK_Click()
{
    // This object does not belong to the dialog, so values from an earlier run may still be in it;
    // each field is therefore set or emptied below.
    ListadosKardex& f = ListadosKardex::Programa();
    const QList<qint64> elementos = ids(lstElementos);
    // Checked before any field is touched, so a refused Ficha leaves the previous choices as they
    // were.
    if (m_tipo == ListadosKardex::Ficha && elementos.isEmpty()) {
        Dialogos::MsgBox(u"Debe seleccionar un elemento de la lista, para generar el listado"_s,
                         Dialogos::vbOKOnly | Dialogos::vbInformation);
        return;
    }
    f.sIdElementos = elementos;
    // The branches below fill only the lists of their own kind. Without this, suppliers chosen for
    // Entradas could remain when Salidas is written.
    f.sIdProveedores.clear();
    f.sIdMotivos.clear();
    f.sIdCuentasKardex.clear();
    if (m_tipo == ListadosKardex::Salidas) {
        f.sIdMotivos = ids(lstProveedorMotivo);
        f.sIdCuentasKardex = ids(lstFacturaCuenta);
    } else if (m_tipo == ListadosKardex::Movimientos || m_tipo == ListadosKardex::Costeo) {
        f.sIdCuentasKardex = ids(lstFacturaCuenta);
    } else {
        // Reached by Entradas, Saldos and Ficha. The last two hide this list, so ids gives them an
        // empty one.
        f.sIdProveedores = ids(lstProveedorMotivo);
    }
    // These are invoices for Entradas; for Salidas, Movimientos and Costeo the same list shows
    // accounts, so the account texts go here.
    f.sFacturas = textos(lstFacturaCuenta);
    // Unlike the isHidden() test in textos, isVisible() is also false while the dialog itself is
    // not shown, and the tick then does not count.
    f.bExcluirNulos = chkExcluirNulos->isVisible() && chkExcluirNulos->isChecked();

    // The listing's failure goes to the central handler under its own name;
    // a page that could not be written opens no window (an older page would
    // read as this run's), and the choices stay.
    const auto tipo = ListadosKardex::Tipo(m_tipo);
    // Stays false both when Escribir returns false and when it throws before the assignment, so
    // one test covers the two failures.
    bool escrita = false;
    AtraparErrores(ListadosKardex::Procedimiento(tipo), u"frmKardexInventario"_s, [&] {
        escrita = f.Escribir(m_c, tipo, dtpFechaIni->date(), dtpFechaFin->date());
    });
    if (!escrita)
        return;
    // The window gets the main widget and not this dialog, which is destroyed when
    // AbrirListadoKardex returns.
    frmEconoWeb::Abrir(m_principal, u"Kardex"_s, ListadosKardex::Ruta(ListadosKardex::Tipo(m_tipo)));
    accept();
}

// QDialog would close on Esc, so BotonesSencillos sees each key first and QDialog receives only
// those it does not take.
void frmPeriodoListadoKardex::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}
