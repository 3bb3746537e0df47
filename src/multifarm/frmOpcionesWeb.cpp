#include "multifarm/frmOpcionesWeb.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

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

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(Label1);
    auto* opciones = new QVBoxLayout;
    opciones->setContentsMargins(50, 8, 20, 8);
    opciones->addWidget(radSumatoria);
    opciones->addWidget(radMediana);
    capa->addLayout(opciones);
    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdAceptar);
    botones->addStretch();
    botones->addWidget(cmdCancelar);
    capa->addLayout(botones);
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
    setFixedSize(sizeHint().expandedTo(QSize(220, 160)));
}

void frmOpcionesWeb::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    radSumatoria->setFocus();
    // Centred on the main window.
    if (QWidget* p = parentWidget()) {
        const QRect r = p->window()->frameGeometry();
        move(r.center() - rect().center());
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
