#include "reports/ProduccionLechePorParto.h"

#include "core/ParametrosInforme.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "reports/ColumnasPorParto.h"
#include "reports/ContadoresDias.h"
#include "reports/CorridaInforme.h"
#include "reports/IndicadoresLeche.h"
#include "reports/PaginaLeche.h"

using namespace Qt::StringLiterals;

namespace ProduccionLechePorParto {

namespace {

// The run's trap: a failed statement is asked under it alone (retried or
// passed over); anything else ends the run under it.
const QString kProcedimiento = u"ProduccionCamadaPorParto"_s;

}  // namespace

TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const Progreso& progreso,
                          ProduccionLeche::Medidas* medidas)
{
    CorridaInforme::Etapas<ProduccionLeche::Medidas> etapa(medidas);
    ColumnasPorParto::ComprobarRango(e, kProcedimiento);
    CorridaInforme::Reportar(progreso, 5);
    ColumnasPorParto columnas(c, e, kProcedimiento, true);
    const QDate inicio = e.FechaInicialInforme, fin = e.FechaFinalInforme;
    TablaIndicadores tabla(IndicadoresLeche::kPrimeraFila, IndicadoresLeche::kUltimaFila, ColumnasPorParto::Columnas(e));
    ContadoresDias::CargarEdadesCategorias(*c, e);
    // FechasListados is left as the last listing or report left it: the
    // indicators read the window from the report state, not from the row.
    etapa(u"selección"_s);
    IndicadoresLeche::Fuente fuente(*c, columnas.motor(), inicio, fin, Reloj::Hoy(), kProcedimiento, u"basInformes"_s,
                                    IndicadoresLeche::Fuente::Lecturas::Atrapadas);
    fuente.AvisosDeEntrada();
    etapa(u"lectura"_s);
    const int dias = int(inicio.daysTo(fin)) + 1;
    columnas.Recorrer(
        [&](const ColumnasPorParto::Columna& col) {
            fuente.Columna(tabla, col.columna, col.seleccion, col.inicio, col.fin, dias);
        },
        progreso);
    etapa(u"columnas y tablas de trabajo"_s);
    CorridaInforme::FilasLeidas(medidas, columnas.filasLeidas(), fuente.filasLeidas());
    return tabla;
}

TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                         const Progreso& progreso, ProduccionLeche::Medidas* medidas)
{
    // The store is one statement of the run too: gone on past, the page is
    // still written from the table computed.
    return CorridaInforme::Generar(Calcular, PaginaLeche::PorParto, c, e, cuerpo, progreso, medidas, kProcedimiento);
}

}  // namespace ProduccionLechePorParto
