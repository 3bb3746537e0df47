/*
 * Asks for the dates a listing runs over and writes the answers into the EstadoListado passed in,
 * which must outlive the dialog. The listing code gives a mode, and the mode hides the boxes that
 * do not apply. From then on the hiding itself is the state: intervaloVisible() reads it, and
 * Aceptar checks either the interval or the single projection date accordingly. Cancelling only
 * raises a flag in the same shared state.
 */
#include "listings/frmPeriodoProyeccion.h"

#include "core/ControlErrores.h"
#include "core/Reloj.h"
#include "core/ui/CajaFecha.h"
#include "listings/pipeline/EstadoListado.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace basListados {

namespace {

CajaFecha* selectorFecha(QWidget* padre, const QString& nombre, const QDate& fecha)
{
    auto* f = new CajaFecha(fecha, padre);
    f->setObjectName(nombre);
    f->setCalendarPopup(true);
    return f;
}

}  // namespace

frmPeriodoProyeccion::frmPeriodoProyeccion(EstadoListado& estado, QWidget* parent)
    : DialogoPeriodo(u"frmPeriodoProyeccion"_s, u"Período de proyección"_s, parent),
      m_estado(estado),
      m_modo(ModoDePeriodo(estado.iCodigoListado))
{
    // Defaults are worked out for all three boxes, even those the mode then hides, because Aceptar
    // passes the three dates to GuardarPeriodo() whichever are on screen.
    const FechasPeriodo f = FechasPorDefecto(estado.iCodigoListado, Reloj::Hoy());
    auto* explica = new QLabel(u"Intervalo o fecha de proyección:"_s, this);
    explica->setObjectName(u"lblExplica"_s);
    auto* label1 = new QLabel(
        u"Todos los datos de un listado se evaluan y consideran para el intervalo o fecha de proyección."_s, this);
    label1->setObjectName(u"Label1"_s);
    label1->setWordWrap(true);
    lblPrimera = new QLabel(u"Inicio del intervalo:"_s, this);
    lblPrimera->setObjectName(u"lblPrimera"_s);
    Fecha1 = selectorFecha(this, u"Fecha1"_s, f.inicio);
    lblSegunda = new QLabel(u"Fín del intervalo:"_s, this);
    lblSegunda->setObjectName(u"lblSegunda"_s);
    Fecha2 = selectorFecha(this, u"Fecha2"_s, f.fin);
    lblTercera = new QLabel(u"Fecha de proyección:"_s, this);
    lblTercera->setObjectName(u"lblTercera"_s);
    Fecha3 = selectorFecha(this, u"Fecha3"_s, f.proyeccion);
    lblPrimera->setBuddy(Fecha1);
    lblSegunda->setBuddy(Fecha2);
    lblTercera->setBuddy(Fecha3);
    cmdIntervalo = new QPushButton(u"Definir Intervalo..."_s, this);
    cmdIntervalo->setObjectName(u"cmdIntervalo"_s);
    chkExcel = new QCheckBox(u"Excel"_s, this);
    chkExcel->setObjectName(u"chkExcel"_s);
    // A hidden box is still read on Aceptar; it starts unticked, so bUsarExcel then comes out
    // false unless code ticks it.
    chkExcel->setVisible(estado.bOfrecerExcel);

    auto* fechas = new QGridLayout;
    fechas->addWidget(lblPrimera, 0, 0);
    fechas->addWidget(Fecha1, 0, 1);
    fechas->addWidget(lblSegunda, 1, 0);
    fechas->addWidget(Fecha2, 1, 1);
    fechas->addWidget(lblTercera, 2, 0);
    fechas->addWidget(Fecha3, 2, 1);
    fechas->addWidget(cmdIntervalo, 3, 1);
    auto* casillas = new QHBoxLayout;
    casillas->addWidget(chkFiltro);
    casillas->addWidget(chkExcel);
    casillas->addStretch();
    QHBoxLayout* botones = filaBotones();
    auto* l = new QVBoxLayout(this);
    l->addWidget(explica);
    l->addWidget(label1);
    l->addLayout(fechas);
    l->addLayout(casillas);
    l->addLayout(botones);

    // Hiding comes before the size is fixed, since a layout leaves hidden widgets out of its size
    // hint. Completo hides nothing.
    switch (m_modo) {
    case ModoPeriodo::Proyeccion:
        for (QWidget* w : {static_cast<QWidget*>(lblPrimera), static_cast<QWidget*>(Fecha1),
                           static_cast<QWidget*>(lblSegunda), static_cast<QWidget*>(Fecha2),
                           static_cast<QWidget*>(cmdIntervalo)})
            w->setVisible(false);
        // Only this mode writes the flag; in the other two bListadoAnova keeps the value it came
        // with.
        m_estado.bListadoAnova = estado.iCodigoListado == 69;
        break;
    case ModoPeriodo::Intervalo:
        for (QWidget* w : {static_cast<QWidget*>(cmdIntervalo), static_cast<QWidget*>(lblTercera),
                           static_cast<QWidget*>(Fecha3)})
            w->setVisible(false);
        break;
    case ModoPeriodo::Completo:
        break;
    }
    botonesAlFinal();
    connect(cmdIntervalo, &QPushButton::clicked, this, &frmPeriodoProyeccion::cmdIntervalo_Click);
    setFixedSize(sizeHint());
}

// isHidden() tells whether a box was hidden explicitly, so the answer holds even before the dialog
// is on screen, when isVisible() is false for every child.
bool frmPeriodoProyeccion::intervaloVisible() const
{
    return !Fecha1->isHidden() && !Fecha2->isHidden();
}

void frmPeriodoProyeccion::cmdIntervalo_Click()
{
    // With both ends shown, intervaloVisible() is true and Aceptar checks them instead of Fecha3.
    // The fixed size has to be set again at the end, because the set of visible widgets has
    // changed.
    cmdIntervalo->setVisible(false);
    for (QWidget* w : {static_cast<QWidget*>(lblPrimera), static_cast<QWidget*>(Fecha1),
                       static_cast<QWidget*>(lblSegunda), static_cast<QWidget*>(Fecha2)})
        w->setVisible(true);
    setFixedSize(sizeHint());
}

void frmPeriodoProyeccion::cmdAceptar_Click()
{
    const bool intervalo = intervaloVisible();
    // Aceptar reached by its key leaves the focus in a date box: an interval
    // end emptied there is refused, and a date typed and not yet taken is
    // read (or refused), before anything is stored; the dialog stays open.
    if (intervalo && (Fecha1->text().trimmed().isEmpty() || Fecha2->text().trimmed().isEmpty())) {
        DialogoPeriodo::FechasInconsistentes();
        return;
    }
    // Only the boxes whose dates are stored: the projection box is not read
    // while the interval is shown.
    for (CajaFecha* f : intervalo ? QList<CajaFecha*>{Fecha1, Fecha2} : QList<CajaFecha*>{Fecha3})
        if (!f->Comprobar())
            return;
    // An interval is projected at its end: for 1 March to 31 March, Fecha3 becomes 31 March. This
    // waits until both boxes have passed Comprobar().
    if (intervalo)
        Fecha3->setDate(Fecha2->date());
    // A period that could not be stored keeps the dialog open, whatever the
    // answer: closed, the listing would run over the period stored before.
    // With no farm open there is none, and going on past goes on.
    if (const ResultadoPaso r = GuardarPeriodo(intervalo, {Fecha1->date(), Fecha2->date(), Fecha3->date()},
                                               u"cmdAceptar_Click"_s, u"frmPeriodoProyeccion"_s);
        !r && !(r.siguio() && !ControlErrores::hayFincaAbierta()))
        return;
    // The run's choices are written only after the period step has let the dialog go on, so a
    // refused period leaves them as they were.
    m_estado.bVerFiltro = chkFiltro->isChecked();
    if (!m_estado.bVerFiltro)
        m_estado.sTituloListado.clear();
    m_estado.bUsarExcel = chkExcel->isChecked();
    aceptar();
}

void frmPeriodoProyeccion::alCancelar() { m_estado.bListadoCancelado = true; }

}  // namespace basListados
