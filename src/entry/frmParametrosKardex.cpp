/*
 * Edits three yes/no settings, one per ledger, as pairs of radio buttons. The helper `grupo`
 * builds each pair and fills the matching member array; Form_Load checks the button for each
 * stored value, and cmdAceptar_Click turns the buttons back into one OpcionesKardex to save. Index
 * 0 means yes throughout, so the order of the texts, the reads and the writes must stay the same.
 */
#include "entry/frmParametrosKardex.h"

#include "core/grid/Twips.h"
#include "core/ui/TeclasDialogo.h"
#include "core/ui/basFuncionesVentanas.h"
#include "entry/ReglasKardexDialogos.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Takes the array by reference, so the buttons land in the dialog's member and another array size
// does not compile. With the name "optKardex" they are called "optKardex_0" and "optKardex_1".
QGroupBox* grupo(QWidget* padre, const QString& titulo, const QString& nombre, QRadioButton* (&opciones)[2])
{
    auto* g = new QGroupBox(titulo, padre);
    auto* l = new QHBoxLayout(g);
    auto* botones = new QButtonGroup(g);
    const QString textos[2] = {QStringLiteral("SI"), QStringLiteral("NO")};
    for (int i = 0; i < 2; ++i) {
        opciones[i] = new QRadioButton(textos[i], g);
        opciones[i]->setObjectName(QStringLiteral("%1_%2").arg(nombre).arg(i));
        botones->addButton(opciones[i], i);
        l->addWidget(opciones[i]);
    }
    return g;
}

}  // namespace

frmParametrosKardex::frmParametrosKardex(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmParametrosKardex"));
    setWindowTitle(QStringLiteral("Parámetros kárdex"));
    setModal(true);
    auto* l = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Parámetros kárdex"), this);
    titulo->setAlignment(Qt::AlignCenter);
    l->addWidget(titulo);
    l->addWidget(grupo(this, QStringLiteral("Llevar kárdex de salud"), QStringLiteral("optKardex"), optKardex));
    l->addWidget(grupo(this, QStringLiteral("Llevar kárdex de semen"), QStringLiteral("optSemenKardex"), optSemenKardex));
    l->addWidget(
        grupo(this, QStringLiteral("Llevar kárdex de embriones"), QStringLiteral("optEmbrionKardex"), optEmbrionKardex));
    auto* botones = new QHBoxLayout;
    cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    l->addLayout(botones);
    // Turned off so that Enter does not press a button without focus, which QDialog would
    // otherwise do.
    for (QPushButton* b : {cmdAceptar, cmdCancelar})
        b->setAutoDefault(false);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmParametrosKardex::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

void frmParametrosKardex::Form_Load()
{
    basFunciones::CentrarFormulario(this);
    const auto o = ReglasKardexDialogos::LeerOpciones();
    // A stored true picks index 0, "SI"; false picks 1, "NO". Checking one unchecks the other
    // through the exclusive QButtonGroup.
    optKardex[o.salud ? 0 : 1]->setChecked(true);
    optSemenKardex[o.semen ? 0 : 1]->setChecked(true);
    optEmbrionKardex[o.embriones ? 0 : 1]->setChecked(true);
}

void frmParametrosKardex::cmdAceptar_Click()
{
    ReglasKardexDialogos::OpcionesKardex o;
    // Reading "SI" is enough: Form_Load left one button of each pair checked, so an unchecked "SI"
    // means "NO".
    o.salud = optKardex[0]->isChecked();
    o.semen = optSemenKardex[0]->isChecked();
    o.embriones = optEmbrionKardex[0]->isChecked();
    // A setting that could not be saved has been told by the handler.
    ReglasKardexDialogos::GuardarOpciones(o);
    // Closes even when saving failed.
    accept();
}

void frmParametrosKardex::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}
