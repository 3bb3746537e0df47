/*
 * Works out reproduction indicators with one table column per period and writes them as an HTML
 * page. Generar runs the whole under AtraparCorrida, handing Calcular and Pagina to CorridaInforme
 * with one shared ParametrosInforme: Calcular stores the column dates in it and Pagina reads them
 * back for the headings, so the page needs the same object after the calculation. Calcular and
 * Columnas both read the histories once over their full date span, then fill the table column by
 * column through FilasReproduccion.
 */
#include "reports/ReproduccionPorTiempo.h"

#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/AvisoInforme.h"
#include "reports/ContadoresDias.h"
#include "reports/CorridaInforme.h"
#include "reports/FilasReproduccion.h"
#include "reports/FormatoInforme.h"
#include "reports/SeleccionInformes.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace Qt::StringLiterals;

namespace {

using Etapas = CorridaInforme::Etapas<PoblacionPorTiempo::Medidas>;

// A period's rows in the order they are written (row 137 is not).
const std::vector<int>& filasEscritas()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Rows 89 to 150 without 137 make 61 entries.
    static const std::vector<int> v = [] {
        std::vector<int> f;
        for (int fila = FilasReproduccion::kPrimeraFila; fila <= FilasReproduccion::kUltimaFila; ++fila)
            if (fila != FilasReproduccion::kFilaSinUso)
                f.push_back(fila);
        return f;
    }();
    return v;
}

}  // namespace

namespace ReproduccionPorTiempo {

// Rounding at each step makes the result differ from hechas * 100 / n. With n = 12 each step adds
// 8: 11 columns give 88, and the twelfth reaches 96, shown as 100. With n = 15 each step adds 7,
// so the bar is already full at column 13 (91).
int Avance(int hechas, int n)
{
    if (n < 1)
        return 100;
    double v = 0;
    for (int i = 0; i < hechas; ++i)
        v = std::nearbyint(v + 100.0 / n);
    return v < 90 ? int(v) : 100;
}

int AvanceSerie(int hechas, const std::vector<SeleccionInformes::Intervalo>& ventanas)
{
    // Four windows over two end dates step by 50: the bar is full at the second window and stays
    // at 100 for the other two. No windows leave the set empty, which gives 100.
    std::set<QDate> finales;
    for (const auto& v : ventanas)
        finales.insert(v.fin);
    return Avance(hechas, int(finales.size()));
}

TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const Progreso& progreso,
                          PoblacionPorTiempo::Medidas* medidas)
{
    Etapas etapa(medidas);
    // An empty callback is skipped. A false answer throws, so the run never reaches the table
    // writes after the loop.
    auto reportar = [&](int porcentaje) {
        if (progreso && !progreso(u"Avance del Proceso.."_s, porcentaje))
            throw db::makeError(3059);
    };
    const int n = std::max(e.NumeroPeriodos, 0);
    ContadoresDias::CargarEdadesCategorias(*c, e);
    // The engine keeps a reference to e, not a copy, so e must outlive it. Its constructor already
    // reads the sources and applies the criteria of Filtro.
    SeleccionInformes::MotorSeleccion motor(c, e, SeleccionInformes::Criterios::DelFiltro, {}, u"ReproduccionPorTiempo"_s);
    // Period n - 1 is the oldest, so a single read from its start to the final date serves every
    // column.
    const QDate desde = n > 0 ? e.InicioPeriodo(n - 1) : e.FechaFinalInforme;
    // Each source's read is a statement of the run's trap: gone on past, the
    // periods are worked out without it.
    const FilasReproduccion::Historias historias(*c, motor, desde, e.FechaFinalInforme, u"ReproduccionPorTiempo"_s);
    FilasReproduccion::Parametros p;
    p.edadApta = e.EdadCrecimientoIIHembra;
    p.limiteGestacion = FilasReproduccion::kGestacionPorTiempo;
    p.procedimiento = u"ReproduccionPorTiempo"_s;
    p.conHora = true;
    TablaIndicadores tabla(FilasReproduccion::kPrimeraFila, FilasReproduccion::kUltimaFila,
                           std::min(n, AvisoInforme::kMaximoColumnas));
    etapa(u"lectura y selección"_s);

    reportar(0);
    SeleccionInformes::SeleccionPeriodo ultima;
    for (int i = 0; i < n; ++i) {
        const QDate fin = e.FinPeriodo(i), inicio = e.InicioPeriodo(i);
        // Periods run from the newest back, filling the table from right to left. With 14 periods
        // and 12 columns, i = 0 and 1 give columns 14 and 13, which the table lacks; i = 13 gives
        // column 1.
        const int col = n - i;
        e.FechaInicioPeriodo = inicio;
        e.FechaFinPeriodo = fin;
        e.ColumnaPeriodo = col;
        // Gone on past a period without a column, its progress step still runs.
        if (col > AvisoInforme::kMaximoColumnas) {
            AvisoInforme::PeriodoSinColumna(*c, col, u"ReproduccionPorTiempo"_s, filasEscritas());
            // The period is still worked out, so a failure of its data is
            // asked as in any other; its figures have no column to go to.
            TablaIndicadores fuera =
                TablaIndicadores::EnMemoria(FilasReproduccion::kPrimeraFila, FilasReproduccion::kUltimaFila, col);
            SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
            e.SeleccionDinamica = true;
            FilasReproduccion::Columna(historias, p, fuera, col, inicio, fin, sel);
            e.SeleccionDinamica = false;
        } else {
            // Indexed from 1 like the table's columns; Pagina looks the dates up by the same
            // number.
            e.FechasDesde[size_t(col)] = inicio;
            e.FechasHasta[size_t(col)] = fin;
            SeleccionInformes::SeleccionPeriodo sel = motor.Dinamica(inicio, fin);
            e.SeleccionDinamica = true;
            FilasReproduccion::Columna(historias, p, tabla, col, inicio, fin, sel);
            e.SeleccionDinamica = false;
            // Column 1 comes last, so ultima ends as the oldest period's selection. The move has
            // to follow Columna, which still reads sel.
            ultima = std::move(sel);
        }
        reportar(Avance(i + 1, n));
    }
    etapa(u"períodos"_s);
    motor.GuardarIncluidos();
    motor.GuardarTempParto();
    // e still holds the dates of the last pass, the oldest period. They count when no dynamic
    // criterion is in force: the rows written are then the farm stays overlapping those dates.
    if (n > 0)
        motor.GuardarIncluidosDinamicos(ultima, e.FechaInicioPeriodo, e.FechaFinPeriodo);
    etapa(u"Incluidos, TempParto e IncluidosDinamicos"_s);
    if (!motor.avisos().isEmpty())
        ControlErrores::ManejoErrores(ControlErrores::Err::Registro, motor.avisos().join(u' '),
                                      u"ReproduccionPorTiempo"_s, u"basInformes"_s);
    CorridaInforme::FilasLeidas(medidas, motor.filasLeidas(), historias.filasLeidas());
    return tabla;
}

TablaIndicadores Columnas(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                          const SeleccionInformes::MotorSeleccion& motor,
                          const std::vector<SeleccionInformes::Intervalo>& ventanas, const Progreso& progreso)
{
    const int n = int(ventanas.size());
    TablaIndicadores tabla =
        TablaIndicadores::EnMemoria(FilasReproduccion::kPrimeraFila, FilasReproduccion::kUltimaFila, n);
    // Must precede front() below, which needs at least one window.
    if (n == 0)
        return tabla;
    ContadoresDias::CargarEdadesCategorias(*c, e);
    // Windows may come in any order and overlap, so the span takes the earliest start and the
    // latest end.
    QDate desde = ventanas.front().inicio, hasta = ventanas.front().fin;
    for (const auto& v : ventanas) {
        desde = std::min(desde, v.inicio);
        hasta = std::max(hasta, v.fin);
    }
    const FilasReproduccion::Historias historias(*c, motor, desde, hasta);
    FilasReproduccion::Parametros p;
    p.edadApta = e.EdadCrecimientoIIHembra;
    p.limiteGestacion = FilasReproduccion::kGestacionPorTiempo;
    p.serie = true;
    p.conHora = true;
    for (int i = 0; i < n; ++i) {
        const auto& v = ventanas[size_t(i)];
        // Window i fills column i + 1, keeping the caller's order, unlike the right-to-left
        // filling in Calcular.
        FilasReproduccion::Columna(historias, p, tabla, i + 1, v.inicio, v.fin, motor.Dinamica(v.inicio, v.fin));
        if (progreso && !progreso(u"Avance del Proceso.."_s, AvanceSerie(i + 1, ventanas)))
            throw db::makeError(3059);
    }
    return tabla;
}

TablaIndicadores Columnas(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e,
                          const std::vector<SeleccionInformes::Intervalo>& ventanas, const Progreso& progreso)
{
    // Building the engine reads the database, so an empty request returns first.
    if (ventanas.empty())
        return TablaIndicadores::EnMemoria(FilasReproduccion::kPrimeraFila, FilasReproduccion::kUltimaFila, 0);
    // Without Filtro no group, paddock or calving criterion applies, so Dinamica returns a
    // selection not in force. A failed read throws to the caller, unless a LecturaCompartida open
    // on this connection lends its trap name.
    const SeleccionInformes::MotorSeleccion motor(c, e, SeleccionInformes::Criterios::Ninguno);
    return Columnas(c, e, motor, ventanas, progreso);
}

void Pagina(const TablaIndicadores& tabla, const ParametrosInforme& e, QStringList& l)
{
    // Columns past the table's (a run beyond 12 periods) are asked, not shown.
    const int n = std::max(tabla.columnas(), e.NumeroPeriodos);
    const QString trampa = u"ImprimirReproduccionPorTiempo"_s;
    // The label column takes 25% and the n periods plus "Meta" share 65%: 12 periods give 65 / 13
    // = 5% each.
    const QString ancho = FormatoInforme::TextoNumero(65.0 / double(n + 1));
    l << u"<H2>Reproducción por tiempo</H2>"_s << u"<TABLE width='90%'>"_s;
    l << u"<TR ID='Desde'>"_s << u"<TH  width='25%'>&nbsp;</TH>"_s;
    // The page stores the periods' dates again, the newest first.
    for (int k = n; k > tabla.columnas(); --k) {
        // One call for the start date and one for the end date of each period without a column.
        AvisoInforme::FechaSinColumna(trampa);
        AvisoInforme::FechaSinColumna(trampa);
    }
    for (int k = 1; k <= n; ++k) {
        // Calcular stores dates only for columns the table has, so a higher k must not index
        // FechasDesde.
        if (k > tabla.columnas())
            AvisoInforme::FechaSinColumna(trampa);
        else
            l << u"<TH  width='%1%'>%2</TH>"_s.arg(ancho, FormatoInforme::FechaMesDia(e.FechasDesde[size_t(k)]));
    }
    l << u"<TH  WIDTH='%1%'>Meta</TH>"_s.arg(ancho) << u"</TR>"_s;
    l << u"<TR ID='Hasta'>"_s << u"<TH  width='25%'>&nbsp;</TH>"_s;
    for (int k = 1; k <= n; ++k) {
        if (k > tabla.columnas())
            AvisoInforme::FechaSinColumna(trampa);
        else
            l << u"<TH  WIDTH='%1%'>%2</TH>"_s.arg(ancho, FormatoInforme::FechaMesDia(e.FechasHasta[size_t(k)]));
    }
    l << u"<TH  WIDTH='%1%'>Meta</TH>"_s.arg(ancho) << u"</TR>"_s;
    FilasReproduccion::Cuerpo(tabla, n, l, trampa);
}

TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                         const Progreso& progreso, PoblacionPorTiempo::Medidas* medidas)
{
    const QString trampa = u"ReproduccionPorTiempo"_s;
    // The lambda holds the whole run, so a retry calculates again from the start, with e as the
    // failed attempt left it.
    return AtraparCorrida(trampa, [&] {
        return CorridaInforme::Generar(ReproduccionPorTiempo::Calcular, ReproduccionPorTiempo::Pagina, c, e, cuerpo,
                                       progreso, medidas, trampa);
    });
}

}  // namespace ReproduccionPorTiempo
