/*
 * Asks for a ledger account and an exit reason and hands them on by signal. Form_Load fills both
 * combos and leaves them unselected; "Aceptar" passes through Validar, and only a valid pair is
 * announced before the dialog closes. Nothing is stored here: the receiver of the signals decides
 * what to do with the ids.
 */
#include "entry/frmKardexDatos.h"

#include "core/DialogService.h"
#include "core/grid/Twips.h"
#include "core/ui/TeclasDialogo.h"
#include "core/ui/basFuncionesCombos.h"
#include "core/ui/basFuncionesVentanas.h"
#include "entry/ReglasKardexDialogos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Id of the chosen row, or 0 when nothing is chosen; ValidarDatosKardex receives that 0 as it is.
long elegido(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? 0 : long(combo->currentData().toLongLong());
}

}  // namespace

frmKardexDatos::frmKardexDatos(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmKardexDatos"));
    setWindowTitle(QStringLiteral("Datos cuenta kárdex"));
    setModal(true);
    auto* titulo = new QLabel(QStringLiteral("Ingrese los datos de registro para kárdex"), this);
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    titulo->setAlignment(Qt::AlignCenter);
    cboMotivoSalida = new QComboBox(this);
    cboMotivoSalida->setObjectName(QStringLiteral("cboMotivoSalida"));
    cboCuentaKardex = new QComboBox(this);
    cboCuentaKardex->setObjectName(QStringLiteral("cboCuentaKardex"));
    cmbAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cmbAceptar->setObjectName(QStringLiteral("cmbAceptar"));
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    auto* l = new QGridLayout(this);
    l->addWidget(titulo, 0, 0, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("Motivo salida"), this), 1, 0);
    l->addWidget(cboMotivoSalida, 1, 1);
    l->addWidget(new QLabel(QStringLiteral("Cuenta kárdex"), this), 2, 0);
    l->addWidget(cboCuentaKardex, 2, 1);
    l->addWidget(cmbAceptar, 3, 0);
    l->addWidget(cmdCancelar, 3, 1);
    // A fixed border without minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips::toPixels(4590), Twips::toPixels(2055));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one
    // without focus. keyPressEvent relies on this being off.
    for (QPushButton* b : {cmbAceptar, cmdCancelar})
        b->setAutoDefault(false);
    connect(cmbAceptar, &QPushButton::clicked, this, &frmKardexDatos::cmbAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmKardexDatos::cmdCancelar_Click);
    Form_Load();
}

void frmKardexDatos::Form_Load()
{
    basFunciones::CentrarFormulario(this);
    basFunciones::CargarComboGralTipoConexion(cboCuentaKardex, QStringLiteral("ListaCuentasKardex"),
                                              QStringLiteral("Descripcion"), QStringLiteral("IDListaCuentasKardex"),
                                              QStringLiteral("Descripcion"), false, QStringLiteral("1"), 0);
    basFunciones::CargarComboGralTipoConexion(cboMotivoSalida, QStringLiteral("ListaMotivosSalidaKardex"),
                                              QStringLiteral("Descripcion"), QStringLiteral("IDListaMotivosSalidaKardex"),
                                              QStringLiteral("Descripcion"), false, QStringLiteral("1"), 0);
    // Done after loading, since a combo being filled can select its first row by itself. With -1
    // in both, the user has to make each choice.
    cboCuentaKardex->setCurrentIndex(-1);
    cboMotivoSalida->setCurrentIndex(-1);
}

// An empty text from the rules means the data is valid; any other text is shown and keeps the
// dialog open.
bool frmKardexDatos::Validar()
{
    const QString t = ReglasKardexDialogos::ValidarDatosKardex(elegido(cboMotivoSalida), elegido(cboCuentaKardex));
    if (t.isEmpty())
        return true;
    Dialogos::MsgBox(t, Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Errores en datos"));
    return false;
}

void frmKardexDatos::cmbAceptar_Click()
{
    if (!Validar())
        return;
    // Account first, reason second, the reverse of the order in Validar. Both are long, so a swap
    // would compile unnoticed. The signal goes out before accept(), so directly connected
    // receivers have the ids before the dialog closes.
    emit DatosKardexAceptados(elegido(cboCuentaKardex), elegido(cboMotivoSalida));
    accept();
}

void frmKardexDatos::cmdCancelar_Click()
{
    emit DatosKardexCancelados();
    reject();
}

// TeclasDialogo sees the key first; what it does not handle goes on to QDialog.
void frmKardexDatos::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}
