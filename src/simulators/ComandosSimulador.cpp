#include "simulators/ComandosSimulador.h"

#include "core/Reloj.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmInforme.h"
#include "drones/EntregaPradera.h"
#include "simulators/EventosSimulador.h"
#include "simulators/HuellaCO2.h"
#include "simulators/PaginasHuellaCO2.h"
#include "simulators/PaginasSimulador.h"
#include "simulators/PraderaDron.h"
#include "simulators/RecalculoSimulador.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace ComandosSimulador {

namespace {

QPointer<WebBrowser>& Ultima()
{
    static QPointer<WebBrowser> p;
    return p;
}

// The page of the window followed, recomputed once it has loaded (it
// loads after it shows): a page handed a drone's pasture.
void SeguirYRecalcularAlCargar(frmInforme* ventana)
{
    const HTMLDocumentPtr pagina = ventana->webInforme->Document();
    EventosSimulador::Seguir(pagina);
    QObject::connect(
        ventana->webInforme, &WebBrowser::DocumentComplete, ventana,
        [pagina] { RecalculoSimulador::RecalcularArbol(pagina, {}, {}); },
        Qt::SingleShotConnection);
}

// A page file that cannot be written goes to the central handler under the
// page's writer; retry writes it again. Left or passed over, no window
// opens: it would show an earlier page or report as this one.
void Mostrar(const QStringList& lineas, const QString& escritor)
{
    if (!PaginasSimulador::EscribirReporte(lineas, escritor))
        return;
    frmInforme* ventana = nullptr;
    basFunciones::MostrarFrmInforme(ventana, u"Reporte.htm"_s);
    Ultima() = ventana->webInforme;
    // The page shows its writer's placeholders until the farmer clicks in it.
    EventosSimulador::Seguir(ventana->webInforme->Document());
}

// A page of the program folder, nothing written first.
void MostrarFija(const QString& archivo)
{
    frmInforme* ventana = nullptr;
    basFunciones::MostrarFrmInforme(ventana, archivo);
    Ultima() = ventana->webInforme;
    EventosSimulador::Seguir(ventana->webInforme->Document());
}

}  // namespace

WebBrowser* UltimaPagina() { return Ultima().data(); }

void mnuSimProdLeche_Click(QWidget*)
{
    Mostrar(PaginasSimulador::PaginaLeche(Reloj::Hoy()), u"ImprimirArbolSimulacionLeche"_s);
}

void mnuSimProdCarne_Click(QWidget*) { Mostrar(PaginasSimulador::PaginaCarne(), u"ImprimirArbolSimulacionCarne"_s); }

void MostrarSimuladorReproduccion(QWidget*)
{
    Mostrar(PaginasSimulador::PaginaReproduccion(Reloj::Hoy()), u"ImprimirArbolSimulacionReproduccion"_s);
}

void mnuSimCapCarga_Click(QWidget*)
{
    Mostrar(PaginasSimulador::PaginaCapacidadCarga(true), u"ImprimirArbolCapacidadCargaLeche"_s);
}

void InformeCapacidadCargaLeche(QWidget*)
{
    Mostrar(PaginasSimulador::PaginaCapacidadCarga(true), u"ImprimirArbolCapacidadCargaLeche"_s);
}
void InformeCapacidadCargaCarne(QWidget*)
{
    Mostrar(PaginasSimulador::PaginaCapacidadCarga(false), u"ImprimirArbolCapacidadCargaCarne"_s);
}
void mnuSimCapCO2_Click(QWidget*)
{
    Mostrar(PaginasSimulador::PaginaCaptacionCO2(false), u"ImprimirArbolCaptacionCO2"_s);
}

void mnuSimCapCO2Arboles_Click(QWidget*)
{
    Mostrar(PaginasSimulador::PaginaCaptacionCO2(true), u"ImprimirArbolCaptacionCO2Arboles"_s);
}

void mnuSimCO2Leche_Click(QWidget*)
{
    Mostrar(PaginasHuellaCO2::Pagina(QString::fromLatin1(HuellaCO2::kLeche)), u"ImprimirArbolCO2Leche"_s);
}

void mnuSimCO2Carne_Click(QWidget*)
{
    Mostrar(PaginasHuellaCO2::Pagina(QString::fromLatin1(HuellaCO2::kCarne)), u"ImprimirArbolCO2Carne"_s);
}

void mnuSimCO2Dobleproposito_Click(QWidget*)
{
    Mostrar(PaginasHuellaCO2::Pagina(QString::fromLatin1(HuellaCO2::kDobleProposito)),
            u"ImprimirArbolCO2DobleProposito"_s);
}

void mnuSimCeba_Click(QWidget*) { Mostrar(PaginasSimulador::PaginaCeba(), u"ImprimirArbolCeba"_s); }

void MostrarSimuladorPoblacion(QWidget*) { Mostrar(PaginasSimulador::PaginaPoblacion(), u"ImprimirArbolPoblacion"_s); }

void InformeMineralesLeche(QWidget*) { MostrarFija(u"NutricionalMineralesLeche.html"_s); }

void InformeMineralesCarne(QWidget*) { MostrarFija(u"NutricionalMineralesCarne.html"_s); }

void InformeLechePastoreo(QWidget*) { MostrarFija(u"NutricionalLechePastoreo.html"_s); }

void InformeCarnePastoreo(QWidget*) { MostrarFija(u"NutricionalCarnePastoreo.html"_s); }

void InformeCarneEstabulado(QWidget*) { MostrarFija(u"NutricionalCarneEstabulado.html"_s); }

void InformeLecheEstabulado(QWidget*) { MostrarFija(u"NutricionalLecheEstabulado.html"_s); }

void InstalarPraderaDron()
{
    EntregaPradera::FijarReceptor([](int opcion, const EntregaPradera::Analisis& a) {
        PraderaDron::EntregarPradera(PraderaDron::Analizada(a.proteina, a.energia, a.fdn, a.fda));
        frmInforme* ventana = nullptr;
        basFunciones::MostrarFrmInforme(ventana, opcion == 0 ? u"NutricionalLechePastoreo.html"_s
                                                             : u"NutricionalCarnePastoreo.html"_s);
        // Its first row takes the pasture once the page has loaded.
        SeguirYRecalcularAlCargar(ventana);
    });
}

}  // namespace ComandosSimulador
