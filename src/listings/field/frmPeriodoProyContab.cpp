#include "listings/field/frmPeriodoProyContab.h"

#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/ui/CajaFecha.h"
#include "listings/EstadoListado.h"
#include "listings/FiltrosCampo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace basListados;

frmPeriodoProyContab::frmPeriodoProyContab(EstadoListado& estado, QWidget* parent)
    : QDialog(parent), m_estado(estado)
{
    setObjectName(u"frmPeriodoProyContab"_s);
    setWindowTitle(u"Form1"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    auto* explica = new QLabel(u"Intervalo o fecha de proyección:"_s, this);
    explica->setObjectName(u"lblExplica"_s);
    auto* label1 = new QLabel(
        u"Todos los datos de un listado se calculan teniendo en cuenta  el  intervalo o fecha de proyección."_s, this);
    label1->setObjectName(u"Label1"_s);
    label1->setWordWrap(true);
    lblTercera = new QLabel(u"Fecha de proyección:"_s, this);
    lblTercera->setObjectName(u"lblTercera"_s);
    Fecha3 = new CajaFecha(FechaPropuestaContable(Reloj::Hoy()), this);
    Fecha3->setObjectName(u"Fecha3"_s);
    Fecha3->setCalendarPopup(true);
    lblTercera->setBuddy(Fecha3);
    chkFiltro = new QCheckBox(u"&Ver Filtro"_s, this);
    chkFiltro->setObjectName(u"chkFiltro"_s);
    chkIdentAlterna = new QCheckBox(u"Identif. Alterna"_s, this);
    chkIdentAlterna->setObjectName(u"chkIdentAlterna"_s);
    cmdAceptar = new QPushButton(u"&Aceptar"_s, this);
    cmdAceptar->setObjectName(u"cmdAceptar"_s);
    cmdAceptar->setDefault(true);
    cmdCancelar = new QPushButton(u"&Cancelar"_s, this);
    cmdCancelar->setObjectName(u"cmdCancelar"_s);
    cmdCancelar->setAutoDefault(false);

    auto* centro = new QGridLayout;
    centro->addWidget(lblTercera, 0, 0);
    centro->addWidget(Fecha3, 1, 0);
    centro->addWidget(chkFiltro, 0, 1);
    centro->addWidget(chkIdentAlterna, 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    botones->addStretch();
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(explica, 0, Qt::AlignHCenter);
    todo->addWidget(label1);
    todo->addLayout(centro);
    todo->addLayout(botones);
    setTabOrder(Fecha3, chkFiltro);
    setTabOrder(chkFiltro, chkIdentAlterna);
    setTabOrder(chkIdentAlterna, cmdAceptar);
    setTabOrder(cmdAceptar, cmdCancelar);
    Fecha3->setFocus();

    connect(cmdAceptar, &QPushButton::clicked, this, &frmPeriodoProyContab::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmPeriodoProyContab::cmdCancelar_Click);
}

void frmPeriodoProyContab::cmdAceptar_Click()
{
    if (!AceptarPeriodoContable(m_estado, Fecha3->date(), chkFiltro->isChecked(), chkIdentAlterna->isChecked())) {
        Dialogos::MsgBox(u"Ingrese fechas válidas para los\nlímites del intervalo de proyección"_s,
                         Dialogos::vbOKOnly | Dialogos::vbCritical, u"Fechas Inconsistentes"_s);
        return;  // the dialog stays open
    }
    m_aceptado = true;
    accept();
}

void frmPeriodoProyContab::cmdCancelar_Click() { reject(); }

void frmPeriodoProyContab::reject()
{
    // The close box is Cancelar too: the run never goes on with an old period.
    if (!m_aceptado)
        m_estado.bListadoCancelado = true;
    QDialog::reject();
}
