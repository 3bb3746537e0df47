#include "multifarm/basMultifinca.h"

#include "core/AtraparErrores.h"
#include "core/ParametrosInforme.h"
#include "core/basFuncionesDatos.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/LargerCache.h"
#include "multifarm/FamiliasMultifinca.h"
#include "multifarm/FuentesMultifinca.h"
#include "multifarm/MultifincaAciento.h"
#include "multifarm/PeriodosMultifinca.h"
#include "multifarm/ValoresMultifinca.h"
#include "reports/ContadoresDias.h"
#include "reports/SeleccionInformes.h"

#include <QElapsedTimer>

#include <cmath>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace basMultifinca {

namespace {

// The message the progress window keeps for the whole run.
const QString kMensaje = u"Buscando la conexión a Internet..."_s;

void avance(const Progreso& progreso, int porcentaje)
{
    if (progreso && !progreso(kMensaje, porcentaje))
        throw db::makeError(3059);
}

}  // namespace

namespace {

// What a run computed and what it read for it.
struct Corrida {
    FuentesMultifinca fuentes;
    std::optional<PeriodosMultifinca> periodos;
    ValoresMultifinca valores;
};

Corrida calcular(const std::shared_ptr<db::Connection>& c, const QDate& hoy, const Progreso& progreso,
                 Medidas* medidas)
{
    using FamiliasMultifinca::Familia;
    QElapsedTimer reloj;
    reloj.start();
    auto etapa = [&](const QString& nombre) {
        if (medidas)
            medidas->etapas.emplace_back(nombre, double(reloj.nsecsElapsed()) / 1e9);
        reloj.restart();
    };
    Corrida r;
    r.periodos.emplace(hoy);
    const PeriodosMultifinca& periodos = *r.periodos;
    ParametrosInforme estado;
    estado.FechaFinalInforme = periodos.FechaFinal();
    estado.UnidadPeriodo = u"m"_s;
    estado.Periodicidad = 1;
    estado.NumeroPeriodos = PeriodosMultifinca::kPeriodos;
    // The whole flock's stays, animals and events outnumber the usual
    // cache.
    std::optional<db::LargerCache> cache(std::in_place, *c);
    r.fuentes = FuentesMultifinca::Leer(c, estado, hoy);
    const FuentesMultifinca& f = r.fuentes;
    cache.reset();
    if (medidas) {
        medidas->filasLeidas = f.filasLeidas;
        for (const auto& [que, s] : f.segundos)
            medidas->etapas.emplace_back(u"lectura "_s + que, s);
    }
    reloj.restart();

    ValoresMultifinca& v = r.valores;
    for (const QString& k : FamiliasMultifinca::Claves(Familia::Poblacion))
        v.Defecto(k);
    avance(progreso, 5);
    FamiliasMultifinca::Poblacion(f, periodos, v);
    etapa(u"población"_s);

    for (Familia fam : {Familia::Leche, Familia::Lactancias, Familia::DesteteHembras, Familia::PesosHembras,
                        Familia::DesteteMachos, Familia::PesosMachos})
        for (const QString& k : FamiliasMultifinca::Claves(fam))
            v.Defecto(k);
    // The production families read their sources once; their periods are
    // stored newest first, the bar moving 90 / 12 a period, rounded (halves
    // to even), shown while below 89.
    const std::vector<FamiliasMultifinca::Escritor> produccion{
        FamiliasMultifinca::Leche(f, periodos, v),           FamiliasMultifinca::Lactancias(f, periodos, v),
        FamiliasMultifinca::Destete(f, periodos, v, true),   FamiliasMultifinca::Pesos(f, periodos, v, true),
        FamiliasMultifinca::Destete(f, periodos, v, false),  FamiliasMultifinca::Pesos(f, periodos, v, false)};
    double contador = 0;
    for (int n = PeriodosMultifinca::kPeriodos; n >= 1; --n) {
        for (const auto& escribir : produccion)
            escribir(n);
        contador = std::nearbyint(contador + 90.0 / PeriodosMultifinca::kPeriodos);
        if (contador < 89)
            avance(progreso, int(contador));
    }
    etapa(u"leche, lactancias, destetes y pesos"_s);
    for (int paso : {91, 92, 93})
        avance(progreso, paso);

    for (Familia fam : {Familia::HembrasCrecimiento, Familia::HembrasAdultas, Familia::ServiciosPorConcepcion,
                        Familia::MovimientosLactantes, Familia::AptitudServicio})
        for (const QString& k : FamiliasMultifinca::Claves(fam))
            v.Defecto(k);
    // Period by period as well: the chapter upload and the portal page send
    // each period's twenty in the order they are stored.
    const std::vector<FamiliasMultifinca::Escritor> reproduccion{
        FamiliasMultifinca::HembrasCrecimiento(f, periodos, v),
        FamiliasMultifinca::HembrasAdultas(f, periodos, v),
        FamiliasMultifinca::ServiciosPorConcepcion(f, periodos, v),
        FamiliasMultifinca::MovimientosLactantes(f, periodos, v),
        FamiliasMultifinca::AptitudServicio(f, v)};
    for (int n = PeriodosMultifinca::kPeriodos; n >= 1; --n)
        for (const auto& escribir : reproduccion)
            escribir(n);
    etapa(u"reproducción"_s);
    FamiliasMultifinca::Praderas(f, periodos, v);
    FamiliasMultifinca::Contactos(f, v);
    etapa(u"praderas y contactos"_s);
    if (medidas)
        medidas->filas = qint64(v.filas().size());
    return r;
}

}  // namespace

namespace {
bool correr(const std::shared_ptr<db::Connection>& c, const Progreso& progreso, Medidas* medidas);
}  // namespace

ValoresMultifinca Calcular(const std::shared_ptr<db::Connection>& c, const QDate& hoy, const Progreso& progreso,
                           Medidas* medidas)
{
    return calcular(c, hoy, progreso, medidas).valores;
}

bool GenerarMultifinca(const std::shared_ptr<db::Connection>& c, QString* error, const Progreso& progreso,
                       Medidas* medidas)
{
    // The central handler hears of a failure under the run's name: retry
    // runs it again from the farm's data, any other answer ends it with the
    // previous run's rows in place.
    QString motivo;
    Trampa trampa(2);
    trampa.antes = [&motivo](const db::Error& e) {
        if (e.number == 3059)
            throw;  // a run the farmer stopped: no failure to report
        motivo = e.description;
    };
    bool hecho = false;
    try {
        AtraparErrores(u"GenerarMultifinca"_s, u"basMultifinca"_s, [&] { hecho = correr(c, progreso, medidas); },
                       trampa);
    } catch (const db::Error& e) {
        motivo = e.description;
    }
    if (!hecho && error)
        *error = u"No se pudieron calcular los indicadores multifinca: "_s + motivo;
    return hecho;
}

namespace {

bool correr(const std::shared_ptr<db::Connection>& c, const Progreso& progreso, Medidas* medidas)
{
    {
        const Corrida r = calcular(c, Reloj::Hoy(), progreso, medidas);
        QElapsedTimer reloj;
        reloj.start();
        // The run leaves the report engine's work tables as its last period,
        // the oldest, set them: the selection, the calving windows and the
        // listing period.
        const PeriodosMultifinca::Periodo& ultimo = (*r.periodos)[1];
        {
            db::Transaction t(c);
            MultifincaAciento::Reemplazar(c, r.valores.filas());
            r.fuentes.motor->GuardarIncluidos();
            r.fuentes.motor->GuardarTempParto();
            basFunciones::GuardarFechasListados(*c, ultimo.inicio, ultimo.fin);
            t.commit();
        }
        // And the shared period settings and state.
        ParametrosInforme& e = ParametrosInforme::actual();
        e.FechaFinalInforme = r.periodos->FechaFinal();
        e.UnidadPeriodo = u"m"_s;
        e.Periodicidad = 1;
        e.NumeroPeriodos = PeriodosMultifinca::kPeriodos;
        e.FechaInicioPeriodo = ultimo.inicio;
        e.FechaFinPeriodo = ultimo.fin;
        e.ColumnaPeriodo = ultimo.numero;
        e.FiltroPorParto = r.fuentes.motor->filtroPorParto();
        for (int k = 1; k <= PeriodosMultifinca::kPeriodos; ++k) {
            e.FechasDesde[size_t(k)] = (*r.periodos)[k].inicio;
            e.FechasHasta[size_t(k)] = (*r.periodos)[k].fin;
        }
        ContadoresDias::CargarEdadesCategorias(*c, e);
        if (medidas)
            medidas->etapas.emplace_back(u"escritura"_s, double(reloj.nsecsElapsed()) / 1e9);
        if (progreso)
            progreso(kMensaje, 100);
        return true;
    }
}

}  // namespace

}  // namespace basMultifinca
