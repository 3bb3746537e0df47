/*
 * Shows a dialog that records one exit, with its date, reason and destination, for a whole
 * selection of animals. Instancia hands out one kept dialog and gives it the caller's selection
 * function, which is asked only when the user accepts. Both lists are filled from their tables and
 * take typed text; leaving a list matches that text to a stored entry, adds it after a question,
 * or leaves it without an id. Accepting settles a list still being typed in, reads ids and
 * selection, and passes them to SalidasMultiples::Registrar. Accepting keeps the dialog,
 * cancelling destroys it.
 */
#include "entry/frmSalidas.h"

#include "core/ui/CajaFecha.h"
#include "entry/SalidasMultiples.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/grid/Twips.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/db/DbError.h"
#include "records/CListaDestino.h"
#include "records/CListaMotivosSalida.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kModulo = QStringLiteral("frmSalidas");
// Turns null by itself when the dialog is destroyed, whether by Liberar, by the deferred delete
// after a cancel or by its parent, so Instancia's null test is enough to know that a new one is
// needed.
QPointer<frmSalidas> g_instancia;

db::Connection& conexion() { return *FarmHandles::farmConnection(); }

// An editable combo keeps its index while the user types over the entry: with "Venta" chosen and
// "Ventas" typed, the index still points at "Venta". The text is compared as well, and a mismatch
// gives an invalid QVariant, not a stale id.
QVariant idElegido(const QComboBox* combo)
{
    const int i = combo->currentIndex();
    if (i < 0 || combo->itemText(i) != combo->currentText())
        return {};
    return combo->itemData(i);
}

// The query must give the id in column 0 and the shown text in column 1. The first entry ends up
// chosen, or none when the table is empty.
void llenar(QComboBox* combo, const QString& sql)
{
    combo->clear();
    db::Statement st = conexion().prepare(sql);
    while (st.next())
        combo->addItem(st.value(1).toString(), st.value(0));
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

}  // namespace

frmSalidas& frmSalidas::Instancia(QWidget* parent, std::function<QList<qint64>()> seleccion)
{
    if (!g_instancia)
        g_instancia = new frmSalidas(parent);
    // Replaced at each opening, so a kept dialog asks its latest opener for the animals.
    g_instancia->m_seleccion = std::move(seleccion);
    return *g_instancia;
}

void frmSalidas::Liberar()
{
    delete g_instancia.data();
}

frmSalidas::frmSalidas(QWidget* parent) : QDialog(parent)
{
    setObjectName(kModulo);
    setWindowTitle(QStringLiteral("Salidas Múltiples"));
    setModal(true);
    auto* titulo = new QLabel(QStringLiteral("Salidas"), this);
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    titulo->setAlignment(Qt::AlignCenter);
    m_fecha = new CajaFecha(this);
    m_fecha->setObjectName(QStringLiteral("dpFecha"));
    m_fecha->setCalendarPopup(true);
    auto lista = [this](const char* nombre) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(nombre));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        // A typed text stays as typed: one that only begins like a listed
        // entry is offered as new, not completed into it.
        c->setCompleter(nullptr);
        c->installEventFilter(this);
        return c;
    };
    m_cboMotivo = lista("cboMotivo");
    m_cboDestino = lista("cboDestino");
    m_cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    m_cmdAceptar->setDefault(true);
    m_cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // Without this the button would become the default while it has the focus, and Enter would
    // cancel.
    m_cmdCancelar->setAutoDefault(false);

    auto* formulario = new QFormLayout;
    formulario->addRow(QStringLiteral("Fecha"), m_fecha);
    formulario->addRow(QStringLiteral("Motivo"), m_cboMotivo);
    formulario->addRow(QStringLiteral("Destino"), m_cboDestino);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(m_cmdAceptar);
    botones->addWidget(m_cmdCancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(titulo);
    todo->addLayout(formulario);
    todo->addLayout(botones);
    connect(m_cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(m_cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });

    m_fecha->setDate(Reloj::Hoy());
    AtraparErrores(QStringLiteral("Form_Load"), kModulo, [&] {
        CargarComboMotivo();
        CargarComboDestino();
    });
    resize(Twips::toPixels(3615), Twips::toPixels(2865));
    basFunciones::CentrarFormulario(this);
}

void frmSalidas::CargarComboMotivo()
{
    AtraparErrores(QStringLiteral("CargarComboMotivo"), kModulo, [&] {
        llenar(m_cboMotivo, QStringLiteral("SELECT IDMotivoSalida, NombreMotivo FROM ListaMotivosSalida ORDER BY NombreMotivo"));
    });
}

void frmSalidas::CargarComboDestino()
{
    AtraparErrores(QStringLiteral("CargarComboDestino"), kModulo, [&] {
        llenar(m_cboDestino, QStringLiteral("SELECT IDDestino, Descripcion FROM ListaDestino ORDER BY Descripcion"));
    });
}

// Catches the focus loss before the combo handles it, then passes the event on so that the combo
// still does its own work.
bool frmSalidas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        if (objeto == m_cboMotivo)
            cboMotivo_LostFocus();
        else if (objeto == m_cboDestino)
            cboDestino_LostFocus();
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmSalidas::cboMotivo_LostFocus() { alSalirDeLista(m_cboMotivo, QStringLiteral("cboMotivo_LostFocus")); }

void frmSalidas::cboDestino_LostFocus() { alSalirDeLista(m_cboDestino, QStringLiteral("cboDestino_LostFocus")); }

void frmSalidas::alSalirDeLista(QComboBox* lista, const QString& procedimiento)
{
    const QString texto = lista->currentText();
    if (texto.isEmpty())
        return;
    // This one flag picks the table, the question and the reload for the rest of the method.
    const bool motivo = lista == m_cboMotivo;
    // Each statement is its own step of the handler's trap: a retry runs
    // again only the statement that failed, never the question before it.
    QVariant existente;
    if (!AtraparErrores(procedimiento, kModulo, [&] {
            existente = conexion().scalar(
                motivo ? QStringLiteral("SELECT NombreMotivo FROM ListaMotivosSalida WHERE NombreMotivo = ? LIMIT 1")
                       : QStringLiteral("SELECT Descripcion FROM ListaDestino WHERE Descripcion = ? LIMIT 1"),
                {texto});
        }))
        return;
    // The stored spelling is looked up in the list, ignoring case, so the entry replaces the text
    // as typed. When the list does not hold it the text stays, and idElegido finds no id for it.
    if (!existente.isNull()) {
        const int i = lista->findText(existente.toString(), Qt::MatchFixedString);
        if (i >= 0)
            lista->setCurrentIndex(i);
        return;
    }
    if (Dialogos::MsgBox(motivo ? QStringLiteral("¿Desea agregar el nuevo motivo?")
                                : QStringLiteral("¿Desea agregar el nuevo destino?"),
                         Dialogos::vbYesNo | Dialogos::vbInformation, QStringLiteral("Nuevos Datos"))
        != Dialogos::vbYes) {
        // Clearing the index also empties the edit field, so the text is put back afterwards. With
        // index -1 the text counts as no choice.
        lista->setCurrentIndex(-1);
        lista->setEditText(texto);
        return;
    }
    // The text was looked for above: its row goes in as typed. Gone on past
    // a refused insert, the list is filled again with nothing chosen.
    qint64 nuevo = 0;
    if (!AtraparErrores(procedimiento, kModulo, [&] {
            nuevo = motivo ? CListaMotivosSalida::Crear(conexion(), texto) : qint64(CListaDestino::Crear(conexion(), texto));
        }).siguio())
        return;
    // The reload puts the new row in its alphabetical place; it is then chosen by its id, as its
    // position is not known.
    if (motivo)
        CargarComboMotivo();
    else
        CargarComboDestino();
    basFunciones::SeleccionarComboPorId(lista, nuevo);
}

void frmSalidas::cmdAceptar_Click()
{
    // A list left with typed text is settled first (Enter does not move the focus).
    if (QWidget* foco = focusWidget(); foco == m_cboMotivo || (foco && foco->parentWidget() == m_cboMotivo))
        cboMotivo_LostFocus();
    else if (foco == m_cboDestino || (foco && foco->parentWidget() == m_cboDestino))
        cboDestino_LostFocus();
    // Read after the settling above, which may have added a row and chosen it. A list without a
    // choice hands Registrar an invalid QVariant.
    const QVariant motivo = idElegido(m_cboMotivo);
    const QVariant destino = idElegido(m_cboDestino);
    const QList<qint64> animales = m_seleccion ? m_seleccion() : QList<qint64>();
    // A failed save goes to the central handler: retry saves again; any
    // other answer keeps the window open, nothing written (the selection's
    // exits are one transaction), and no success is told.
    const ResultadoPaso paso = AtraparErrores(QStringLiteral("cmdAceptar_Click"), kModulo, [&] {
        const SalidasMultiples::Resultado r =
            SalidasMultiples::Registrar(conexion(), animales, m_fecha->date(), motivo, destino);
        // Registrar also reports a failure in its result; throwing it here brings it to the same
        // handler as an exception.
        if (!r.error.isEmpty())
            throw db::Error(r.numero, r.error);
    });
    if (!paso)
        return;
    hide();
    accept();
}

void frmSalidas::cmdCancelar_Click() { reject(); }

// The delete is deferred because this runs inside an event of the dialog or of its button, which
// are still in use further up the call stack.
void frmSalidas::reject()
{
    QDialog::reject();
    deleteLater();
}
