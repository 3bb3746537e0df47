/*
 * Rates each row of Personalizado by its margin as a percentage of the mean margin of its age
 * group. The age text is cut down to whole years, and these index the table MargenPorEdad returns,
 * which has to be filled before the run. Results are gathered while the rows are read and written
 * back by rowid in a second loop, once the reading statement is gone.
 */
#include "listings/genetics/ValorRelativo.h"

#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "listings/columns/ColumnasCalculadas.h"
#include "listings/genetics/AnalisisGenetico.h"

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados::inline genetica {

namespace {

// The whole years written before the age's "."; nothing for an age
// written otherwise.
std::optional<double> aniosEnteros(const QString& edad)
{
    const QString t = edad.trimmed();
    const int punto = t.indexOf(u'.');
    if (punto < 0)
        return std::nullopt;
    bool ok = false;
    const double anios = t.left(punto).toDouble(&ok);
    // A text that begins with the point, such as ".5", has nothing to convert and counts as 0
    // years; "x.5" is no age.
    if (!ok && punto > 0)
        return std::nullopt;
    return std::floor(ok ? anios : 0.0);
}

}  // namespace

std::optional<int> GrupoEdad(const QString& edad)
{
    const std::optional<double> g = aniosEnteros(edad);
    if (!g)
        return std::nullopt;
    if (*g < 1)
        return 0;
    // A result lies between 0 and 25, and CalcularValorRelativo indexes the margin table with it
    // without a check of its own.
    if (*g > 25)
        return std::nullopt;
    return int(*g);
}

void CalcularValorRelativo(db::Connection& c)
{
    const auto& margenes = MargenPorEdad();
    struct Valor {
        qint64 fila;
        QString texto;
    };
    std::vector<Valor> valores;
    bool salir = false;
    {
        db::Statement st = c.prepare(u"SELECT rowid, Edad, MargenVaca FROM Personalizado"_s);
        while (!salir && st.next()) {
            const QString edad = st.value(1).toString();
            const auto grupo = GrupoEdad(edad);
            QString texto = u"-"_s;
            if (!grupo) {
                // An age of 26 years or more lies past the table: each such
                // female is an error for the handler; going on leaves her "-".
                const std::optional<double> anios = aniosEnteros(edad);
                // An answer other than going on or leaving puts the same error to the handler
                // again. Leaving ends the reading: this row and the later ones keep their old
                // value, while those already gathered are still written.
                while (anios && *anios > 25) {
                    const auto accion = ControlErrores::Interpretar(ControlErrores::ManejoErrores(
                        ControlErrores::Err::SubindiceFueraDeRango, u"El subíndice está fuera del intervalo"_s,
                        u"CalcularValorRelativo"_s, u"basListados"_s, 2));
                    if (accion == ControlErrores::Accion::Continuar)
                        break;
                    if (accion == ControlErrores::Accion::Salir) {
                        salir = true;
                        break;
                    }
                }
                if (salir)
                    break;
            } else if (const MargenEdad& m = margenes[size_t(*grupo)]; m.cuenta >= 1) {
                const double promedio = m.suma / double(m.cuenta);
                const auto margen = NumeroCelda(st.value(2).toString());
                // With a sum of 600 over 5 females the mean is 120, so a margin of 150 gives
                // 125.0.
                if (promedio >= 1 && margen)
                    texto = db::formatNumber(*margen * 100.0 / promedio, u"0.0");
            }
            valores.push_back({st.value(0).toLongLong(), texto});
        }
    }
    db::Statement upd = c.prepare(u"UPDATE Personalizado SET ValorRelativoVaca = ? WHERE rowid = ?"_s);
    for (const Valor& v : valores) {
        upd.reset();
        upd.bindAll({v.texto, v.fila});
        upd.run();
    }
}

}  // namespace basListados::genetica
