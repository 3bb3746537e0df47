#include "multifarm/basMultifinca.h"

#include "core/ParametrosInforme.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/LargerCache.h"
#include "multifarm/FamiliasMultifinca.h"
#include "multifarm/FuentesMultifinca.h"
#include "multifarm/MultifincaAciento.h"
#include "multifarm/PeriodosMultifinca.h"
#include "multifarm/ValoresMultifinca.h"

#include <QElapsedTimer>

#include <optional>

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

ValoresMultifinca Calcular(const std::shared_ptr<db::Connection>& c, const QDate& hoy, const Progreso& progreso,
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
    avance(progreso, 5);
    const PeriodosMultifinca periodos(hoy);
    ParametrosInforme estado;
    estado.FechaFinalInforme = periodos.FechaFinal();
    estado.UnidadPeriodo = u"m"_s;
    estado.Periodicidad = 1;
    estado.NumeroPeriodos = PeriodosMultifinca::kPeriodos;
    // The whole flock's stays, animals and events outnumber the usual
    // cache.
    std::optional<db::LargerCache> cache(std::in_place, *c);
    const FuentesMultifinca f = FuentesMultifinca::Leer(c, estado, hoy);
    cache.reset();
    if (medidas) {
        medidas->filasLeidas = f.filasLeidas;
        for (const auto& [que, s] : f.segundos)
            medidas->etapas.emplace_back(u"lectura "_s + que, s);
    }
    reloj.restart();
    avance(progreso, 20);

    ValoresMultifinca v;
    for (const QString& k : FamiliasMultifinca::Claves(Familia::Poblacion))
        v.Defecto(k);
    FamiliasMultifinca::Poblacion(f, periodos, v);
    etapa(u"población"_s);
    avance(progreso, 35);

    for (Familia fam : {Familia::Leche, Familia::Lactancias, Familia::DesteteHembras, Familia::PesosHembras,
                        Familia::DesteteMachos, Familia::PesosMachos})
        for (const QString& k : FamiliasMultifinca::Claves(fam))
            v.Defecto(k);
    FamiliasMultifinca::Leche(f, periodos, v);
    etapa(u"leche"_s);
    avance(progreso, 55);
    FamiliasMultifinca::Lactancias(f, periodos, v);
    etapa(u"lactancias"_s);
    avance(progreso, 65);
    FamiliasMultifinca::Destete(f, periodos, v, true);
    FamiliasMultifinca::Pesos(f, periodos, v, true);
    FamiliasMultifinca::Destete(f, periodos, v, false);
    FamiliasMultifinca::Pesos(f, periodos, v, false);
    etapa(u"destetes y pesos"_s);
    avance(progreso, 75);

    for (Familia fam : {Familia::HembrasCrecimiento, Familia::HembrasAdultas, Familia::ServiciosPorConcepcion,
                        Familia::MovimientosLactantes})
        for (const QString& k : FamiliasMultifinca::Claves(fam))
            v.Defecto(k);
    FamiliasMultifinca::HembrasCrecimiento(f, periodos, v);
    FamiliasMultifinca::HembrasAdultas(f, periodos, v);
    FamiliasMultifinca::ServiciosPorConcepcion(f, periodos, v);
    FamiliasMultifinca::MovimientosLactantes(f, periodos, v);
    etapa(u"reproducción"_s);
    avance(progreso, 85);
    FamiliasMultifinca::Praderas(f, periodos, v);
    FamiliasMultifinca::Contactos(f, v);
    etapa(u"praderas y contactos"_s);
    avance(progreso, 93);
    if (medidas)
        medidas->filas = qint64(v.filas().size());
    return v;
}

bool GenerarMultifinca(const std::shared_ptr<db::Connection>& c, QString* error, const Progreso& progreso,
                       Medidas* medidas)
{
    try {
        const ValoresMultifinca v = Calcular(c, Reloj::Hoy(), progreso, medidas);
        QElapsedTimer reloj;
        reloj.start();
        MultifincaAciento::Reemplazar(c, v.filas());
        if (medidas)
            medidas->etapas.emplace_back(u"escritura"_s, double(reloj.nsecsElapsed()) / 1e9);
        if (progreso)
            progreso(kMensaje, 100);
        return true;
    } catch (const db::Error& e) {
        if (error)
            *error = u"No se pudieron calcular los indicadores multifinca: "_s + e.description;
        return false;
    }
}

}  // namespace basMultifinca
