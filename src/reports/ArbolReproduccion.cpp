/*
 * Computes the reproduction tree's twelve figures for one period and, when asked, stores them.
 * Calcular reads the interval, builds the selection engine and the histories on it, fills rows up
 * to 116 through FilasReproduccion and takes the female-years from ArbolesAnalisis. The shared
 * state e is filled before the engine is built from it, and its SeleccionDinamica flag is raised
 * only while the figures are worked out. Generar runs Calcular inside the tree's trap and then
 * stores the returned table.
 */
#include "reports/ArbolReproduccion.h"

#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "reports/ArbolesAnalisis.h"
#include "reports/AvisoInforme.h"
#include "reports/ContadoresDias.h"
#include "reports/FilasReproduccion.h"
#include "reports/ReproduccionPorTiempo.h"
#include "reports/SeleccionInformes.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ArbolReproduccion {

TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const Progreso& progreso,
                          PoblacionPorTiempo::Medidas* medidas, DiasHembras* diasHembras, SeleccionInformes::Forma forma,
                          const QString& procedimiento, const QString& modulo, const QString& lecturas)
{
    QElapsedTimer reloj;
    reloj.start();
    auto etapa = [&](const QString& nombre) {
        // Each stage holds the seconds since the previous mark, not since the start, because the
        // clock restarts on every call.
        if (medidas)
            medidas->etapas.emplace_back(nombre, double(reloj.nsecsElapsed()) / 1e9);
        reloj.restart();
    };
    auto reportar = [&](int porcentaje) {
        // A callback that answers false ends the run by exception. The last report comes before
        // the three Guardar calls, so a cancel cannot fall between those writes.
        if (progreso && !progreso(u"Avance del Proceso.."_s, porcentaje))
            throw db::makeError(3059);
    };
    reportar(15);
    QDate inicio, fin;
    auto intervalo = [&] {
        // Cleared on each attempt, so a retried read, or one that finds no row, keeps no date from
        // an earlier try.
        inicio = fin = QDate();
        db::Statement st = c->prepare(u"SELECT Inicial, Final FROM FechasListados LIMIT 1"_s);
        if (st.next()) {
            inicio = db::toDateTime(st.value(0)).date();
            fin = db::toDateTime(st.value(1)).date();
        }
    };
    // Under the run's trap, gone on past the read leaves no interval either.
    if (lecturas.isEmpty())
        intervalo();
    else if (!AvisoInforme::Sentencia(lecturas, intervalo))
        inicio = fin = QDate();
    // An empty table, a null date and a read passed over all end here. A first day after the last
    // is not caught, since both dates are valid.
    if (!inicio.isValid() || !fin.isValid())
        throw db::Error(db::err::kConversion, u"El intervalo de análisis no es válido."_s);
    e.NumeroPeriodos = 0;
    e.FechaFinalInforme = fin;
    e.FechaInicioPeriodo = inicio;
    e.FechaFinPeriodo = fin;
    ContadoresDias::CargarEdadesCategorias(*c, e);
    SeleccionInformes::MotorSeleccion motor(c, e, SeleccionInformes::Criterios::DelFiltro, {}, lecturas);
    // Only the rows the tree keeps: none of them reads weighings or the
    // calvings' abortions, stillbirths and young.
    const FilasReproduccion::Historias historias(*c, motor, inicio, fin, lecturas, false,
                                                 FilasReproduccion::Historias::Alcance::SinPesajesNiSucesos);
    etapa(u"lectura y selección"_s);

    const SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
    // The criteria's windows limit the count only in the Ventanas form; the other forms count with
    // an empty selection. sel is kept apart because IncluidosDinamicos is written from it in every
    // form.
    const SeleccionInformes::SeleccionPeriodo cuenta =
        forma == SeleccionInformes::Forma::Ventanas ? sel : SeleccionInformes::SeleccionPeriodo{};
    const SeleccionInformes::SeleccionPeriodo ventanas = historias.Ventanas(cuenta, inicio, fin);
    e.SeleccionDinamica = true;
    reportar(30);
    TablaIndicadores filas(FilasReproduccion::kPrimeraFila, FilasReproduccion::kUltimaFila, 1);
    FilasReproduccion::Parametros p;
    p.edadApta = e.EdadCrecimientoIIHembra;
    p.limiteGestacion = FilasReproduccion::kGestacionPorTiempo;
    p.conHora = true;
    p.incluidos = forma == SeleccionInformes::Forma::Incluidos;
    p.procedimientoConcepciones = procedimiento;
    p.moduloConcepciones = modulo;
    FilasReproduccion::Columna(historias, p, filas,
                               1, inicio, fin, cuenta);
    TablaIndicadores tabla(99, 152, 1);
    for (int f : kFilas)
        if (f <= FilasReproduccion::kUltimaFila)
            tabla.fijar(f, 1, filas.valor(f, 1));
    reportar(80);
    etapa(u"filas 99 a 116"_s);

    const ArbolesAnalisis::DiasHembras anios =
        ArbolesAnalisis::AniosHembras(motor, ventanas.ventanas, inicio, fin,
                                      ArbolesAnalisis::LimiteCrecimiento(*c, lecturas),
                                      procedimiento, modulo.isEmpty() ? QStringLiteral("basInformes") : modulo);
    DiasHembras dias{anios.adultas, anios.crecimiento};
    // Whole-number division comes before the conversion to double: 729 days give 1 and 364 give 0.
    // The caller's diasHembras receives the undivided days.
    tabla.fijar(151, 1, double(dias.adultas / 365));
    tabla.fijar(152, 1, double(dias.crecimiento / 365));
    if (diasHembras)
        *diasHembras = dias;
    e.SeleccionDinamica = false;
    reportar(100);
    etapa(u"años de hembras"_s);
    motor.GuardarIncluidos();
    motor.GuardarTempParto();
    motor.GuardarIncluidosDinamicos(sel, inicio, fin);
    etapa(u"Incluidos, TempParto e IncluidosDinamicos"_s);
    if (medidas) {
        // This assignment replaces the list, so the histories' counts must be appended after it.
        medidas->filasLeidas = motor.filasLeidas();
        for (const auto& f : historias.filasLeidas())
            medidas->filasLeidas.push_back(f);
    }
    return tabla;
}

TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const Progreso& progreso,
                         PoblacionPorTiempo::Medidas* medidas)
{
    // Each read of the run and the store of its cells is a statement of the
    // tree's trap, asked alone; any other failure goes to the handler under
    // the same name and ends the run.
    const QString trampa = u"ArbolReproduccion"_s;
    return ReproduccionPorTiempo::AtraparCorrida(trampa, [&] {
        // The trap's name goes in twice: first as the procedure that failed conceptions are told
        // under, then as the trap that each read is asked under.
        TablaIndicadores t = ArbolReproduccion::Calcular(c, e, progreso, medidas, nullptr,
                                                         SeleccionInformes::Forma::Ventanas, trampa, {}, trampa);
        QElapsedTimer reloj;
        reloj.start();
        // If the store is passed over, the figures are still returned to the caller.
        AvisoInforme::Sentencia(trampa, [&] { t.GuardarInformePorTiempo(c); });
        if (medidas)
            medidas->etapas.emplace_back(u"InformePorTiempo"_s, double(reloj.nsecsElapsed()) / 1e9);
        return t;
    });
}

}  // namespace ArbolReproduccion
