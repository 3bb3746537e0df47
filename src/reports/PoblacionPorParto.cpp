#include "reports/PoblacionPorParto.h"

#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "reports/AvisoInforme.h"
#include "reports/ColumnasPorParto.h"
#include "reports/ContadoresDias.h"
#include "reports/FormatoInforme.h"
#include "reports/CorridaInforme.h"

#include <QElapsedTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace PoblacionPorParto {

TablaIndicadores Calcular(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const Progreso& progreso,
                          PoblacionPorTiempo::Medidas* medidas)
{
    QElapsedTimer reloj;
    reloj.start();
    auto etapa = [&](const QString& nombre) {
        if (medidas)
            medidas->etapas.emplace_back(nombre, double(reloj.nsecsElapsed()) / 1e9);
        reloj.restart();
    };
    ContadoresDias::CargarEdadesCategorias(*c, e);
    CorridaInforme::Reportar(progreso, 0);
    // A range past 12 calving numbers runs: the date slots and the columns
    // past the table's each fail for the run's trap, statement by statement.
    ColumnasPorParto columnas(c, e, u"PoblacionPorParto"_s, false, true);
    // The entries, read once for the interval every column shares, are one
    // statement of the run's trap; a column whose read failed reads again.
    const PoblacionPorTiempo::Clasificador clasificador(columnas.motor(), e, u"PoblacionPorParto"_s, {}, true);
    TablaIndicadores tabla(1, kFilas, std::min(ColumnasPorParto::Columnas(e), AvisoInforme::kMaximoColumnas));
    etapa(u"lectura y selección"_s);
    columnas.Recorrer(
        [&](const ColumnasPorParto::Columna& col) {
            if (col.columna <= AvisoInforme::kMaximoColumnas) {
                clasificador.Columna(tabla, col.columna, col.inicio, col.fin, col.seleccion);
                return;
            }
            // No column of the table holds it: each row write fails in turn;
            // its figures are still worked out, so a failure of its data is
            // asked as in any column.
            for (const int fila : PoblacionPorTiempo::OrdenEscritura())
                AvisoInforme::FilaSinColumna(*c, col.columna, u"PoblacionPorParto"_s, fila);
            TablaIndicadores fuera = TablaIndicadores::EnMemoria(1, kFilas, col.columna);
            clasificador.Columna(fuera, col.columna, col.inicio, col.fin, col.seleccion);
        },
        progreso);
    etapa(u"columnas y tablas de trabajo"_s);
    if (medidas)
        medidas->filasLeidas = columnas.filasLeidas();
    return tabla;
}

void Pagina(const TablaIndicadores& tabla, const ParametrosInforme& e, QStringList& l)
{
    // Columns past the table's (more than 12 calving numbers) are headed
    // and their cells asked for.
    const int n = std::max(tabla.columnas(), e.NumeroPeriodos);
    l << u"<H2>Población de Animales por Parto</H2>"_s << u"<TABLE id='MyTable' width='100%'>"_s << u"<TR id='Desde'>"_s
      << u"<TH  width='35%'>N° de Parto</TH>"_s;
    // The dialog lets the bounds cross: a count of -3 leaves the width's
    // divisor at zero (no column is written either way).
    if (e.NumeroPeriodos + 3 == 0)
        AvisoInforme::PasoFallido(ControlErrores::Err::DivisionPorCero, u"División por cero"_s, u"PoblacionPorParto"_s);
    const QString ancho = FormatoInforme::TextoNumero(65.0 / double(n + 3));
    for (int j = 1; j <= n; ++j)
        l << u"<TH  width='%1%'>%2</TH>"_s.arg(ancho).arg(e.PartoDesde + j - 1);
    l << u"</TR>"_s;
    PoblacionPorTiempo::EscribirFilas(l, PoblacionPorTiempo::Disposicion(true), tabla, n,
                                      {n, u"<TR><TD>&nbsp;</TD></TR>"_s, {}, u"PoblacionPorParto"_s});
    l << u"</TABLE>"_s << u"<HR color='White'>"_s;
}

TablaIndicadores Generar(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                         const Progreso& progreso, PoblacionPorTiempo::Medidas* medidas)
{
    TablaIndicadores t = PoblacionPorParto::Calcular(c, e, progreso, medidas);
    CorridaInforme::Etapas<PoblacionPorTiempo::Medidas> etapa(medidas);
    // The store is one statement of the run's trap: gone on past, the page
    // is written from the table computed and the stored cells keep their
    // former values.
    AvisoInforme::Sentencia(u"PoblacionPorParto"_s, [&] { t.GuardarInformePorTiempo(c); });
    etapa(u"InformePorTiempo"_s);
    PoblacionPorParto::Pagina(t, e, cuerpo);
    etapa(u"página"_s);
    return t;
}

}  // namespace PoblacionPorParto
