#include "drones/mapas/PaginasMapaDron.h"

#include "core/DialogService.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmInforme.h"
#include "reports/basInformes.h"
#include "simulators/EventosSimulador.h"
#include "simulators/HuellaCO2.h"
#include "simulators/PaginasHuellaCO2.h"
#include "simulators/PaginasSimulador.h"
#include "simulators/RecalculoSimulador.h"

namespace PaginasMapaDron {

namespace {

void Recalcular(frmInforme* ventana)
{
    if (!ventana)
        return;
    ventana->webInforme->esperarCarga();
    RecalculoSimulador::RecalcularArbol(ventana->webInforme->Document(), QString(), QString());
}

frmInforme* Mostrar(const QString& archivo)
{
    frmInforme* ventana = nullptr;
    basFunciones::MostrarFrmInforme(ventana, archivo);
    if (ventana)
        EventosSimulador::Seguir(ventana->webInforme->Document());
    return ventana;
}

frmInforme* Escribir(const QStringList& lineas)
{
    QString error;
    if (!PaginasSimulador::Escribir(basInformes::RutaReporte(), lineas, &error)) {
        Dialogos::MsgBox(error, Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return nullptr;
    }
    return Mostrar(QStringLiteral("Reporte.htm"));
}

}  // namespace

void AbrirCapacidadCarga(int indice)
{
    if (indice == 0 || indice == 1)
        Recalcular(Escribir(PaginasSimulador::PaginaCapacidadCarga(indice == 0)));
}

void AbrirCaptacionCO2(int indice)
{
    if (indice == 0 || indice == 1) {
        Recalcular(Escribir(PaginasSimulador::PaginaCaptacionCO2(indice == 1)));
        return;
    }
    static const char* const kBalances[] = {HuellaCO2::kCarne, HuellaCO2::kLeche, HuellaCO2::kDobleProposito};
    if (indice >= 2 && indice <= 4)
        Recalcular(Escribir(PaginasHuellaCO2::Pagina(QString::fromLatin1(kBalances[indice - 2]))));
}

void AbrirMinerales(int indice)
{
    frmInforme* ventana = nullptr;
    if (indice == 0)
        ventana = Mostrar(QStringLiteral("NutricionalMineralesLeche.html"));
    else if (indice == 1)
        ventana = Mostrar(QStringLiteral("NutricionalMineralesCarne.html"));
    if (ventana)
        Recalcular(ventana);
    else
        RecalculoSimulador::RecalcularArbol(QString(), QString());
}

}  // namespace PaginasMapaDron
