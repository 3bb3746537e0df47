#include "reports/ProduccionLeche.h"

#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/ContadoresDias.h"
#include "reports/DatosPartos.h"
#include "reports/IndicadoresLeche.h"
#include "reports/PaginaLeche.h"
#include "reports/SeleccionInformes.h"
#include "utilities/basReportes.h"

#include <QElapsedTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace ProduccionLeche {

namespace {

const QString kPoblacion = u"Poblacion"_s;
const QString kNumeroParto = u"NumeroParto"_s;
constexpr int kCuantitativo = 2;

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

// The selection tables as the last column computed drew them, one log row
// for the dates that were missing, and the rows read.
void cerrar(const SeleccionInformes::MotorSeleccion& motor,
            const IndicadoresLeche::Fuente& fuente, const SeleccionInformes::SeleccionPeriodo& ultima,
            const ParametrosInforme& e, bool huboColumnas, Medidas* medidas, Etapas& etapa)
{
    motor.GuardarIncluidos();
    motor.GuardarTempParto();
    if (huboColumnas)
        motor.GuardarIncluidosDinamicos(ultima, e.FechaInicioPeriodo, e.FechaFinPeriodo);
    etapa(u"Incluidos, TempParto e IncluidosDinamicos"_s);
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
}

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
    if (n > 0)
        basFunciones::GuardarFechasListados(*c, e.FechaInicioPeriodo, e.FechaFinPeriodo);
    cerrar(motor, fuente, ultima, e, n > 0, medidas, etapa);
    return tabla;
}

TablaIndicadores CalcularPorParto(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                                  const Progreso& progreso, Medidas* medidas)
{
    Etapas etapa(medidas);
    const int n = e.NumeroPeriodos;
    if (n < 1 || e.PartoDesde < 1)
        throw db::Error(5, u"Debe indicar los números de parto (Datos Partos)."_s);
    if (n > DatosPartos::kMaximoColumnas)
        throw db::Error(9, u"Máximo 12 Columnas."_s);
    const QDate inicio = e.FechaInicialInforme, fin = e.FechaFinalInforme;
    if (!inicio.isValid() || !fin.isValid() || fin < inicio)
        throw db::Error(5, u"La fecha inicial debe ser anterior a la fecha de proyección."_s);
    TablaIndicadores tabla(IndicadoresLeche::kPrimeraFila, IndicadoresLeche::kUltimaFila, n);
    ContadoresDias::CargarEdadesCategorias(*c, e);
    reportar(progreso, 5);

    // The window is the period of every column; the stored queries read it.
    basFunciones::GuardarFechasListados(*c, inicio, fin);
    // Column 1's criterion in Filtro before the selection reads it, whatever
    // calving criteria the report filter left.
    basReportes::EliminarCriterio(*c, kPoblacion, kNumeroParto, kCuantitativo);
    basReportes::AgregarCriterio(*c, kPoblacion, kNumeroParto, DatosPartos::ValorCriterio(e.PartoDesde), kCuantitativo);
    struct SinCriterio {
        db::Connection& c;
        ~SinCriterio()
        {
            try {
                basReportes::EliminarCriterio(c, kPoblacion, kNumeroParto, kCuantitativo);
            } catch (const db::Error&) {
                // The run's own error, if any, is the one reported.
            }
        }
    } sinCriterio{*c};

    SeleccionInformes::MotorSeleccion motor(c, e);
    etapa(u"selección"_s);
    const IndicadoresLeche::Fuente fuente(*c, motor, inicio, fin, Reloj::Hoy());
    etapa(u"lectura"_s);

    SeleccionInformes::SeleccionPeriodo ultima;
    const int dias = diasEntre(inicio, fin);
    for (int col = 1; col <= n; ++col) {
        if (col > 1)
            motor.FijarCriterioParto(DatosPartos::ValorCriterio(e.PartoDesde + col - 1));
        e.FiltroPorParto = motor.filtroPorParto();
        e.FechaInicioPeriodo = inicio;
        e.FechaFinPeriodo = fin;
        e.ColumnaPeriodo = col;
        e.FechasDesde[size_t(n + 1 - col)] = inicio;
        e.FechasHasta[size_t(n + 1 - col)] = fin;
        SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
        e.SeleccionDinamica = sel.enVigor;
        fuente.Columna(tabla, col, sel, inicio, fin, dias);
        ultima = std::move(sel);
        reportar(progreso, int(std::nearbyint(100.0 * col / n)));
    }
    etapa(u"columnas"_s);
    cerrar(motor, fuente, ultima, e, true, medidas, etapa);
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
