/*
 * Builds the password form and hands the typed texts to the derived window's aceptar(), whose
 * answer decides between closing and moving the focus. The Cancelar button and reject() both go
 * through cmdCancelar_Click, so cancelar() runs before the dialog closes either way.
 */
#include "core/ui/DialogoClave.h"
#include "core/ui/basFuncionesVentanas.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DialogoClave::DialogoClave(bool conConfirmacion, const QString& titulo, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(titulo);
    setModal(true);

    auto* campos = new QFormLayout;
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    basFunciones::CajaDeClave(txtPassword);
    campos->addRow(QStringLiteral("Password:"), txtPassword);
    if (conConfirmacion) {
        txtConfirmacionPassword = new QLineEdit(this);
        txtConfirmacionPassword->setObjectName(QStringLiteral("txtConfirmacionPassword"));
        basFunciones::CajaDeClave(txtConfirmacionPassword);
        campos->addRow(QStringLiteral("Confirmación:"), txtConfirmacionPassword);
    }

    auto* botones = new QDialogButtonBox(this);
    cmdAceptar = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    cmdCancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });

    auto* capa = new QVBoxLayout(this);
    capa->addLayout(campos);
    capa->addWidget(botones);
    txtPassword->setFocus();
}

bool DialogoClave::cmdAceptar_Click()
{
    // A window built without the confirmation box passes an empty confirmation to the logic.
    const QString confirmacion = txtConfirmacionPassword ? txtConfirmacionPassword->text() : QString();
    switch (aceptar(txtPassword->text(), confirmacion)) {
    case ClavesSeccion::Foco::Ninguno:
        accept();
        return true;
    case ClavesSeccion::Foco::Confirmacion:
        // With no confirmation box to focus, this answer falls through to the password box, so the
        // focus lands on a field that exists. Selecting the whole text lets the next typing
        // replace the refused entry.
        if (txtConfirmacionPassword) {
            txtConfirmacionPassword->setFocus();
            txtConfirmacionPassword->selectAll();
            return false;
        }
        [[fallthrough]];
    case ClavesSeccion::Foco::Password:
        txtPassword->setFocus();
        txtPassword->selectAll();
        return false;
    }
    return false;
}

void DialogoClave::cmdCancelar_Click()
{
    cancelar();
    // The qualified call matters: a plain reject() would reach the override below, which calls
    // this method again without end.
    QDialog::reject();
}

void DialogoClave::reject()
{
    cmdCancelar_Click();
}
