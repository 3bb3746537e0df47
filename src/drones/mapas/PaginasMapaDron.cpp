/*
 * Shows simulator pages in the report window and recomputes them. The load and CO2 pages are built
 * as lines and written to Reporte.htm by Escribir, while the mineral pages are ready files shown
 * directly by Mostrar. Both ways end in Recalcular, and a null window passed along the chain means
 * the writing or showing failed, so nothing is recomputed.
 */
#include "drones/mapas/PaginasMapaDron.h"

#include "core/ui/WebBrowser.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmInforme.h"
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
    // The wait comes first: the recomputation works on the page's document, which has to be loaded
    // by then.
    ventana->webInforme->esperarCarga();
    RecalculoSimulador::RecalcularArbol(ventana->webInforme->Document(), QString(), QString());
}

frmInforme* Mostrar(const QString& archivo)
{
    frmInforme* ventana = nullptr;
    basFunciones::MostrarFrmInforme(ventana, archivo);
    // Ties the simulator's event handling to the new document before the recomputation runs.
    if (ventana)
        EventosSimulador::Seguir(ventana->webInforme->Document());
    return ventana;
}

frmInforme* Escribir(const QStringList& lineas, const QString& escritor)
{
    if (!PaginasSimulador::EscribirReporte(lineas, escritor))
        return nullptr;
    return Mostrar(QStringLiteral("Reporte.htm"));
}

}  // namespace

void AbrirCapacidadCarga(int indice)
{
    if (indice == 0 || indice == 1)
        Recalcular(Escribir(PaginasSimulador::PaginaCapacidadCarga(indice == 0),
                            indice == 0 ? QStringLiteral("ImprimirArbolCapacidadCargaLeche")
                                        : QStringLiteral("ImprimirArbolCapacidadCargaCarne")));
}

void AbrirCaptacionCO2(int indice)
{
    if (indice == 0 || indice == 1) {
        Recalcular(Escribir(PaginasSimulador::PaginaCaptacionCO2(indice == 1),
                            indice == 1 ? QStringLiteral("ImprimirArbolCaptacionCO2Arboles")
                                        : QStringLiteral("ImprimirArbolCaptacionCO2")));
        return;
    }
    // Both tables share one order, shifted by two from the index: 3 gives position 1, the milk
    // balance with its own writer name. A new balance needs an entry in each table and a wider
    // range check below.
    static const char* const kBalances[] = {HuellaCO2::kCarne, HuellaCO2::kLeche, HuellaCO2::kDobleProposito};
    static const char* const kEscritores[] = {"ImprimirArbolCO2Carne", "ImprimirArbolCO2Leche",
                                              "ImprimirArbolCO2DobleProposito"};
    if (indice >= 2 && indice <= 4)
        Recalcular(Escribir(PaginasHuellaCO2::Pagina(QString::fromLatin1(kBalances[indice - 2])),
                            QString::fromLatin1(kEscritores[indice - 2])));
}

void AbrirMinerales(int indice)
{
    frmInforme* ventana = nullptr;
    if (indice == 0)
        ventana = Mostrar(QStringLiteral("NutricionalMineralesLeche.html"));
    else if (indice == 1)
        ventana = Mostrar(QStringLiteral("NutricionalMineralesCarne.html"));
    // No window means either another index or a page that could not be shown; both recompute
    // without naming a document.
    if (ventana)
        Recalcular(ventana);
    else
        RecalculoSimulador::RecalcularArbol(QString(), QString());
}

}  // namespace PaginasMapaDron
