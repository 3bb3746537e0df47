#include "reports/ProduccionCarnePorParto.h"

#include "core/ParametrosInforme.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "reports/AvisoInforme.h"
#include "reports/ColumnasPorParto.h"
#include "reports/ContadoresDias.h"
#include "reports/CorridaInforme.h"
#include "reports/IndicadoresCarne.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace ProduccionCarnePorParto {

namespace {
const QString kProcedimiento = u"ProduccionCarnePorParto"_s;
}

TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const Progreso& progreso,
                          PoblacionPorTiempo::Medidas* medidas)
{
    CorridaInforme::Etapas<PoblacionPorTiempo::Medidas> etapa(medidas);
    ColumnasPorParto::ComprobarRango(e, kProcedimiento);
    ContadoresDias::CargarEdadesCategorias(*c, e);
    CorridaInforme::Reportar(progreso, 5);
    // The report's window stays in FechasListados after the run; its store
    // is one statement of the run's trap, gone on past it stays as it was.
    AvisoInforme::Sentencia(kProcedimiento,
                            [&] { basFunciones::GuardarFechasListados(*c, e.FechaInicialInforme, e.FechaFinalInforme); });
    ColumnasPorParto columnas(c, e, kProcedimiento);
    etapa(u"selección"_s);
    // The weighings and the weanings, each read once for every column, are
    // each one statement of the run's trap.
    IndicadoresCarne::Calculador calculo(*c, columnas.motor(), e, e.FechaInicialInforme, e.FechaFinalInforme,
                                         kProcedimiento, u"basInformes"_s, kProcedimiento);
    calculo.AvisarDesteteSinNacimiento(kProcedimiento);
    etapa(u"pesajes y destetes"_s);
    TablaIndicadores tabla(IndicadoresCarne::kPrimeraFila, IndicadoresCarne::kUltimaFila, ColumnasPorParto::Columnas(e));
    columnas.Recorrer(
        [&](const ColumnasPorParto::Columna& col) {
            calculo.Columna(tabla, col.columna, col.inicio, col.fin, col.seleccion);
        },
        progreso);
    etapa(u"columnas y tablas de trabajo"_s);
    calculo.RegistrarAviso(kProcedimiento);
    CorridaInforme::FilasLeidas(medidas, columnas.filasLeidas(), calculo.filasLeidas());
    return tabla;
}

void Pagina(const TablaIndicadores& tabla, const ParametrosInforme& e, QStringList& l)
{
    const int n = tabla.columnas();
    l << u"<H2>Producción por parto</H2>"_s << u"<TABLE width='90%'>"_s;
    // The width is the header row's, after the title.
    AvisoInforme::SinColumnas(e.NumeroPeriodos, u"ImprimirProduccionPorPartoCarne"_s);
    const QString ancho = IndicadoresCarne::AnchoColumna(n);
    l << u"<TR ID='Desde'>"_s << u"<TH  width='25%'>Desde</TH>"_s;
    for (int k = 1; k <= n; ++k)
        l << u"<TH  width='%1%'>%2</TH>"_s.arg(ancho).arg(e.PartoDesde + k - 1);
    l << u"</TR>"_s;
    l << IndicadoresCarne::Cuerpo(tabla);
}

TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                         const Progreso& progreso, PoblacionPorTiempo::Medidas* medidas)
{
    TablaIndicadores t = ProduccionCarnePorParto::Calcular(c, e, progreso, medidas);
    CorridaInforme::Etapas<PoblacionPorTiempo::Medidas> etapa(medidas);
    // The store is one statement of the run's trap: gone on past, the page
    // is written from the table computed and the stored one stays as it was.
    AvisoInforme::Sentencia(kProcedimiento, [&] { t.GuardarInformePorTiempo(c); });
    etapa(u"InformePorTiempo"_s);
    ProduccionCarnePorParto::Pagina(t, e, cuerpo);
    etapa(u"página"_s);
    return t;
}

}  // namespace ProduccionCarnePorParto
