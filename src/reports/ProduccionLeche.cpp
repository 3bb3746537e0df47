#include "reports/ProduccionLeche.h"

#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/AvisoInforme.h"
#include "reports/ContadoresDias.h"
#include "reports/CorridaInforme.h"
#include "reports/IndicadoresLeche.h"
#include "reports/PaginaLeche.h"
#include "reports/ReproduccionPorTiempo.h"
#include "reports/SeleccionInformes.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ProduccionLeche {

namespace {

using CorridaInforme::Reportar;
using Etapas = CorridaInforme::Etapas<Medidas>;

int diasEntre(const QDate& inicio, const QDate& fin) { return int(inicio.daysTo(fin)) + 1; }

// The run's trap: a failed statement is asked under it alone (retried or
// passed over); anything else ends the run under it.
const QString kProcedimiento = u"ProduccionPorTiempo"_s;

// The order a period's rows are written in: the lactating herd (157 before
// 156), the days in milk, the finished lactations.
const std::vector<int> kOrdenEscritura = [] {
    std::vector<int> v{151, 152, 153, 154, 155, 157, 156};
    for (int f = 158; f <= IndicadoresLeche::kUltimaFila; ++f)
        v.push_back(f);
    return v;
}();

}  // namespace

TablaIndicadores CalcularPorTiempo(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                                   const Progreso& progreso, Medidas* medidas)
{
    Etapas etapa(medidas);
    const int n = e.NumeroPeriodos;
    TablaIndicadores tabla(IndicadoresLeche::kPrimeraFila, IndicadoresLeche::kUltimaFila,
                           std::clamp(n, 0, AvisoInforme::kMaximoColumnas));
    ContadoresDias::CargarEdadesCategorias(*c, e);
    Reportar(progreso, 5);

    const SeleccionInformes::MotorSeleccion motor(c, e, SeleccionInformes::Criterios::DelFiltro, {}, u"ProduccionPorTiempo"_s);
    e.FiltroPorParto = motor.filtroPorParto();
    etapa(u"selección"_s);
    const QDate desde = n > 0 ? e.InicioPeriodo(n - 1) : e.FechaFinalInforme;
    IndicadoresLeche::Fuente fuente(*c, motor, desde, e.FechaFinalInforme, Reloj::Hoy(), kProcedimiento,
                                    u"basInformes"_s, IndicadoresLeche::Fuente::Lecturas::Atrapadas);
    fuente.AvisosDeEntrada();
    etapa(u"lectura"_s);

    SeleccionInformes::SeleccionPeriodo ultima;
    for (int p = 0; p < n; ++p) {
        const QDate fin = e.FinPeriodo(p), inicio = e.InicioPeriodo(p);
        const int col = n - p;
        e.FechaInicioPeriodo = inicio;
        e.FechaFinPeriodo = fin;
        e.ColumnaPeriodo = col;
        // Gone on past a period without a column, its progress step still runs.
        if (col > AvisoInforme::kMaximoColumnas) {
            AvisoInforme::PeriodoSinColumna(*c, col, kProcedimiento, kOrdenEscritura);
            // The period is still worked out, so a failure of its data is
            // asked as in any other; its figures have no column to go to.
            TablaIndicadores fuera =
                TablaIndicadores::EnMemoria(IndicadoresLeche::kPrimeraFila, IndicadoresLeche::kUltimaFila, col);
            SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
            e.SeleccionDinamica = sel.enVigor;
            fuente.Columna(fuera, col, sel, inicio, fin, diasEntre(inicio, fin));
        } else {
            e.FechasDesde[size_t(col)] = inicio;
            e.FechasHasta[size_t(col)] = fin;
            SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
            e.SeleccionDinamica = sel.enVigor;
            fuente.Columna(tabla, col, sel, inicio, fin, diasEntre(inicio, fin));
            ultima = std::move(sel);
        }
        Reportar(progreso, ReproduccionPorTiempo::Avance(p + 1, n));
    }
    etapa(u"períodos"_s);
    // FechasListados and the selection tables as the last period computed
    // (the oldest) leaves them; one log row for the dates that were missing.
    motor.GuardarIncluidos();
    motor.GuardarTempParto();
    if (n > 0) {
        AvisoInforme::Sentencia(kProcedimiento,
                                [&] { basFunciones::GuardarFechasListados(*c, e.FechaInicioPeriodo, e.FechaFinPeriodo); });
        motor.GuardarIncluidosDinamicos(ultima, e.FechaInicioPeriodo, e.FechaFinPeriodo);
    }
    etapa(u"tablas de trabajo"_s);
    QStringList avisos = motor.avisos();
    avisos.removeDuplicates();
    if (!avisos.isEmpty())
        ControlErrores::ManejoErrores(ControlErrores::Err::Registro, avisos.join(u' '), kProcedimiento,
                                      u"basInformes"_s);
    if (medidas) {
        medidas->filasLeidas = motor.filasLeidas();
        for (const auto& f : fuente.filasLeidas())
            medidas->filasLeidas.push_back(f);
    }
    return tabla;
}

TablaIndicadores Columnas(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                          const SeleccionInformes::MotorSeleccion& motor,
                          const std::vector<SeleccionInformes::Intervalo>& ventanas, const Progreso& progreso)
{
    const int n = int(ventanas.size());
    TablaIndicadores tabla =
        TablaIndicadores::EnMemoria(IndicadoresLeche::kPrimeraFila, IndicadoresLeche::kUltimaFila, n);
    if (n == 0)
        return tabla;
    ContadoresDias::CargarEdadesCategorias(*c, e);
    e.FiltroPorParto = motor.filtroPorParto();
    QDate desde = ventanas.front().inicio, hasta = ventanas.front().fin;
    for (const auto& v : ventanas) {
        desde = std::min(desde, v.inicio);
        hasta = std::max(hasta, v.fin);
    }
    // The series' own trap hears of a recording without litres that a
    // day-of-lactation class or a finished lactation takes, and of a
    // female of the herd without an entry day.
    IndicadoresLeche::Fuente fuente(*c, motor, desde, hasta, Reloj::Hoy(), u"CalcularSerieProduccionLeche"_s,
                                    u"basVideodata"_s);
    fuente.AvisosDeSerie();
    for (int i = 0; i < n; ++i) {
        const auto& v = ventanas[size_t(i)];
        fuente.Columna(tabla, i + 1, motor.Dinamica(v.inicio, v.fin), v.inicio, v.fin, diasEntre(v.inicio, v.fin));
        if (progreso && !progreso(u"Avance del Proceso.."_s, ReproduccionPorTiempo::AvanceSerie(i + 1, ventanas)))
            throw db::makeError(3059);
    }
    return tabla;
}

TablaIndicadores Columnas(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                          const std::vector<SeleccionInformes::Intervalo>& ventanas, const Progreso& progreso)
{
    if (ventanas.empty())
        return TablaIndicadores::EnMemoria(IndicadoresLeche::kPrimeraFila, IndicadoresLeche::kUltimaFila, 0);
    const SeleccionInformes::MotorSeleccion motor(c, e, SeleccionInformes::Criterios::Ninguno);
    return Columnas(c, e, motor, ventanas, progreso);
}

TablaIndicadores GenerarPorTiempo(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                                  const Progreso& progreso, Medidas* medidas)
{
    // The store is one statement of the run too: gone on past, the page is
    // still written from the table computed.
    return CorridaInforme::Generar(CalcularPorTiempo, PaginaLeche::PorTiempo, c, e, cuerpo, progreso, medidas,
                                   kProcedimiento);
}

}  // namespace ProduccionLeche
