#include "multifarm/ComandosComparacionWeb.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmInforme.h"
#include "listings/pages/PaginaListado.h"
#include "multifarm/ArbolesWeb.h"
#include "multifarm/PaginasComparacion.h"
#include "multifarm/PaginasPortal.h"
#include "multifarm/frmOpcionesWeb.h"

#include <QDir>

#include <functional>

using namespace Qt::StringLiterals;

namespace ComandosComparacionWeb {

namespace {

const QString kTitulo = u"Pendiente Actualización de Datos con la Web"_s;

// fnHabilitarMultifinca: a failed read goes to the central handler; leaving
// answers false.
bool habilitada()
{
    bool si = false;
    AtraparErrores(u"fnHabilitarMultifinca"_s, u"frmPrincipal"_s,
                   [&] { si = PaginasPortal::HabilitarMultifinca(*FarmHandles::farmConnection()); });
    return si;
}

// The common steps: the farm takes part, the choice, the page, its window.
void comparar(QWidget* principal, const QString& archivo, const QString& escritor,
              const std::function<bool(db::Connection&, bool, const QString&, QString*)>& escribir)
{
    if (!habilitada()) {
        Dialogos::MsgBox(u"Para poder realizar una comparación multifinca con otras\r\n"
                         "fincas a nivel nacional, primero debe ejecutar la opción\r\n"
                         "de 'e-Service' en la sección 'Webs'."_s,
                         Dialogos::vbOKOnly | Dialogos::vbInformation, kTitulo);
        return;
    }
    bool medianas = false;
    if (!frmOpcionesWeb::Elegir(principal, &medianas))
        return;
    // A page that could not be written goes to the central handler under
    // its writer's name (a retry writes it again) and opens no window: the
    // page left from an earlier run would read as this one.
    const QString ruta = QDir(AppPaths::programFolder()).filePath(archivo);
    if (!AtraparErrores(escritor, u"basInformes"_s, [&] {
            QString error;
            if (!escribir(*FarmHandles::farmConnection(), medianas, ruta, &error))
                throw db::Error(ControlErrores::Err::ErrorAccesoRuta, error);
        }))
        return;
    frmInforme* ventana = nullptr;
    basFunciones::MostrarFrmInforme(ventana, archivo);
}

void porTiempo(QWidget* principal, PaginasComparacion::Familia f)
{
    using F = PaginasComparacion::Familia;
    const QString escritor = f == F::Poblacion      ? u"GeneraWebTiempoPob"_s
                             : f == F::Reproduccion ? u"GeneraWebTiempoRep"_s
                             : f == F::Leche        ? u"GeneraWebTiempoProdLeche"_s
                                                    : u"GeneraWebTiempoProd"_s;
    comparar(principal, u"Multifinca.htm"_s, escritor,
             [f](db::Connection& c, bool m, const QString& ruta, QString* error) {
                 return PaginasComparacion::Generar(c, f, m, Reloj::Hoy(), ruta, error);
             });
}

void arbol(QWidget* principal, ArbolesWeb::Arbol a)
{
    using A = ArbolesWeb::Arbol;
    const QString escritor = a == A::Reproduccion ? u"ImprimirArbolWebReproduccion"_s
                             : a == A::Leche      ? u"ImprimirArbolWebProduccionLeche"_s
                                                  : u"ImprimirArbolWebProduccionCarne"_s;
    comparar(principal, u"Reporte.htm"_s, escritor,
             [a](db::Connection& c, bool m, const QString& ruta, QString* error) {
                 // A failed read keeps its own number for the handler.
                 return PaginasPortal::Escribir(ruta, ArbolesWeb::Pagina(c, a, m), error);
             });
}

}  // namespace

void GenerarWebPoblacionPorTiempo(QWidget* p) { porTiempo(p, PaginasComparacion::Familia::Poblacion); }
void GenerarWebProduccionLechePorTiempo(QWidget* p) { porTiempo(p, PaginasComparacion::Familia::Leche); }
void GenerarWebProduccionCarnePorTiempo(QWidget* p) { porTiempo(p, PaginasComparacion::Familia::Carne); }
void GenerarWebReproduccionPorTiempo(QWidget* p) { porTiempo(p, PaginasComparacion::Familia::Reproduccion); }
void mnuWebArbolRep_Click(QWidget* p) { arbol(p, ArbolesWeb::Arbol::Reproduccion); }
void mnuWebArbolLeche_Click(QWidget* p) { arbol(p, ArbolesWeb::Arbol::Leche); }
void mnuWebArbolCarne_Click(QWidget* p) { arbol(p, ArbolesWeb::Arbol::Carne); }

}  // namespace ComandosComparacionWeb
