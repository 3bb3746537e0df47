/*
 * Loads the age limits and first calvings, then counts days from dates alone. The counters touch
 * neither database nor state, so one map from PrimerosPartos can serve a whole run. Each rejects
 * spans that miss the period, then takes the latest of the possible starts and the earliest of the
 * possible ends.
 */
#include "reports/ContadoresDias.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "reports/LecturaInforme.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ContadoresDias {

void CargarEdadesCategorias(db::Connection& c, ParametrosInforme& e)
{
    // The position is IDCategoria − 1, so the order must follow the table's numbering; the BETWEEN
    // 1 AND 6 in the query keeps the index within the array.
    int* limites[] = {&e.EdadLactanteHembra,      &e.EdadLactanteMacho,      &e.EdadCrecimientoIHembra,
                      &e.EdadCrecimientoIMacho,   &e.EdadCrecimientoIIHembra, &e.EdadCrecimientoIIMacho};
    const QString procedimiento = u"CargarEdadesCategorias"_s, modulo = u"basInformes"_s;
    // Its own trap: a missing table or a null maximum goes to the handler
    // under this routine; leaving ends the load and the report goes on with
    // the limits already read (a category not read keeps its value).
    AtraparErrores(procedimiento, modulo, [&] {
        db::Statement st =
            c.prepare(u"SELECT IDCategoria, Maxima FROM Categorias WHERE IDCategoria BETWEEN 1 AND 6 ORDER BY rowid"_s);
        while (st.next()) {
            const int id = st.value(0).toInt();
            if (!st.value(1).isNull()) {
                *limites[id - 1] = int(std::nearbyint(st.value(1).toDouble()));
                continue;
            }
            // Asks again for as long as the handler answers retry; continue moves on to the next
            // category.
            for (bool preguntar = true; preguntar;) {
                const int r = ControlErrores::ManejoErrores(ControlErrores::Err::UsoNoValidoDeNull,
                                                            u"Uso no válido de Null"_s, procedimiento, modulo);
                switch (ControlErrores::Interpretar(r)) {
                case ControlErrores::Accion::Reintentar:
                    break;  // the same null again
                case ControlErrores::Accion::Continuar:
                    preguntar = false;
                    break;
                case ControlErrores::Accion::Salir:
                    // Leaves the lambda, and so the row loop too, not just the switch.
                    return;
                }
            }
        }
    });
}

// Animals without a dated calving have no entry, so a look-up must allow for a miss.
std::unordered_map<qint32, QDate> PrimerosPartos(db::Connection& c)
{
    std::unordered_map<qint32, QDate> r;
    db::Statement st = c.prepare(u"SELECT IDAnimal, MIN(Fecha) FROM Partos WHERE Fecha IS NOT NULL GROUP BY IDAnimal"_s);
    while (st.next())
        r.emplace(st.int32(0), LecturaInforme::Fecha(st, 1));
    return r;
}

qint64 NumeroDiasVaca(const QDate& inicio, const QDate& fin, const QDate& entrada, const QDate& salida,
                      const QDate& primerParto)
{
    if (salida.isValid() && salida < inicio)
        return 0;
    if (entrada.isValid() && entrada > inicio && entrada >= fin)
        return 0;
    // The first calving before `fin`: the first of all time when it is.
    if (!primerParto.isValid() || !(primerParto < fin))
        return 0;
    // With a period of 1 to 31 January, a first calving on the 10th and no entry or exit date, the
    // count runs from the 10th to the 31st: 21 days.
    QDate desde = std::max(primerParto, inicio);
    if (entrada.isValid())
        desde = std::max(desde, entrada);
    const QDate hasta = salida.isValid() && !(salida > fin) ? salida : fin;
    return desde.daysTo(hasta);
}

qint64 NumeroDiasNovilla(const QDate& inicio, const QDate& fin, const QDate& entrada, const QDate& salida,
                         const QDate& fechaNovilla, const QDate& primerParto)
{
    if (salida.isValid() && salida < inicio)
        return 0;
    if (entrada.isValid() && entrada > inicio && entrada >= fin)
        return 0;
    // A calving before this day means she was no longer a maiden when the count could begin, so
    // the result is 0.
    const QDate referencia = entrada.isValid() && entrada > inicio ? entrada : inicio;
    QDate hasta = fin;
    if (primerParto.isValid()) {
        if (primerParto < referencia)
            return 0;
        if (primerParto < fin)
            hasta = primerParto;
    }
    if (!fechaNovilla.isValid() || !(fechaNovilla < fin))
        return 0;
    QDate desde = std::max(fechaNovilla, inicio);
    if (entrada.isValid())
        desde = std::max(desde, entrada);
    if (salida.isValid() && salida < hasta)
        hasta = salida;
    // With a period of 1 to 31 January, maiden age reached on the 5th and first calving on the
    // 20th, this gives 15. An end on or before the start gives 0, never a negative count.
    return hasta > desde ? desde.daysTo(hasta) : 0;
}

qint64 NumeroDiasAnimalCategoria(const QDate& entrada, const QDate& salidaAnimal, const QDate& inicioCategoria,
                                 const QDate& finCat, const QDate& inicio, const QDate& fin)
{
    // Here a missing entry date gives 0, whereas the two counters above take it as present from
    // the start.
    if (!entrada.isValid() || !inicioCategoria.isValid())
        return 0;
    // An open end (still present, still in the category) runs to the period's end.
    const QDate salida = salidaAnimal.isValid() ? salidaAnimal : fin;
    const QDate finCategoria = finCat.isValid() ? finCat : fin;
    if (salida < inicio || entrada > fin || finCategoria < inicio || inicioCategoria > fin)
        return 0;
    // Present from 1 January, in the category from the 10th to the 20th, period the whole month:
    // the latest start is the 10th, the earliest end the 20th, so 10 days.
    const QDate desde = std::max({entrada, inicioCategoria, inicio});
    const QDate hasta = std::min({salida, finCategoria, fin});
    return hasta < desde ? 0 : desde.daysTo(hasta);
}

}  // namespace ContadoresDias
