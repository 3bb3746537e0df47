/*
 * Passes the figures of the last assigned map window on to the mineral pages or to the drone
 * history. The opener calls AsignarFormularioOrigen first; MostrarAnalisis and
 * GuardarHistoricoDron then read that window at the moment they run, not a copy taken earlier.
 */
#include "drones/mapas/basAnalisisMineral.h"

#include "core/DialogService.h"
#include "drones/CHistoricoDron.h"
#include "drones/mapas/PaginasMapaDron.h"
#include "drones/mapas/frmMapaDron.h"
#include "simulators/PraderaDron.h"

#include <QPointer>

namespace basAnalisisMineral {

namespace {

// QPointer turns null by itself when the window is destroyed, so callers test for null instead of
// holding a dangling pointer. It does not own the window.
QPointer<frmMapaDron>& Origen()
{
    static QPointer<frmMapaDron> origen;
    return origen;
}

const QString kFallo = QStringLiteral("Hubo errores al guardad la información.");

}  // namespace

void AsignarFormularioOrigen(frmMapaDron* ventana) { Origen() = ventana; }

frmMapaDron* FormularioOrigen() { return Origen().data(); }

void MostrarAnalisis(int indice)
{
    frmMapaDron* v = FormularioOrigen();
    PraderaDron::Pradera p;
    // A chart that has no figures yet hands over the name alone: the values
    // pending from an earlier hand-over stay as they were.
    if (v && !v->TieneVegetacion())
        p = PraderaDron::PraderaPendiente();
    p.alimento = QStringLiteral("Pradera");
    if (v && v->TieneVegetacion()) {
        // Every value as shown, a 0 included.
        p.proteina = CHistoricoDron::Redondear(v->m_dProteina());
        p.fdn = CHistoricoDron::Redondear(v->m_dFibraDetergenteNeutra());
        p.fda = CHistoricoDron::Redondear(v->m_dFibraDetergenteAcida());
        // The position alone tells the minerals apart, from potassium at 0 to sulphur at 9.
        // GuardarHistoricoDron passes the same ten positions on, so a change in their order must
        // be made in both.
        const auto m = v->MediasEtiquetas();
        p.potasio = m[0];
        p.fosforo = m[1];
        p.magnesio = m[2];
        p.calcio = m[3];
        p.cobre = m[4];
        p.hierro = m[5];
        p.zinc = m[6];
        p.manganeso = m[7];
        p.boro = m[8];
        p.azufre = m[9];
    }
    // Handed over before the page opens, because the page's recomputation takes the pending
    // pasture.
    PraderaDron::EntregarPradera(p);
    PaginasMapaDron::AbrirMinerales(indice);
}

void GuardarHistoricoDron(const QDate& fecha, qint32 idPotrero)
{
    frmMapaDron* v = FormularioOrigen();
    if (!v) {
        Dialogos::MsgBox(kFallo, Dialogos::vbOKOnly | Dialogos::vbCritical);
        return;
    }
    // A chart without figures has nothing to store: the failure message.
    if (!v->TieneVegetacion()) {
        Dialogos::MsgBox(kFallo, Dialogos::vbOKOnly | Dialogos::vbCritical);
        return;
    }
    const auto m = v->MediasEtiquetas();
    CHistoricoDron historico;
    // The protein and fibres go in as the window returns them, without the rounding
    // MostrarAnalisis applies.
    if (historico.CrearMinerales(fecha, idPotrero, v->m_dProteina(), v->m_dFibraDetergenteNeutra(),
                                 v->m_dFibraDetergenteAcida(), m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8],
                                 m[9]))
        Dialogos::MsgBox(QStringLiteral("Información almacenada exitosamente."), Dialogos::vbOKOnly);
    else
        Dialogos::MsgBox(kFallo, Dialogos::vbOKOnly | Dialogos::vbCritical);
}

}  // namespace basAnalisisMineral
