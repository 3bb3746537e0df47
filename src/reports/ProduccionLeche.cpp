#include "reports/ProduccionLeche.h"

#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/ColumnasPorParto.h"
#include "reports/ContadoresDias.h"
#include "reports/IndicadoresLeche.h"
#include "reports/PaginaLeche.h"
#include "reports/SeleccionInformes.h"

#include <QElapsedTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace ProduccionLeche {

namespace {

void reportar(const Progreso& progreso, int porcentaje)
{
    if (progreso && !progreso(u"Avance del Proceso.."_s, porcentaje))
        throw db::makeError(3059);
}

// Seconds per stage, each from the end of the one before.
class Etapas {
public:
    explicit Etapas(Medidas* m) : m_medidas(m) { m_reloj.start(); }
    void operator()(const QString& nombre)
    {
        if (m_medidas)
            m_medidas->etapas.emplace_back(nombre, double(m_reloj.nsecsElapsed()) / 1e9);
        m_reloj.restart();
    }

private:
    Medidas* m_medidas;
    QElapsedTimer m_reloj;
};

int diasEntre(const QDate& inicio, const QDate& fin) { return int(inicio.daysTo(fin)) + 1; }

}  // namespace

TablaIndicadores CalcularPorTiempo(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                                   const Progreso& progreso, Medidas* medidas)
{
    Etapas etapa(medidas);
    const int n = e.NumeroPeriodos;
    if (n > 12)
        throw db::Error(9, u"Máximo 12 Columnas."_s);
    TablaIndicadores tabla(IndicadoresLeche::kPrimeraFila, IndicadoresLeche::kUltimaFila, std::max(n, 0));
    ContadoresDias::CargarEdadesCategorias(*c, e);
    reportar(progreso, 5);

    const SeleccionInformes::MotorSeleccion motor(c, e);
    e.FiltroPorParto = motor.filtroPorParto();
    etapa(u"selección"_s);
    const QDate desde = n > 0 ? e.InicioPeriodo(n - 1) : e.FechaFinalInforme;
    const IndicadoresLeche::Fuente fuente(*c, motor, desde, e.FechaFinalInforme, Reloj::Hoy());
    etapa(u"lectura"_s);

    SeleccionInformes::SeleccionPeriodo ultima;
    for (int p = 0; p < n; ++p) {
        const QDate fin = e.FinPeriodo(p), inicio = e.InicioPeriodo(p);
        const int col = n - p;
        e.FechaInicioPeriodo = inicio;
        e.FechaFinPeriodo = fin;
        e.ColumnaPeriodo = col;
        e.FechasDesde[size_t(col)] = inicio;
        e.FechasHasta[size_t(col)] = fin;
        SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
        e.SeleccionDinamica = sel.enVigor;
        fuente.Columna(tabla, col, sel, inicio, fin, diasEntre(inicio, fin));
        ultima = std::move(sel);
        reportar(progreso, int(std::nearbyint(100.0 * (p + 1) / n)));
    }
    etapa(u"períodos"_s);
    // FechasListados and the selection tables as the last period computed
    // (the oldest) leaves them; one log row for the dates that were missing.
    motor.GuardarIncluidos();
    motor.GuardarTempParto();
    if (n > 0) {
        basFunciones::GuardarFechasListados(*c, e.FechaInicioPeriodo, e.FechaFinPeriodo);
        motor.GuardarIncluidosDinamicos(ultima, e.FechaInicioPeriodo, e.FechaFinPeriodo);
    }
    etapa(u"tablas de trabajo"_s);
    QStringList avisos = motor.avisos();
    avisos.removeDuplicates();
    if (!avisos.isEmpty())
        ControlErrores::ManejoErrores(ControlErrores::Err::Registro, avisos.join(u' '), u"GenerarReporte"_s,
                                      u"basInformes"_s);
    if (medidas) {
        medidas->filasLeidas = motor.filasLeidas();
        for (const auto& f : fuente.filasLeidas())
            medidas->filasLeidas.push_back(f);
    }
    return tabla;
}

TablaIndicadores CalcularPorParto(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                                  const Progreso& progreso, Medidas* medidas)
{
    Etapas etapa(medidas);
    ColumnasPorParto columnas(c, e);
    const QDate inicio = e.FechaInicialInforme, fin = e.FechaFinalInforme;
    TablaIndicadores tabla(IndicadoresLeche::kPrimeraFila, IndicadoresLeche::kUltimaFila, e.NumeroPeriodos);
    ContadoresDias::CargarEdadesCategorias(*c, e);
    // The window is the period of every column; the stored queries read it.
    basFunciones::GuardarFechasListados(*c, inicio, fin);
    etapa(u"selección"_s);
    const IndicadoresLeche::Fuente fuente(*c, columnas.motor(), inicio, fin, Reloj::Hoy());
    etapa(u"lectura"_s);
    const int dias = diasEntre(inicio, fin);
    columnas.Recorrer(
        [&](const ColumnasPorParto::Columna& col) {
            fuente.Columna(tabla, col.columna, col.seleccion, col.inicio, col.fin, dias);
        },
        progreso);
    etapa(u"columnas y tablas de trabajo"_s);
    if (medidas) {
        medidas->filasLeidas = columnas.filasLeidas();
        for (const auto& f : fuente.filasLeidas())
            medidas->filasLeidas.push_back(f);
    }
    return tabla;
}

namespace {

template <typename Calculo, typename Pagina>
TablaIndicadores generar(Calculo calcular, Pagina pagina, const std::shared_ptr<db::Connection>& c,
                         ParametrosInforme& e, QStringList& cuerpo, const Progreso& progreso, Medidas* medidas)
{
    TablaIndicadores t = calcular(c, e, progreso, medidas);
    Etapas etapa(medidas);
    t.GuardarInformePorTiempo(c);
    etapa(u"InformePorTiempo"_s);
    cuerpo << pagina(t, e);
    etapa(u"página"_s);
    return t;
}

}  // namespace

TablaIndicadores GenerarPorTiempo(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                                  const Progreso& progreso, Medidas* medidas)
{
    return generar(CalcularPorTiempo, PaginaLeche::PorTiempo, c, e, cuerpo, progreso, medidas);
}

TablaIndicadores GenerarPorParto(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                                 const Progreso& progreso, Medidas* medidas)
{
    return generar(CalcularPorParto, PaginaLeche::PorParto, c, e, cuerpo, progreso, medidas);
}

}  // namespace ProduccionLeche
