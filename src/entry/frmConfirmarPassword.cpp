/*
 * Asks twice for the password of the user given through setUsuario and passes it to the rules in
 * ReglasKardexDialogos. Aceptar first validates both entries and then assigns the password, and it
 * closes the dialog only when the assignment succeeds. The user has to be set before Aceptar is
 * pressed, because the assignment is made for whatever m_usuario holds.
 */
#include "entry/frmConfirmarPassword.h"

#include "core/DialogService.h"
#include "core/grid/Twips.h"
#include "core/ui/TeclasDialogo.h"
#include "core/ui/basFuncionesVentanas.h"
#include "entry/ReglasKardexDialogos.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmConfirmarPassword::frmConfirmarPassword(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConfirmarPassword"));
    setWindowTitle(QStringLiteral("Confirmar contraseña"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto* titulo = new QLabel(QStringLiteral("Contraseñas de usuario"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    titulo->setAlignment(Qt::AlignCenter);
    lblUsuario = new QLabel(this);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    QFont negrita = lblUsuario->font();
    negrita.setBold(true);
    lblUsuario->setFont(negrita);
    txtContrasena = new QLineEdit(this);
    txtContrasena->setObjectName(QStringLiteral("txtContrasena"));
    basFunciones::CajaDeClave(txtContrasena);
    txtContrasenaConfirmar = new QLineEdit(this);
    txtContrasenaConfirmar->setObjectName(QStringLiteral("txtContrasenaConfirmar"));
    basFunciones::CajaDeClave(txtContrasenaConfirmar);
    cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCacelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCacelar->setObjectName(QStringLiteral("cmdCacelar"));
    // QDialog turns its push buttons into auto-default ones, so without this Enter in a password
    // box would click a button.
    for (QPushButton* b : {cmdAceptar, cmdCacelar})
        b->setAutoDefault(false);

    auto* l = new QGridLayout(this);
    l->addWidget(titulo, 0, 0, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("Usuario"), this), 1, 0);
    l->addWidget(lblUsuario, 1, 1);
    l->addWidget(new QLabel(QStringLiteral("Ingrese la contraseña"), this), 2, 0);
    l->addWidget(txtContrasena, 2, 1);
    l->addWidget(new QLabel(QStringLiteral("Confirmar la contraseña"), this), 3, 0);
    l->addWidget(txtContrasenaConfirmar, 3, 1);
    l->addWidget(cmdAceptar, 4, 0);
    l->addWidget(cmdCacelar, 4, 1);
    resize(Twips::toPixels(4560), Twips::toPixels(2400));
    // The fixed size is the larger of the designed 4560 x 2400 twips and what the layout needs, so
    // a bigger font does not cut the texts.
    setFixedSize(sizeHint().expandedTo(size()));

    connect(cmdAceptar, &QPushButton::clicked, this, &frmConfirmarPassword::cmdAceptar_Click);
    connect(cmdCacelar, &QPushButton::clicked, this, &QDialog::reject);
    basFunciones::CentrarFormulario(this);
}

void frmConfirmarPassword::keyPressEvent(QKeyEvent* e)
{
    // BotonesSencillos sees the key first. Only a key it does not take reaches QDialog, whose own
    // handling would reject the dialog on Esc.
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}

void frmConfirmarPassword::setUsuario(const QString& usuario)
{
    m_usuario = usuario;
    lblUsuario->setText(usuario);
}

void frmConfirmarPassword::cmdAceptar_Click()
{
    using namespace ReglasKardexDialogos;
    // An empty result means both entries passed. Otherwise the result is itself the message to
    // show, and nothing is assigned.
    const QString errores = ValidarContrasena(txtContrasena->text(), txtContrasenaConfirmar->text());
    if (!errores.isEmpty()) {
        Dialogos::MsgBox(errores);
        return;
    }
    // The two outcomes other than Asignada only show a message: the dialog stays open with the
    // typed text still in its boxes, so the user can try again or cancel.
    switch (AsignarPassword(m_usuario, txtContrasena->text())) {
    case Asignacion::Asignada:
        Dialogos::MsgBox(QStringLiteral("Contraseña asignada satisfactoriamente para el usuario ") + m_usuario);
        accept();
        break;
    case Asignacion::SinUsuario:
        Dialogos::MsgBox(QStringLiteral("Debe guardar el usuario antes de definir su contraseña."),
                         Dialogos::vbOKOnly | Dialogos::vbInformation);
        break;
    case Asignacion::Fallo:
        Dialogos::MsgBox(QStringLiteral("Error asignando la contraseña."), Dialogos::vbOKOnly | Dialogos::vbCritical);
        break;
    }
}
