#include "indicators/IndicadoresFincaMultifinca.h"

#include "core/db/Connection.h"
#include "indicators/CConfiguracionChart.h"
#include "indicators/IndicadoresTablero.h"
#include "utilities/basReportes.h"

using namespace Qt::StringLiterals;

bool IndicadoresFincaMultifinca::ActualizarValores(const std::shared_ptr<db::Connection>& c, const QDate& hoy)
{
    // The lactation criterion the summary's milk figures select on; one
    // row however many runs there are. The figures themselves take the
    // females in milk alone, whatever other state Filtro holds: a "Seca"
    // left by a report's filter would count dry ewes as lactating.
    basReportes::AgregarCriterio(*c, u"Produccion"_s, u"Lactante/Seca"_s, u"Lactante"_s, 1);
    IndicadoresTablero::CalculoTablero calculo(*c, hoy);
    for (const auto& indicador : IndicadoresTablero::Catalogo()) {
        const QString sigla = QString::fromLatin1(indicador.sigla);
        CConfiguracionChart fila;
        if (!fila.ObtenerBySiglaIndicador(sigla) || fila.IDConfiguracionChart == 0)
            continue;
        const std::optional<double> valor = calculo.Valor(sigla);
        if (!valor)
            continue;
        fila.Valor = *valor;
        if (!fila.Guardar(true))
            return false;
    }
    return true;
}
