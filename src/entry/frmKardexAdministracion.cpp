/*
 * Shows one check box that decides whether ledger movements ask for a user. The constructor builds
 * the window and calls Form_Load, which reads the stored value through ReglasKardexDialogos;
 * "Aceptar" writes it back and closes, while "Cancelar" closes without writing.
 */
#include "entry/frmKardexAdministracion.h"

#include "core/grid/Twips.h"
#include "entry/ReglasKardexDialogos.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmKardexAdministracion::frmKardexAdministracion(QWidget* parent) : QWidget(parent)
{
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Adminstración de parámetros de kádex"));
    auto* l = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Administración de kárdex"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    titulo->setAlignment(Qt::AlignCenter);
    l->addWidget(titulo);
    chkSolicitarUsuario = new QCheckBox(QStringLiteral("Solicitar usuario para los movimientos de kárdex"), this);
    chkSolicitarUsuario->setObjectName(QStringLiteral("chkSolicitarUsuario"));
    l->addWidget(chkSolicitarUsuario);
    auto* botones = new QHBoxLayout;
    cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    l->addLayout(botones);
    // The starting size, of which the next step keeps the larger width and height separately. At
    // 96 dpi, 15 twips to the pixel, this is 304 x 133; a layout that needs 320 x 120 ends up at
    // 320 x 133.
    resize(Twips::toPixels(4560), Twips::toPixels(1995));
    // A fixed border: the user cannot resize it; our font may need more room.
    setFixedSize(minimumSizeHint().expandedTo(size()));
    connect(cmdAceptar, &QPushButton::clicked, this, &frmKardexAdministracion::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
    Form_Load();
}

void frmKardexAdministracion::Form_Load()
{
    chkSolicitarUsuario->setChecked(ReglasKardexDialogos::SolicitaUsuario());
}

void frmKardexAdministracion::cmdAceptar_Click()
{
    // A setting that could not be saved has been told by the handler.
    ReglasKardexDialogos::GuardarSolicitaUsuario(chkSolicitarUsuario->isChecked());
    // Closes whether or not the setting was saved.
    close();
}
