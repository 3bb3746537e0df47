/*
 * Works out the reproduction figures with one column per calving number and writes them as an HTML
 * table. Generar hands Calcular and Pagina to the shared run of CorridaInforme inside a trap. In
 * Calcular, ColumnasPorParto supplies the selection and walks the columns, while FilasReproduccion
 * reads the events once and fills the rows.
 */
#include "reports/ReproduccionPorParto.h"

#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "reports/AvisoInforme.h"
#include "reports/ColumnasPorParto.h"
#include "reports/ContadoresDias.h"
#include "reports/CorridaInforme.h"
#include "reports/FilasReproduccion.h"
#include "reports/FormatoInforme.h"
#include "reports/ReproduccionPorTiempo.h"

using namespace Qt::StringLiterals;

namespace ReproduccionPorParto {

// The order matters: the range is checked before the columns are built from it, and the histories
// are read through the selection engine that columnas owns.
TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const Progreso& progreso,
                          PoblacionPorTiempo::Medidas* medidas)
{
    CorridaInforme::Etapas<PoblacionPorTiempo::Medidas> etapa(medidas);
    ContadoresDias::CargarEdadesCategorias(*c, e);
    ColumnasPorParto::ComprobarRango(e);
    CorridaInforme::Reportar(progreso, 0);
    ColumnasPorParto columnas(c, e, u"ReproduccionPorTiempo"_s);
    // The run's trap is the by-time run's, each source's read a statement of it.
    const FilasReproduccion::Historias historias(*c, columnas.motor(), e.FechaInicialInforme, e.FechaFinalInforme,
                                                 u"ReproduccionPorTiempo"_s);
    // porPureza and conHora keep their defaults here, unlike in the report by breed purity.
    FilasReproduccion::Parametros p;
    p.edadApta = e.EdadCrecimientoIIHembra;
    p.limiteGestacion = FilasReproduccion::kGestacionPorParto;
    p.procedimiento = u"ReproduccionPorTiempo"_s;
    TablaIndicadores tabla(FilasReproduccion::kPrimeraFila, FilasReproduccion::kUltimaFila, ColumnasPorParto::Columnas(e));
    etapa(u"lectura y selección"_s);
    // Recorrer calls back once per column with that column's number, dates and selection; the
    // callback writes straight into tabla.
    columnas.Recorrer(
        [&](const ColumnasPorParto::Columna& col) {
            FilasReproduccion::Columna(historias, p, tabla, col.columna, col.inicio, col.fin, col.seleccion);
        },
        progreso);
    // Cleared once the loop is over, so no column's selection stays marked as in force in the
    // state.
    e.SeleccionDinamica = false;
    etapa(u"columnas y tablas de trabajo"_s);
    CorridaInforme::FilasLeidas(medidas, columnas.filasLeidas(), historias.filasLeidas());
    return tabla;
}

void Pagina(const TablaIndicadores& tabla, const ParametrosInforme& e, QStringList& l)
{
    // The table decides how many columns are written, not the state.
    const int n = tabla.columnas();
    // The calving columns share 65 percent, divided by three more than their number: 2 columns
    // give 65 / 5 = 13 each.
    const QString ancho = FormatoInforme::TextoNumero(65.0 / double(n + 3));
    l << u"<H2>Reproducción por parto</H2>"_s << u"<TABLE width='90%'>"_s;
    // The dialog lets the bounds cross: a count of -3 leaves the width's
    // divisor at zero (no column is written either way).
    if (e.NumeroPeriodos + 3 == 0)
        AvisoInforme::PasoFallido(ControlErrores::Err::DivisionPorCero, u"División por cero"_s,
                                  u"ImprimirReproduccionPorParto"_s);
    l << u"<TR ID='Desde'>"_s << u"<TH  width='25%'>&nbsp;</TH>"_s;
    // With PartoDesde 3, the second column is headed 4.
    for (int i = 1; i <= n; ++i)
        l << u"<TH  width='%1%'>%2</TH>"_s.arg(ancho).arg(e.PartoDesde + i - 1);
    l << u"</TR>"_s;
    l << FilasReproduccion::Cuerpo(tabla, n);
}

TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                         const Progreso& progreso, PoblacionPorTiempo::Medidas* medidas)
{
    // Run again, the page drops what the failed run wrote of it.
    const qsizetype inicio = cuerpo.size();
    // The same name serves the trap and the shared run, so failures of both are reported alike.
    const QString trampa = u"ReproduccionPorTiempo"_s;
    return ReproduccionPorTiempo::AtraparCorrida(trampa, [&] {
        cuerpo.resize(inicio);
        return CorridaInforme::Generar(ReproduccionPorParto::Calcular, ReproduccionPorParto::Pagina, c, e, cuerpo,
                                       progreso, medidas, trampa);
    });
}

}  // namespace ReproduccionPorParto
