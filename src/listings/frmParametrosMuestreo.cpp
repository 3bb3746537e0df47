#include "listings/frmParametrosMuestreo.h"

#include "core/DialogService.h"
#include "core/basFunciones.h"
#include "core/Reloj.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/DialogoPeriodo.h"
#include "core/ui/Espera.h"
#include "listings/BotonesDialogo.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/PeriodoListado.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace basListados {

frmParametrosMuestreo::frmParametrosMuestreo(EstadoListado& estado, QWidget* parent)
    : QDialog(parent), m_estado(estado)
{
    setObjectName(u"frmParametrosMuestreo"_s);
    setWindowTitle(u"Parámetros Listado de Muestreo"_s);
    auto linea = [this](const char16_t* nombre) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QString::fromUtf16(nombre));
        return t;
    };
    txtTipoMuestra = linea(u"txtTipoMuestra");
    txtPruebaRealizar = linea(u"txtPruebaRealizar");
    txtRealizoToma = linea(u"txtRealizoToma");
    txtDestino = linea(u"txtDestino");
    Fecha3 = new CajaFecha(Reloj::Hoy(), this);
    Fecha3->setObjectName(u"Fecha3"_s);
    Fecha3->setCalendarPopup(true);
    chkFiltro = new QCheckBox(u"&Ver Filtro"_s, this);
    chkFiltro->setObjectName(u"chkFiltro"_s);
    auto* f = new QFormLayout;
    f->addRow(u"Tipo de Muestra"_s, txtTipoMuestra);
    f->addRow(u"Prueba a Realizar"_s, txtPruebaRealizar);
    f->addRow(u"Realizó la toma"_s, txtRealizoToma);
    f->addRow(u"Destino"_s, txtDestino);
    f->addRow(u"Fecha de proyección:"_s, Fecha3);
    auto* casillas = new QHBoxLayout;
    casillas->addWidget(chkFiltro);
    casillas->addStretch();
    // Plain captions: this dialog's buttons have no access keys.
    const BotonesDialogo botones = BotonesAceptarCancelar(this, u"Aceptar"_s, u"Cancelar"_s);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(u"Introduzca los parámetros para la generación del listado."_s, this));
    l->addLayout(f);
    l->addLayout(casillas);
    l->addLayout(botones.fila);
    connect(botones.aceptar, &QPushButton::clicked, this, &frmParametrosMuestreo::cmdAceptar_Click);
    connect(botones.cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmParametrosMuestreo::cmdAceptar_Click()
{
    // The first missing text only; the focus stays where it was.
    // Blank is blanks only, as the runtime's Trim: a tab or a no-break space is a text.
    const bool sinTipo = basFunciones::Trim(txtTipoMuestra->text()).isEmpty();
    if (sinTipo || basFunciones::Trim(txtRealizoToma->text()).isEmpty()) {
        Dialogos::MsgBox(sinTipo ? u"Debe definir el tipo de muestra"_s : u"Debe diligenciar el nombre la persona que toma la muestra"_s,
                         Dialogos::vbOKOnly | Dialogos::vbCritical, u"Toma de muestras"_s);
        return;
    }
    // Accept reached by its key leaves the cursor in the date box: an empty
    // box cannot be stored as the projection date, and a date typed and not
    // yet taken is read (or refused) first; the dialog stays open.
    if (Fecha3->text().trimmed().isEmpty()) {
        DialogoPeriodo::FechasInconsistentes();
        return;
    }
    if (!Fecha3->Comprobar())
        return;
    DoEvents();
    CursorEspera espera;
    // A period that cannot be stored is this button's failure; the dialog
    // stays open whatever the answer, so no listing runs over the old one.
    if (!basListados::GuardarPeriodo(false, {QDate(), QDate(), Fecha3->date()}, u"cmdAceptar_Click"_s,
                                     u"frmParametrosMuestreo"_s))
        return;
    m_estado.datosMuestreo = {txtTipoMuestra->text(), txtPruebaRealizar->text(), txtRealizoToma->text(),
                              txtDestino->text()};
    m_estado.bVerFiltro = chkFiltro->isChecked();
    if (!m_estado.bVerFiltro)
        m_estado.sTituloListado.clear();
    m_estado.bExportarExcel = false;  // the sampling page is not exported
    m_aceptado = true;
    accept();
}

void frmParametrosMuestreo::showEvent(QShowEvent* e)
{
    m_aceptado = false;  // shown again after an accept, it may be cancelled
    QDialog::showEvent(e);
}

void frmParametrosMuestreo::reject()
{
    if (!m_aceptado)
        m_estado.bListadoCancelado = true;
    QDialog::reject();
}

}  // namespace basListados
