/*
 * Runs the modal user login and hands its result over as a shared login object. Instalar registers
 * Mostrar as basLoginInterno's callback; Mostrar builds the dialog on the stack, runs it and then
 * gives activation back to the calling window. Inside the dialog, cmdAceptar_Click passes both
 * fields to the login object and closes only when LoguearUsuario answers true.
 */
#include "core/ui/frmLoginInterno.h"

#include "core/CLoginInterno.h"
#include "core/DialogService.h"
#include "core/basLoginInterno.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesVentanas.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const kTitulo = "Ingreso de usuario";
const char* const kFaltaUsuario = "Debe ingresar el usuario.";
const char* const kNoAceptado = "Usuario o password incorrecto.";
}  // namespace

frmLoginInterno::frmLoginInterno(QWidget* parent)
    : QDialog(parent), m_login(std::make_shared<CLoginInterno>())
{
    setObjectName(QStringLiteral("frmLoginInterno"));
    setWindowTitle(QString::fromUtf8(kTitulo));
    setModal(true);

    txtUsuario = new QLineEdit(this);
    txtUsuario->setObjectName(QStringLiteral("txtUsuario"));
    txtUsuario->setText(m_login->UsuarioUltimo());
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    basFunciones::CajaDeClave(txtPassword);

    auto* botones = new QDialogButtonBox(this);
    cmdAceptar = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    cmdCancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // The box's accepted signal stays unconnected, so a click on Aceptar closes the dialog only
    // through cmdAceptar_Click, after a login that succeeded.
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Usuario:"), txtUsuario);
    campos->addRow(QStringLiteral("Password:"), txtPassword);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(campos);
    capa->addWidget(botones);

    // The last user is usually the one at the keyboard: straight to the password.
    if (txtUsuario->text().isEmpty())
        txtUsuario->setFocus();
    else
        txtPassword->setFocus();
}

frmLoginInterno::~frmLoginInterno() = default;

bool frmLoginInterno::cmdAceptar_Click()
{
    // Only the user name is trimmed; the password goes to the login object exactly as typed,
    // spaces included.
    const QString usuario = txtUsuario->text().trimmed();
    if (usuario.isEmpty()) {
        Dialogos::MsgBox(QString::fromUtf8(kFaltaUsuario), Dialogos::vbOKOnly | Dialogos::vbExclamation,
                         QString::fromUtf8(kTitulo));
        txtUsuario->setFocus();
        return false;
    }
    m_login->setUsuario(usuario);
    m_login->setPassword(txtPassword->text());
    if (!m_login->LoguearUsuario()) {
        Dialogos::MsgBox(QString::fromUtf8(kNoAceptado), Dialogos::vbOKOnly | Dialogos::vbCritical,
                         QString::fromUtf8(kTitulo));
        // The refused password stays in its box but selected, so the next keystroke replaces it.
        txtPassword->setFocus();
        txtPassword->selectAll();
        return false;
    }
    accept();
    return true;
}

std::shared_ptr<CLoginInterno> frmLoginInterno::Mostrar()
{
    // The calling window: the active top-level window and, inside the MDI
    // area, its current child (which loses activation to the modal window).
    QPointer<QWidget> activa = QApplication::activeWindow();
    QMdiArea* area = WindowManager::instancia().mdiArea();
    // Guarded pointers, because either window may be destroyed while the modal loop runs; both are
    // tested again before they are used.
    QPointer<QMdiSubWindow> hija = area ? area->currentSubWindow() : nullptr;

    frmLoginInterno ventana(activa);
    const bool aceptada = ventana.exec() == QDialog::Accepted;
    // The shared pointer is copied out here, so the login object outlives the dialog, which is
    // destroyed when this function returns.
    std::shared_ptr<CLoginInterno> login = aceptada ? ventana.Login() : nullptr;

    if (activa) {
        activa->activateWindow();
        activa->raise();
    }
    // With no MDI area, or no current child before the dialog opened, only the top-level window is
    // restored.
    if (area && hija)
        area->setActiveSubWindow(hija);
    return login;
}

void frmLoginInterno::Instalar()
{
    basLoginInterno::setMostrarVentanaLogin(&frmLoginInterno::Mostrar);
}
