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
void comparar(QWidget* principal, const QString& archivo,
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
    QString error;
    const QString ruta = QDir(AppPaths::programFolder()).filePath(archivo);
    if (!escribir(*FarmHandles::farmConnection(), medianas, ruta, &error)) {
        Dialogos::MsgBox(u"No se pudo escribir la página de la comparación multifinca: "_s + error,
                         Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return;
    }
    frmInforme* ventana = nullptr;
    basFunciones::MostrarFrmInforme(ventana, archivo);
}

void porTiempo(QWidget* principal, PaginasComparacion::Familia f)
{
    comparar(principal, u"Multifinca.htm"_s, [f](db::Connection& c, bool m, const QString& ruta, QString* error) {
        return PaginasComparacion::Generar(c, f, m, Reloj::Hoy(), ruta, error);
    });
}

void arbol(QWidget* principal, ArbolesWeb::Arbol a)
{
    comparar(principal, u"Reporte.htm"_s, [a](db::Connection& c, bool m, const QString& ruta, QString* error) {
        return ArbolesWeb::Imprimir(c, a, m, ruta, error);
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
