/*
 * Asks for the details of one service that is to be recorded for several animals, and hands them
 * over in m_servicio and m_salida. The constructor fills the lists and then connects the events
 * that keep the fields in step. The service type decides which sires are listed and whether the
 * end of the mating period shows; the date decides the sires too, and moves that end date. An
 * event filter stands in for the lost-focus events of the date and the employee. Accepting only
 * copies the fields, so writing the service is left to the caller.
 */
#include "paddocks/frmServicios.h"

#include "core/AtraparErrores.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/TeclasDialogo.h"
#include "core/ui/basFuncionesCombos.h"
#include "core/ui/basFuncionesVentanas.h"
#include "inventory/basKardexSemen.h"

#include <QComboBox>
#include <QAbstractItemView>
#include <QFocusEvent>
#include <QFormLayout>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kModulo = QStringLiteral("frmServicios");
constexpr int kListaEmpleados = 3;
// Days from the service date to the proposed end of the mating period: 1 March gives 16 March.
constexpr int kDiasPeriodoMonta = 15;

QComboBox* lista(QWidget* padre, const char* nombre)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setMinimumWidth(200);
    return c;
}

// Leaving a list for its own drop-down, or for another window, is no leaving.
bool esSalida(const QEvent* e)
{
    if (e->type() != QEvent::FocusOut)
        return false;
    // The cast holds only because the event type was checked above.
    const Qt::FocusReason r = static_cast<const QFocusEvent*>(e)->reason();
    return r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason;
}
}  // namespace

// The farm's connection must be open before this dialog is built, because the pointer is
// dereferenced here to set up m_servicio.
frmServicios::frmServicios(QWidget* parent) : QDialog(parent), m_servicio(*basFunciones::ConexionFinca())
{
    setObjectName(kModulo);
    setWindowTitle(QStringLiteral("Servicios Múltiple"));
    auto* titulo = new QLabel(QStringLiteral("Servicios"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont negrita = titulo->font();
    negrita.setBold(true);
    negrita.setPointSize(negrita.pointSize() + 2);
    titulo->setFont(negrita);

    m_dpFecha = new CajaFecha(this);
    m_dpFecha->setObjectName(QStringLiteral("dpFecha"));
    m_dpFecha->setCalendarPopup(true);
    m_cboTipo = lista(this, "cboTipoServicio");
    m_cboToro = lista(this, "cboToro");
    m_cboEmpleado = lista(this, "cboEmpleado");
    // A new name is typed here and offered for the list on leaving it.
    m_cboEmpleado->setEditable(true);
    // Without this, Enter would add the typed text as an entry with no employee id behind it. The
    // completer goes as well, so that the box does not finish a new name with an existing one.
    m_cboEmpleado->setInsertPolicy(QComboBox::NoInsert);
    m_cboEmpleado->setCompleter(nullptr);
    m_dpFechaSalida = new CajaFecha(this);
    m_dpFechaSalida->setObjectName(QStringLiteral("dpFechaSalida"));
    m_dpFechaSalida->setCalendarPopup(true);
    m_cboCuenta = lista(this, "cboCuentaKardex");
    m_cboMotivo = lista(this, "cboMotivoSalida");

    m_formulario = new QFormLayout;
    m_formulario->addRow(QStringLiteral("Fecha"), m_dpFecha);
    m_formulario->addRow(QStringLiteral("Tipo de servicio"), m_cboTipo);
    m_formulario->addRow(QStringLiteral("Reproductor"), m_cboToro);
    m_formulario->addRow(QStringLiteral("Empleado"), m_cboEmpleado);
    m_formulario->addRow(QStringLiteral("Fecha salida"), m_dpFechaSalida);
    m_formulario->addRow(QStringLiteral("Cuenta kárdex"), m_cboCuenta);
    m_formulario->addRow(QStringLiteral("Motivo salida"), m_cboMotivo);
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // No default button: Enter presses a button only where it has the focus.
    for (QPushButton* b : {aceptar, cancelar})
        b->setAutoDefault(false);
    connect(aceptar, &QPushButton::clicked, this, &frmServicios::cmdAceptar_Click);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(titulo);
    capa->addLayout(m_formulario);
    capa->addStretch(1);
    capa->addLayout(botones);

    const QDate hoy = Reloj::Hoy();
    // The date must be set before CargarComboToro, which reads it to pick the sires.
    m_dpFecha->setDate(hoy);
    m_dpFechaSalida->setDate(hoy.addDays(kDiasPeriodoMonta));
    CargarComboToro();
    // The condition offers only the service types with ids 1, 2, 5 and 6.
    basFunciones::CargarComboGralTipoConexion(m_cboTipo, QStringLiteral("TipoServicio"), QStringLiteral("Descripcion"),
                                              QStringLiteral("IDTipoServicio"), QStringLiteral("Descripcion"), false,
                                              QStringLiteral("IDTipoServicio in (1,2,5,6)"));
    basFunciones::CargarComboGralTipoConexion(m_cboEmpleado, QStringLiteral("ListaEmpleados"), QStringLiteral("Nombre"),
                                              QStringLiteral("IDEmpleado"), QStringLiteral("Nombre"), false,
                                              QStringLiteral("1"));
    basFunciones::CargarComboGralTipoConexion(m_cboCuenta, QStringLiteral("ListaCuentasKardex"), QStringLiteral("Descripcion"),
                                              QStringLiteral("IDListaCuentasKardex"), QStringLiteral("Descripcion"), false,
                                              QStringLiteral("1"));
    basFunciones::CargarComboGralTipoConexion(m_cboMotivo, QStringLiteral("ListaMotivosSalidaKardex"),
                                              QStringLiteral("Descripcion"), QStringLiteral("IDListaMotivosSalidaKardex"),
                                              QStringLiteral("Descripcion"), false, QStringLiteral("1"));
    // The employee starts with nothing chosen and an empty box, so that none is recorded by mere
    // default.
    m_cboEmpleado->setCurrentIndex(-1);
    basFunciones::SeleccionarComboPorId(m_cboCuenta, kCuentaPorDefecto);
    basFunciones::SeleccionarComboPorId(m_cboMotivo, kMotivoPorDefecto);

    // Connected after the lists are filled, so that loading the types does not set off a reload of
    // the sires. From here on a change of type refreshes both the sires and the visible rows.
    connect(m_cboTipo, &QComboBox::currentIndexChanged, this, [this] {
        CargarComboToro();
        ConfigurarControles();
    });
    m_dpFecha->installEventFilter(this);
    m_cboEmpleado->installEventFilter(this);
    // The open drop-down is a widget of its own and receives the keys while it shows, so the
    // filter must watch it apart from the box.
    m_cboEmpleado->view()->installEventFilter(this);
    ConfigurarControles();
    basFunciones::CentrarFormulario(this);
}

void frmServicios::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The constructor has set the rows already; doing it again on each show reads the semen
    // setting afresh.
    ConfigurarControles();
}

void frmServicios::ConfigurarControles()
{
    const bool estacional = basFunciones::fncGetItemData(m_cboTipo) == kTipoEstacional;
    // Starts false, so a setting that cannot be read leaves the account and reason rows hidden.
    bool semenEnKardex = false;
    AtraparErrores(QStringLiteral("Form_Load"), kModulo,
                   [&] { semenEnKardex = basKardexSemen::SemenEnKardexActivo(*FarmHandles::farmConnection()); });
    // Hiding the row takes its label along, and cmdAceptar_Click later reads this same visibility
    // to decide whether an end date is passed on.
    m_formulario->setRowVisible(m_dpFechaSalida, estacional);
    m_formulario->setRowVisible(m_cboCuenta, semenEnKardex);
    m_formulario->setRowVisible(m_cboMotivo, semenEnKardex);
}

void frmServicios::CargarComboToro()
{
    const int tipo = int(basFunciones::fncGetItemData(m_cboTipo));
    const QDate dia = m_dpFecha->date();
    // Stays empty when the query fails, and the sire list is then loaded from no rows.
    basFunciones::FilasLista filas;
    AtraparErrores(QStringLiteral("CargarComboToro"), kModulo, [&] {
        filas = ServiciosPotreros::Reproductores(*FarmHandles::farmConnection(), tipo, dia);
    });
    basFunciones::CargarComboFilas(m_cboToro, filas);
}

void frmServicios::dpFecha_LostFocus()
{
    // The date typed is taken first: the sires and the mating's end follow it.
    m_dpFecha->Comprobar();
    CargarComboToro();
    // Runs each time the date is left, so an end date set by hand before that is replaced. A
    // service on 28 March puts the end at 12 April.
    m_dpFechaSalida->setDate(m_dpFecha->date().addDays(kDiasPeriodoMonta));
}

// Settles the text of the employee box: empty is accepted as no employee, a known name selects its
// entry, and an unknown one is offered for the list. It runs on leaving the box and again from
// cmdAceptar_Click when the focus is still there.
void frmServicios::cboEmpleado_LostFocus()
{
    const QString texto = m_cboEmpleado->currentText();
    if (texto.isEmpty())
        return;
    // This match takes the whole text but ignores case, so a name typed in small letters finds its
    // entry in capitals and is not offered as new.
    const int i = m_cboEmpleado->findText(texto, Qt::MatchFixedString);
    if (i >= 0) {
        m_cboEmpleado->setCurrentIndex(i);
        return;
    }
    // A name the list lacks: no entry stands chosen for it.
    {
        // Choosing index -1 also clears the edit box, so the typed text has to be put back after
        // it, not before. The combo's signals are held meanwhile, so nobody sees the passing empty
        // state.
        const QSignalBlocker bloqueo(m_cboEmpleado);
        m_cboEmpleado->setCurrentIndex(-1);
        m_cboEmpleado->setEditText(texto);
    }
    basFunciones::ValidarCrearItemCombo(m_cboEmpleado, kListaEmpleados, QStringLiteral("Nombre"), QStringLiteral("IDEmpleado"),
                                        QStringLiteral("Nombre"), kPreguntaEmpleado, false, QStringLiteral("1"), 0);
}

bool frmServicios::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_dpFecha && esSalida(e)) {
        dpFecha_LostFocus();
    } else if (o == m_cboEmpleado && e->type() == QEvent::FocusIn) {
        // Reached with the keys, the list opens by itself; a click has
        // opened it (or placed the caret) already.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r == Qt::MouseFocusReason)
            m_empleadoConRaton = true;
        // Focus coming back from the drop-down or from another window is left out; otherwise
        // closing the list would open it again at once.
        if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason)
            basFunciones::DesplegarCombo(m_cboEmpleado, m_empleadoConRaton);
    } else if (o == m_cboEmpleado && esSalida(e)) {
        cboEmpleado_LostFocus();
    } else if (o == m_cboEmpleado->view() && e->type() == QEvent::KeyPress) {
        // The open list takes the keys: a name typed goes on into the box,
        // Tab moves on, as if the list were not open.
        auto* k = static_cast<QKeyEvent*>(e);
        const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        // Arrow keys carry no text, and Enter and Esc carry unprintable text, so they fail this
        // test and stay with the list for moving, choosing and closing.
        const bool texto = !k->text().isEmpty() && (k->text().at(0).isPrint() || k->key() == Qt::Key_Backspace);
        // Combinations with Ctrl or Alt are not typing and go on to the list untouched.
        if ((tab || texto) && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            m_cboEmpleado->hidePopup();
            // Going backwards may arrive as Backtab or as Tab with Shift; both give false here and
            // move to the previous field.
            if (tab)
                focusNextPrevChild(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            else
                QCoreApplication::sendEvent(m_cboEmpleado->lineEdit(), k);
            // The key has been dealt with, so the list must not get it as well. The focus branches
            // above do fall through, so the widgets still receive their own focus events.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmServicios::cmdAceptar_Click()
{
    // A list left with typed text is settled first (Enter does not move the focus).
    if (QWidget* foco = focusWidget(); foco == m_cboEmpleado || foco == m_cboEmpleado->lineEdit())
        cboEmpleado_LostFocus();
    CCalorServicio& s = m_servicio;
    s.Fecha = m_dpFecha->date().toString(QStringLiteral("dd/MM/yyyy"));
    // The question is whether the row is shown within this dialog, not whether the dialog is on
    // screen. For a type without a mating period the row is hidden and the text stays empty.
    s.FechaFinPeriodoMonta =
        m_dpFechaSalida->isVisibleTo(this) ? m_dpFechaSalida->date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    s.IDToro = qint32(basFunciones::fncGetItemData(m_cboToro));
    s.IDEmpleado = qint32(basFunciones::fncGetItemData(m_cboEmpleado));
    s.IDTipoServicio = qint32(basFunciones::fncGetItemData(m_cboTipo));
    s.EsServicio = true;
    s.EsEstacional = s.IDTipoServicio == kTipoEstacional;
    // The notes carry the caption of the service type, or nothing when no type has been chosen.
    s.Observaciones = s.IDTipoServicio != 0 ? m_cboTipo->currentText() : QString();
    // Reason and account are read even when their rows are hidden; they then hold what the
    // constructor left selected.
    m_salida.motivoSalida = qint32(basFunciones::fncGetItemData(m_cboMotivo));
    m_salida.cuentaKardex = qint32(basFunciones::fncGetItemData(m_cboCuenta));
    // The employee goes into m_salida as the text of the box, while m_servicio carries the id.
    m_salida.empleado = m_cboEmpleado->currentText();
    accept();
}

void frmServicios::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}
