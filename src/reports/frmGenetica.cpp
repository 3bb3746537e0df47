/*
 * Collects the settings of a breed-purity report and writes them to the shared report state once
 * they pass the checks. The breeds are read from Razas when the dialog is built and travel by id,
 * with the names serving only for display. Acceptance validates first, then converts the interval
 * count, then builds the SQL conditions on the breeds; a failed check or an abandoned conversion
 * keeps the dialog open. The caller reads bResponse afterwards.
 */
#include "reports/frmGenetica.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/LectorNumero.h"
#include "core/ParametrosInforme.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/TeclasDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// An animal matches when any of its four breed columns holds the id. arg() fills all four %1
// marks, so id 7 with the connector " AND " gives " AND (RazaAnimales.IDRaza1 = 7 OR ...
// RazaAnimales.IDRaza4 = 7)". The parentheses keep the ORs together when conditions are chained.
QString condicionRaza(const QString& conector, qint32 id)
{
    return conector + u"(RazaAnimales.IDRaza1 = %1 OR RazaAnimales.IDRaza2 = %1 OR RazaAnimales.IDRaza3 = %1 OR "
                      u"RazaAnimales.IDRaza4 = %1)"_s.arg(id);
}

}  // namespace

frmGenetica::frmGenetica(ParametrosInforme& estado, db::Connection& c, QWidget* parent)
    : QDialog(parent), m_estado(estado), m_conexion(c)
{
    setObjectName(u"frmGenetica"_s);
    setWindowTitle(u"Datos Grados de Pureza"_s);
    // Customised hints with a title and no system menu or close button: the dialog is left through
    // its buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    cboRazaPrincipal = new QComboBox(this);
    cboRazaPrincipal->setObjectName(u"cboRazaPrincipal"_s);
    cboRazaPrincipal->setEditable(false);  // a typed name would name no breed
    lstRazaSec = new QListWidget(this);
    lstRazaSec->setObjectName(u"lstRazaSec"_s);
    // In this mode a click toggles one entry and leaves the others selected, so the limit on
    // secondary breeds has to be enforced by lstRazaSec_Click.
    lstRazaSec->setSelectionMode(QAbstractItemView::MultiSelection);
    txtNumCol = new QLineEdit(u"10"_s, this);
    txtNumCol->setObjectName(u"txtNumCol"_s);
    const QDate hoy = Reloj::Hoy();
    auto fecha = [&](const char* nombre, const QDate& valor) {
        auto* d = new CajaFecha(valor, this);
        d->setObjectName(QString::fromLatin1(nombre));
        d->setCalendarPopup(true);
        return d;
    };
    DPProyeccion = fecha("DPProyeccion", hoy);
    // A fixed 365 days, not a calendar year: when a 29 February lies between, the start falls one
    // day later than today's date of the year before.
    DPInicial = fecha("DPInicial", hoy.addDays(-365));
    chkFiltro = new QCheckBox(u"Ver Filtro"_s, this);
    chkFiltro->setObjectName(u"chkFiltro"_s);
    cmdAceptar = new QPushButton(u"&Aceptar"_s, this);
    cmdAceptar->setObjectName(u"cmdAceptar"_s);
    cmdAceptar->setDefault(true);
    cmdCancelar = new QPushButton(u"&Cancelar"_s, this);
    cmdCancelar->setObjectName(u"cmdCancelar"_s);
    cmdCancelar->setAutoDefault(false);

    auto* Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setPixmap(QPixmap(QDir(AppPaths::shareDir()).filePath(u"res/Cruzamiento32.png"_s)));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumWidth(90);

    auto* campos = new QFormLayout;
    campos->addRow(u"Raza"_s, cboRazaPrincipal);
    campos->addRow(u"Razas Secundarias"_s, lstRazaSec);
    campos->addRow(u"No de Intervalos"_s, txtNumCol);
    campos->addRow(u"Fecha Proyección"_s, DPProyeccion);
    campos->addRow(u"Fecha Inicial para movimientos"_s, DPInicial);
    campos->addRow(QString(), chkFiltro);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    auto* derecha = new QVBoxLayout;
    derecha->addLayout(campos);
    derecha->addLayout(botones);
    auto* l = new QHBoxLayout(this);
    l->addWidget(Image1);
    l->addLayout(derecha);

    connect(lstRazaSec, &QListWidget::itemSelectionChanged, this, &frmGenetica::lstRazaSec_Click);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmGenetica::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmGenetica::cmdCancelar_Click);

    // Each list is filled by its own read: one that fails leaves the other.
    AtraparErrores(u"cargarCboRazas"_s, u"frmGenetica"_s, [this] { cargarRazas(true); });
    AtraparErrores(u"cargarLstRazasSec"_s, u"frmGenetica"_s, [this] { cargarRazas(false); });
    // Measured after the lists are filled, because the width a combo box asks for depends on the
    // names in it.
    setFixedSize(sizeHint());
}

// Stores the id beside the name, as item data in the combo box and under Qt::UserRole in the list,
// where cmdAceptar_Click picks it up. Two breeds of the same name therefore stay distinct. If the
// read fails halfway, the rows already added remain.
void frmGenetica::cargarRazas(bool principal)
{
    // In the order the breeds were entered.
    db::Statement st = m_conexion.prepare(u"SELECT IDRaza, Nombre FROM Razas ORDER BY IDRaza"_s);
    while (st.next()) {
        const qint32 id = st.value(0).toInt();
        const QString nombre = st.value(1).toString();
        if (principal) {
            cboRazaPrincipal->addItem(nombre, id);
        } else {
            auto* item = new QListWidgetItem(nombre, lstRazaSec);
            item->setData(Qt::UserRole, id);
        }
    }
}

// Keeps the selection within kMaximoSecundarias by undoing the click that passed it: a fourth
// selected breed brings the notice and is deselected, and the first three stay.
void frmGenetica::lstRazaSec_Click()
{
    if (m_corrigiendo || lstRazaSec->selectedItems().size() <= kMaximoSecundarias)
        return;
    // Deselecting an entry emits itemSelectionChanged again, and the message box runs its own
    // event loop; the flag turns such nested calls away.
    m_corrigiendo = true;
    Dialogos::MsgBox(kAvisoSecundarias, Dialogos::vbOKOnly | Dialogos::vbInformation, u"Aviso Veskarol"_s);
    // The entry just clicked goes; without one, the last selected.
    QListWidgetItem* item = lstRazaSec->currentItem();
    // The current item can be missing or unselected, since Qt tracks the current item apart from
    // the selection.
    if (!item || !item->isSelected())
        item = lstRazaSec->selectedItems().constLast();
    item->setSelected(false);
    m_corrigiendo = false;
}

// Gathers the errors of all the boxes rather than stopping at the first, so the user sees them
// together. Equal dates pass, and so does today.
QString frmGenetica::ValidarCampos()
{
    QString errores;
    const QDate hoy = Reloj::Hoy();
    if (DPProyeccion->date() > hoy || DPInicial->date() > hoy)
        errores += u"- Las fechas no pueden ser superiores a la fecha actual\r\n"_s;
    if (DPInicial->date() > DPProyeccion->date())
        errores += u"- Las fechas inicial no puede ser superior a la de proyección\r\n"_s;
    // Index -1 is what an empty Razas or a failed read leaves, so acceptance never goes on without
    // a breed id.
    if (cboRazaPrincipal->currentIndex() < 0 || cboRazaPrincipal->currentText().isEmpty())
        errores += u"- Debe seleccionar una raza principal\r\n"_s;
    const auto v = LectorNumero::Numero(txtNumCol->text());
    // The limit is tested before any rounding: 11 passes and 11.4 does not. The corrected "11"
    // still counts as an error this time, so the user sees it and has to accept again.
    if (!v || *v > kMaximoIntervalos) {
        errores += u"- Debe ingresar un valor numérico no mayor a 11 en Nº de Intervalos\r\n"_s;
        txtNumCol->setText(u"11"_s);
    }
    // Zero and negative counts pass: the report run refuses them to the
    // handler.
    return errores;
}

void frmGenetica::cmdAceptar_Click()
{
    const QString errores = ValidarCampos();
    if (!errores.isEmpty()) {
        Dialogos::MsgBox(u"Errores en los siguientes campos:\r\n"_s + errores,
                         Dialogos::vbOKOnly | Dialogos::vbInformation, u"Error en Datos"_s);
        return;
    }
    ParametrosInforme& e = m_estado;
    e.Periodicidad = 1;
    // A 16-bit whole number, halves to even: past its range the conversion
    // overflows for the handler; gone on from, the count keeps its value.
    const double intervalos = std::nearbyint(LectorNumero::Numero(txtNumCol->text()).value_or(0));
    const ResultadoPaso conversion = AtraparErrores(u"cmdAceptar_Click"_s, u"frmGenetica"_s, [&] {
        if (intervalos < -32768.0 || intervalos > 32767.0)
            throw db::Error(ControlErrores::Err::Desbordamiento, u"Desbordamiento"_s);
        e.NumeroPeriodos = int(intervalos);
    });
    // The handler's answer was to leave the step: the dialog stays open and the breeds and dates
    // are not written.
    if (!conversion.siguio())
        return;
    e.IDRazaPrincipal = qint16(cboRazaPrincipal->currentData().toInt());
    e.CondicionRazaPrincipal = condicionRaza(QString(), e.IDRazaPrincipal);
    // The state outlives the dialog and the loop below appends, so the texts of an earlier report
    // must go first.
    e.ListaRazasSecundarias.clear();
    e.CondicionRazasSecundarias.clear();
    e.FechaFinalInforme = DPProyeccion->date();
    e.FechaInicialInforme = DPInicial->date();
    for (int i = 0; i < lstRazaSec->count(); ++i) {
        const QListWidgetItem* item = lstRazaSec->item(i);
        if (!item->isSelected())
            continue;
        const qint32 id = item->data(Qt::UserRole).toInt();
        // The separator leads: ids 4 and 9 give ", 4, 9", a text that continues a list and cannot
        // start one. The conditions are chained the same way with " AND ", so an animal has to
        // carry every selected breed.
        e.ListaRazasSecundarias += u", "_s + QString::number(id);
        e.CondicionRazasSecundarias += condicionRaza(u" AND "_s, id);
    }
    e.UnidadPeriodo = u"m"_s;
    e.VerFiltro = chkFiltro->isChecked();
    // Set before accept(), so that whatever reacts to the dialog's end already finds the answer.
    bResponse = true;
    accept();
}

void frmGenetica::cmdCancelar_Click()
{
    bResponse = false;
    // Called on QDialog by name, because the override of reject() comes back to this method.
    QDialog::reject();
}

void frmGenetica::reject() { cmdCancelar_Click(); }

void frmGenetica::keyPressEvent(QKeyEvent* e)
{
    // Cancelar is a plain button: Esc does not press it.
    if (!TeclasDialogo::SinCancelar(e))
        QDialog::keyPressEvent(e);
}
