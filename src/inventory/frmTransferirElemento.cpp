/*
 * Builds a dialog that collects a date, an item, a quantity and a kardex account, and hands them
 * to CKardexSalida::TransferirElemento together with a file path the user picks. Control runs from
 * the Transferir click through ValidarTransferencia, whose non-empty text stops the run with the
 * window still open, then the file choice, then the transfer, whose answer is shown before the
 * dialog is accepted. The widgets are read again after validation, so both steps must read the
 * same fields in the same way.
 */
#include "inventory/frmTransferirElemento.h"

#include "core/LectorNumero.h"

#include "inventory/CKardexSalida.h"
#include "inventory/CListasKardex.h"

#include "core/CLoginInterno.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basLoginInterno.h"
#include "core/ui/SelectorFecha.h"
#include "core/ui/TeclasDialogo.h"
#include "core/ui/basFuncionesCombos.h"
#include "core/ui/basFuncionesDialogos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// The connection is kept by reference, so it must outlive the dialog. The widgets take the dialog
// as parent and are deleted with it.
frmTransferirElemento::frmTransferirElemento(db::Connection& c, QWidget* parent)
    : QDialog(parent), m_c(c), m_login(std::make_shared<CLoginInterno>())
{
    setObjectName(QStringLiteral("frmTransferirElemento"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Transferir elementos"));
    dpFecha = new SelectorFecha(this);
    dpFecha->setObjectName(QStringLiteral("dpFecha"));
    cboElemento = new QComboBox(this);
    cboElemento->setObjectName(QStringLiteral("cboElemento"));
    // An untouched quantity stays at 0, which validation refuses, so the user has to enter one.
    txtCantidad = new QLineEdit(QStringLiteral("0"), this);
    txtCantidad->setObjectName(QStringLiteral("txtCantidad"));
    cboCuentaKardex = new QComboBox(this);
    cboCuentaKardex->setObjectName(QStringLiteral("cboCuentaKardex"));
    cmdTransferir = new QPushButton(QStringLiteral("Transferir"), this);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // No button answers Enter: the transfer runs only on a press of Transferir.
    cmdTransferir->setAutoDefault(false);
    cmdCancelar->setAutoDefault(false);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Fecha"), dpFecha);
    campos->addRow(QStringLiteral("Elemento"), cboElemento);
    campos->addRow(QStringLiteral("Cantidad"), txtCantidad);
    campos->addRow(QStringLiteral("Cuenta kardex"), cboCuentaKardex);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdTransferir);
    botones->addWidget(cmdCancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(campos);
    todo->addLayout(botones);
    connect(cmdTransferir, &QPushButton::clicked, this, &frmTransferirElemento::cmdTransferir_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Filled once: a kardex login shown by the checks keeps what was chosen.
    dpFecha->setValue(Reloj::Hoy());
    basFunciones::CargarComboGralDBFinca(cboElemento, QStringLiteral("ListaElementos"), QStringLiteral("Descripcion"),
                                         QStringLiteral("IDElemento"), QStringLiteral("Descripcion"), true,
                                         QStringLiteral("1"));
    basFunciones::CargarComboGralDBFinca(cboCuentaKardex, QStringLiteral("ListaCuentasKardex"),
                                         QStringLiteral("Descripcion"), QStringLiteral("IDListaCuentasKardex"),
                                         QStringLiteral("Descripcion"), true, QStringLiteral("1"));
    // A fixed border: the user cannot resize it.
    setFixedSize(minimumSizeHint().expandedTo(sizeHint()));
}

frmTransferirElemento::~frmTransferirElemento() = default;

// Gathers the problems instead of stopping at the first, so one press reports them together.
QString frmTransferirElemento::ValidarTransferencia()
{
    QString r;
    const QDate dia = dpFecha->Value().toDate();
    if (dia > Reloj::Hoy())
        r += QStringLiteral("La fecha de transferencia no puede ser superior a la fecha actual") + kCrLf;
    // An index of -1 means nothing is selected. The stock is asked for in the other branch alone,
    // where currentData holds an item.
    if (cboElemento->currentIndex() < 0) {
        r += QStringLiteral("Debe seleccionar un elemento a transferir") + kCrLf;
    } else {
        CElementoKardex item(m_c);
        // Zero or less on the chosen day adds a problem; the same day was compared with today
        // above.
        if (!(item.ObtenerExistenciaElemento(cboElemento->currentData().toLongLong(), dia) > 0))
            r += QStringLiteral("No hay existencias para el elemento ") + cboElemento->currentText() + kCrLf;
    }
    // The result is tested as a condition first; valor is looked at once the text has been read as
    // a number.
    const LectorNumero::Lectura cantidad = LectorNumero::Leer(txtCantidad->text());
    if (!cantidad)
        r += QStringLiteral("Debe ingresar una cantidad válida.") + kCrLf;
    else if (!(cantidad.valor > 0))
        r += QStringLiteral("La cantidad debe ser mayor a cero") + kCrLf;
    if (!basLoginInterno::ValidarLoginInterno(m_login))
        r += QStringLiteral("No está autorizado para registrar salidas de kárdex.") + kCrLf;
    return r;
}

void frmTransferirElemento::cmdTransferir_Click()
{
    const QString problemas = ValidarTransferencia();
    if (!problemas.isEmpty()) {
        Dialogos::MsgBox(problemas, Dialogos::vbOKOnly | Dialogos::vbCritical);
        return;
    }
    const QString ruta = basFunciones::SeleccionarArchivoConFiltro(
        QStringLiteral("Archivo de Finca Veskarol"), QStringLiteral("fin"), QStringLiteral("Transferencia de elementos"),
        QString(), QString());
    // An empty path ends the click with the dialog still open and its fields kept.
    if (ruta.isEmpty())
        return;
    // An account of 0 stands for no account selected.
    const qint64 cuenta = cboCuentaKardex->currentIndex() < 0 ? 0 : cboCuentaKardex->currentData().toLongLong();
    CKardexSalida salida(m_c);
    const QString respuesta = salida.TransferirElemento(
        cboElemento->currentData().toLongLong(), dpFecha->Value().toDate(),
        LectorNumero::Leer(txtCantidad->text()).valor, ruta, cuenta,
        m_login ? m_login->Usuario() : QString());
    // An empty answer means success; other text is shown as it came.
    Dialogos::MsgBox(respuesta.isEmpty() ? QStringLiteral("Transferencia exitosa") : respuesta, Dialogos::vbOKOnly);
    // The dialog ends as accepted whatever the answer was, so that result tells a caller that a
    // run took place, not that it succeeded.
    accept();
}

void frmTransferirElemento::keyPressEvent(QKeyEvent* e)
{
    // A key for which SinCancelar returns true goes no further; the rest get QDialog's normal
    // handling.
    if (!TeclasDialogo::SinCancelar(e))
        QDialog::keyPressEvent(e);
}
