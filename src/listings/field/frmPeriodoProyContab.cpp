#include "listings/field/frmPeriodoProyContab.h"

#include "core/Reloj.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/basFuncionesVentanas.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/FiltrosCampo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace basListados::campo {

frmPeriodoProyContab::frmPeriodoProyContab(EstadoListado& estado, QWidget* parent)
    : DialogoPeriodo(u"frmPeriodoProyContab"_s, u"Form1"_s, parent, u"&Aceptar"_s, u"&Cancelar"_s,
                     Qt::WindowCloseButtonHint),
      m_estado(estado)
{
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
    chkIdentAlterna = new QCheckBox(u"Identif. Alterna"_s, this);
    chkIdentAlterna->setObjectName(u"chkIdentAlterna"_s);

    auto* centro = new QGridLayout;
    centro->addWidget(lblTercera, 0, 0);
    centro->addWidget(Fecha3, 1, 0);
    centro->addWidget(chkFiltro, 0, 1);
    centro->addWidget(chkIdentAlterna, 1, 1);
    QHBoxLayout* botones = filaBotones(true);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(explica, 0, Qt::AlignHCenter);
    todo->addWidget(label1);
    todo->addLayout(centro);
    todo->addLayout(botones);
    botonesAlFinal();
    // Its designed inner area, grown where this font needs more.
    setFixedSize(sizeHint().expandedTo(
        QSize(basFunciones::twipsAPixeles(8025), basFunciones::twipsAPixeles(3120))));
    setTabOrder(Fecha3, chkFiltro);
    setTabOrder(chkFiltro, chkIdentAlterna);
    setTabOrder(chkIdentAlterna, cmdAceptar);
    setTabOrder(cmdAceptar, cmdCancelar);
    Fecha3->setFocus();
}

void frmPeriodoProyContab::cmdAceptar_Click()
{
    // Only a date that cannot be read gets this box (an emptied box too:
    // Aceptar reached by its key leaves the cursor there, and the box would
    // hand back the date it held before); a date typed and not yet taken is
    // read first. A failed save has been reported by the central handler.
    // Either way the dialog stays open.
    if (Fecha3->text().trimmed().isEmpty() || !Fecha3->date().isValid()) {
        DialogoPeriodo::FechasInconsistentes();
        return;
    }
    if (!Fecha3->Comprobar())
        return;
    if (!AceptarPeriodoContable(m_estado, Fecha3->date(), chkFiltro->isChecked(), chkIdentAlterna->isChecked()))
        return;
    aceptar();
}

void frmPeriodoProyContab::alCancelar() { m_estado.bListadoCancelado = true; }

}  // namespace basListados::campo
