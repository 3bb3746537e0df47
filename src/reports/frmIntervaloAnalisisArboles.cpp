/*
 * Asks for the first and last day of an analysis period and hands them on in two places: the
 * stored list dates and the report state. The dates are stored first, and the state changes only
 * if that succeeded, so the two do not drift apart. The button row, the filter box and the closing
 * itself come from the base class DialogoPeriodo.
 */
#include "reports/frmIntervaloAnalisisArboles.h"

#include "core/DialogService.h"
#include "core/ParametrosInforme.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/SelectorFecha.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The parent given here owns the control, so nobody deletes it by hand.
SelectorFecha* selector(const QString& nombre, const QDate& fecha, QWidget* padre)
{
    auto* s = new SelectorFecha(padre);
    s->setObjectName(nombre);
    s->setValue(fecha);
    return s;
}

const QString kTitulo = u"Fechas Inconsistentes"_s;

}  // namespace

frmIntervaloAnalisisArboles::frmIntervaloAnalisisArboles(ParametrosInforme& estado, QWidget* parent)
    : DialogoPeriodo(u"frmIntervaloAnalisisArboles"_s, u"Intervalo de Análisis"_s, parent), m_estado(estado)
{
    auto* lblExplica = new QLabel(u"Período de Análisis:"_s, this);
    lblExplica->setObjectName(u"lblExplica"_s);
    QFont negrita = lblExplica->font();
    negrita.setBold(true);
    lblExplica->setFont(negrita);
    auto* label1 = new QLabel(u"Ingrese la fecha inicial y final del período a analizar"_s, this);
    label1->setObjectName(u"Label1"_s);
    label1->setWordWrap(true);
    auto* lblPrimera = new QLabel(u"Inicio del intervalo:"_s, this);
    lblPrimera->setObjectName(u"lblPrimera"_s);
    auto* lblSegunda = new QLabel(u"Fín del intervalo:"_s, this);
    lblSegunda->setObjectName(u"lblSegunda"_s);
    const QDate hoy = Reloj::Hoy();
    Fecha1 = selector(u"Fecha1"_s, hoy.addDays(-365), this);
    Fecha2 = selector(u"Fecha2"_s, hoy, this);
    // Label and initial focus point at the inner editor, the part of the control that takes the
    // typing.
    lblPrimera->setBuddy(Fecha1->editor());
    lblSegunda->setBuddy(Fecha2->editor());

    auto* fechas = new QGridLayout;
    fechas->addWidget(lblPrimera, 0, 0);
    fechas->addWidget(lblSegunda, 0, 1);
    fechas->addWidget(Fecha1, 1, 0);
    fechas->addWidget(Fecha2, 1, 1);
    QHBoxLayout* botones = filaBotones();
    // Position 0 puts the filter box to the left of whatever the base class has laid in the row.
    botones->insertWidget(0, chkFiltro);
    auto* l = new QVBoxLayout(this);
    l->addWidget(lblExplica);
    l->addWidget(label1);
    l->addLayout(fechas);
    l->addLayout(botones);

    botonesAlFinal();
    setFixedSize(sizeHint());
    Fecha1->editor()->setFocus();
}

void frmIntervaloAnalisisArboles::cmdAceptar_Click()
{
    // Has to come before the conversions below, which would turn an empty selector into an invalid
    // date.
    if (Fecha1->vacio() || Fecha2->vacio()) {
        Dialogos::MsgBox(u"Ingrese fechas válidas para los\r\nlímites del intervalo de analisis"_s,
                         Dialogos::vbOKOnly | Dialogos::vbCritical, kTitulo);
        return;
    }
    const QDate inicial = Fecha1->Value().toDate();
    const QDate final_ = Fecha2->Value().toDate();
    // A first day after the last is stored as given; the trees run on it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The three dates are saved together, so the projection date is read first and handed back
    // unchanged; this dialog has no box for it.
    const basFunciones::FechasListados anteriores = basFunciones::ObtenerFechasListados();
    const bool guardado = basFunciones::GuardarFechasListados(anteriores.Proyeccion, inicial, final_);
    // Override cursors stack in Qt, so the one set above is taken off before the early return
    // below can leave it showing.
    QApplication::restoreOverrideCursor();
    if (!guardado)
        return;  // the handler has told why
    // Only the last day enters the state here; the first day travels through the stored dates.
    m_estado.UnidadPeriodo = u"d"_s;
    m_estado.Periodicidad = 0;
    m_estado.NumeroPeriodos = 0;
    m_estado.FechaFinalInforme = final_;
    aceptar();
}
