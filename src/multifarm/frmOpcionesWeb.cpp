#include "multifarm/frmOpcionesWeb.h"

#include "core/grid/Twips.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

frmOpcionesWeb::frmOpcionesWeb(QWidget* principal) : QDialog(principal)
{
    setObjectName(u"frmOpcionesWeb"_s);
    setWindowTitle(u"Opciones"_s);
    setModal(true);
    Label1 = new QLabel(u"Seleccione la Opción de su preferencia"_s, this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setAlignment(Qt::AlignCenter);
    QFont negrita = Label1->font();
    negrita.setBold(true);
    Label1->setFont(negrita);
    radSumatoria = new QRadioButton(u"Ver &Sumatoria"_s, this);
    radSumatoria->setObjectName(u"radSumatoria"_s);
    radMediana = new QRadioButton(u"Ver &Medianas"_s, this);
    radMediana->setObjectName(u"radMediana"_s);
    auto* grupo = new QButtonGroup(this);
    grupo->addButton(radSumatoria);
    grupo->addButton(radMediana);
    radSumatoria->setChecked(true);
    cmdAceptar = new QPushButton(u"&Aceptar"_s, this);
    cmdAceptar->setObjectName(u"cmdAceptar"_s);
    cmdAceptar->setDefault(true);
    cmdCancelar = new QPushButton(u"&Cancelar"_s, this);
    cmdCancelar->setObjectName(u"cmdCancelar"_s);

    // The designed places, in twips.
    Twips::place(Label1, 0, 120, 3135, 495);
    Twips::place(radSumatoria, 960, 840, 1455, 375);
    Twips::place(radMediana, 960, 1320, 1455, 375);
    Twips::place(cmdAceptar, 240, 1920, 1095, 375);
    Twips::place(cmdCancelar, 1800, 1920, 1095, 375);
    setTabOrder(radSumatoria, radMediana);
    setTabOrder(radMediana, cmdAceptar);
    setTabOrder(cmdAceptar, cmdCancelar);

    connect(radMediana, &QRadioButton::toggled, this, [this](bool on) { bolIndicador = on; });
    connect(cmdAceptar, &QPushButton::clicked, this, [this] {
        bolFlag = true;
        accept();
    });
    // Esc and the frame close as reject(): nothing accepted.
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, [this] { bolFlag = false; });
    setFixedSize(Twips::toPixels(3135), Twips::toPixels(2415));
}

void frmOpcionesWeb::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    radSumatoria->setFocus();
    // The middle of the main window's outer size, counted from the screen's
    // corner: the main window's own place is not added.
    if (QWidget* p = parentWidget()) {
        const QSize principal = p->window()->frameGeometry().size();
        const QSize propio = frameGeometry().size();
        move((principal.width() - propio.width()) / 2, (principal.height() - propio.height()) / 2);
    }
}

bool frmOpcionesWeb::Elegir(QWidget* principal, bool* medianas)
{
    frmOpcionesWeb d(principal);
    d.exec();
    if (medianas)
        *medianas = d.bolIndicador;
    return d.bolFlag;
}
